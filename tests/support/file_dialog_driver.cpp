// SPDX-License-Identifier: MIT
#include "file_dialog_driver.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

namespace voskelin::testing {

namespace {
constexpr char kListed[] = "voskelinTestListed";
}

ListingWatch::ListingWatch() {
  QCoreApplication::instance()->installEventFilter(this);
}

ListingWatch::~ListingWatch() {
  QCoreApplication::instance()->removeEventFilter(this);
}

bool ListingWatch::listed(const QFileDialog* Dialog) {
  return Dialog->property(kListed).toBool();
}

// The dialog is shown before its event loop runs, so before the listing can
// have come in.
bool ListingWatch::eventFilter(QObject* Watched, QEvent* Event) {
  auto* dialog = qobject_cast<QFileDialog*>(Watched);
  if (!dialog || Event->type() != QEvent::Show) return false;
  auto* listing = dialog->findChild<QFileSystemModel*>();
  if (!listing) return false;
  connect(listing, &QFileSystemModel::directoryLoaded, dialog, [dialog](const QString& Folder) {
    if (QDir(Folder) == dialog->directory()) dialog->setProperty(kListed, true);
  });
  return false;
}

void chooseFile(QWidget* Modal, const QString& Path) {
  auto* dialog = qobject_cast<QFileDialog*>(Modal);
  ASSERT_NE(dialog, nullptr);
  auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  auto* view = dialog->findChild<QAbstractItemView*>(QStringLiteral("listView"));
  ASSERT_NE(name, nullptr);
  ASSERT_NE(view, nullptr);
  const QString offered = dialog->selectedFiles().value(0);
  ASSERT_TRUE(QTest::qWaitFor([&] { return ListingWatch::listed(dialog); }, 30000))
      << "the dialog's folder was never listed: " << dialog->directory().path().toStdString();
  // A file of the offered name is selected in the list once listed, and a
  // file selected there is taken over whatever name is typed: the user
  // clicks it away first.
  if (QFileInfo(offered).isFile()) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->selectionModel()->hasSelection(); }, 30000))
        << "the offered file was never selected: " << offered.toStdString();
  }
  view->clearSelection();
  dialog->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
  name->setFocus(Qt::MouseFocusReason);
  name->setText(Path);
  // As the Save or Open button does, once this handler has returned: the
  // question whether to replace a file is a modal of its own, for the
  // watcher to answer.
  QTimer::singleShot(0, dialog, [dialog] { static_cast<QDialog*>(dialog)->accept(); });
}

}  // namespace voskelin::testing
