// SPDX-License-Identifier: MIT
#include "uabout.h"

#include <QApplication>
#include <QFileInfo>
#include <QShowEvent>

#include "application.h"
#include "memo_files.h"
#include "program_icon.h"
#include "window_position.h"

namespace voskelin {

TAboutBox* AboutBox = nullptr;

const QString TAboutBox::CommentsFile = QStringLiteral("./comments.txt");
const QString TAboutBox::HistoryFile = QStringLiteral("./vhistory.txt");

namespace {

const QString kShowHistory = QStringLiteral("Version History");
const QString kShowComments = QStringLiteral("View Comments");

}  // namespace

TAboutBox::TAboutBox(QWidget* Parent)
    : QDialog(Parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint) {
  setupUi(this);
  setWindowIcon(programIcon());
  // The notes sit on the menu colour, which no window design can name.
  QPalette colours = memComments->palette();
  colours.setColor(QPalette::Base, QApplication::palette("QMenu").color(QPalette::Window));
  memComments->setPalette(colours);
}

void TAboutBox::ShowFile(const QString& Path) {
  platform::loadFromFile(*memComments, Path);
  // Read from the top: a screen reader starts at the caret.
  memComments->setCursorPosition(0);
}

void TAboutBox::FormActivate() {
  platform::dispatch([this] { ShowFile(CommentsFile); });
}

void TAboutBox::btnHistoryClick() {
  platform::dispatch([this] {
    if (QFileInfo(HistoryFile).isFile() && btnHistory->text() == kShowHistory) {
      ShowFile(HistoryFile);
      btnHistory->setText(kShowComments);
    } else {
      ShowFile(CommentsFile);
      btnHistory->setText(kShowHistory);
    }
  });
}

void TAboutBox::showEvent(QShowEvent* Event) {
  QDialog::showEvent(Event);
  if (Event->spontaneous()) return;
  platform::centerOnScreen(this);
  // Each opening reloads the comments. An error report shown here does not
  // count as a new opening when it closes.
  FormActivate();
}

}  // namespace voskelin
