// SPDX-License-Identifier: MIT
// File > Save Text As: the text memo's text back into a file, through the
// real save dialog, in the format it was opened in (or UTF-8 with the
// platform's line ends); asking before a file is replaced and before
// characters that Windows-1252 lacks become '?'.
#include <gtest/gtest.h>

#include "qt_printers.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <vector>

#include "file_bytes.h"
#include "file_dialog_driver.h"
#include "file_drop.h"
#include "main_window_test.h"
#include "modal_watcher.h"
#include "user_roads.h"
#include "working_folder.h"

namespace {

using voskelin::testing::chooseFile;
using voskelin::testing::ModalWatcher;
using voskelin::testing::readFile;
using voskelin::testing::writeFile;

// The platform's line end, which a text without one of its own is saved with.
#ifdef Q_OS_WIN
const QByteArray kLineEnd = "\r\n";
#else
const QByteArray kLineEnd = "\n";
#endif

class SaveText : public voskelin::testing::MainWindowTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.isValid());
    MainWindowTest::SetUp();
  }

  QString path(const QString& Name) const { return folder_.filePath(Name); }

  // Saves with Ctrl+S, typed where the focus is, choosing Path in the dialog, and answers the
  // message boxes with Answer; returns the name the dialog offered first.
  QString save(const QString& Path, QMessageBox::StandardButton Answer = QMessageBox::Ok) {
    QString offered;
    ModalWatcher watcher([&](QWidget* Modal) {
      offered = qobject_cast<QFileDialog*>(Modal)->selectedFiles().value(0);
      chooseFile(Modal, Path);
    });
    watcher.answer = Answer;
    // The window is active again, as after the dialog before this one.
    form_->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(form_.get()));
    voskelin::testing::typeKeys({"Ctrl+S"});
    boxes_ = watcher.boxes;
    return offered;
  }

  // File > Save Text As..., clicked in the menu bar.
  void saveFromTheMenu() {
    voskelin::testing::clickMenuItem(form_->MainMenu1, "&File", "Sa&ve Text As...");
  }

  std::vector<voskelin::testing::SeenMessageBox> boxes_;  // of the last save
  QTemporaryDir folder_;
  voskelin::testing::ListingWatch listings_;
};

TEST_F(SaveText, AnOpenedTextIsSavedBackByteForByteInEveryEncoding) {
  const QByteArray text = "caf\xC3\xA9 \xE2\x82\xAC";  // in UTF-8
  const QString wide = QString::fromUtf8(text + "\nzwei");
  const QByteArray utf16(reinterpret_cast<const char*>(wide.utf16()), wide.size() * 2);
  QByteArray utf16be;
  for (qsizetype i = 0; i + 1 < utf16.size(); i += 2) utf16be.append(utf16[i + 1]).append(utf16[i]);
  const struct {
    const char* name;
    QByteArray bytes;
  } files[] = {
      {"UTF-8, LF", text + "\nzwei\n"},
      {"UTF-8 with its mark, CR LF", "\xEF\xBB\xBF" + text + "\r\nzwei"},
      {"UTF-16 LE, with its mark", "\xFF\xFE" + utf16},
      {"UTF-16 BE, with its mark", "\xFE\xFF" + utf16be},
      {"Windows-1252, CR", "caf\xE9 \x80\rzwei\r\x81\x8D"},
      {"one line, no line end", "Hi"},
  };
  for (const auto& f : files) {
    SCOPED_TRACE(f.name);
    ASSERT_TRUE(writeFile(path("opened.txt"), f.bytes));
    voskelin::testing::dropFiles(form_->memText, {path("opened.txt")});
    QFile::remove(path("saved.txt"));
    EXPECT_EQ(save(path("saved.txt")), path("opened.txt")) << "the file opened is offered";
    EXPECT_TRUE(boxes_.empty());
    EXPECT_EQ(readFile(path("saved.txt")), f.bytes);
  }
}

TEST_F(SaveText, ATypedTextOrOneReadBackIsSavedAsUtf8WithThePlatformsLineEnds) {
  const voskelin::testing::WorkingFolderKept kept;
  ASSERT_TRUE(QDir::setCurrent(folder_.path()));
  form_->memText->model().replace(0, form_->memText->model().size(),
                                  QString::fromUtf8("Gr\xC3\xBC\xC3\x9F"
                                                    "e\n\xCE\xA9"));
  EXPECT_EQ(QFileInfo(save(path("typed"))).fileName(), "text.txt");
  EXPECT_EQ(readFile(path("typed.txt")),
            "Gr\xC3\xBC\xC3\x9F"
            "e" +
                kLineEnd + "\xCE\xA9")
      << "the default extension completes the name";

  // A Windows-1252 file opened, then read back from its cloud by Binary to
  // Text: a new text, saved as UTF-8.
  ASSERT_TRUE(writeFile(path("old.txt"), "\xFC\r\n"));
  voskelin::testing::dropFiles(form_->memText, {path("old.txt")});
  form_->mmCTC->setChecked(false);
  form_->memBinary->model().write("11111100");
  form_->btnKWM->click();
  EXPECT_EQ(save(path("back.txt")), path("old.txt"));
  EXPECT_EQ(readFile(path("back.txt")), "\xC3\xBC" + kLineEnd);
}

// Characters that Windows-1252 lacks are not lost unasked: the user saves
// in UTF-8 instead, keeps Windows-1252 with '?' for them, or cancels.
TEST_F(SaveText, CharactersWindows1252LacksAreCountedAndUtf8IsOffered) {
  ASSERT_TRUE(writeFile(path("old.txt"), "caf\xE9\r\n"));
  const struct {
    QMessageBox::StandardButton answer;
    QString name;
    QByteArray bytes;
  } cases[] = {
      {QMessageBox::Yes, "utf8.txt", "caf\xC3\xA9\xCE\xA9\xF0\x9F\x98\x80\r\n"},
      {QMessageBox::No, "ansi.txt", "caf\xE9??\r\n"},
      {QMessageBox::Cancel, "none.txt", "(missing)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name.toStdString());
    voskelin::testing::dropFiles(form_->memText, {path("old.txt")});
    form_->memText->model().replace(
        4, 4,
        QString::fromUtf8("\xCE\xA9\xF0\x9F\x98\x80"));  // Omega, a face
    save(path(c.name), c.answer);
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].text,
              "2 characters of the text cannot be written in Windows-1252, the encoding of " +
                  c.name + ": each would become \"?\".\n\nSave the text in UTF-8 instead?");
    QStringList buttons = boxes_[0].buttons;
    buttons.sort();
    EXPECT_EQ(buttons, (QStringList{"Cancel", "Save in &UTF-8", "Save in &Windows-1252"}));
    EXPECT_EQ(readFile(path(c.name)), c.bytes);
  }
}

// A file that exists is replaced only when the user says so, and a text
// that cannot be written is reported with the path, the old file intact.
TEST_F(SaveText, AsksBeforeReplacingAFileAndReportsOneThatCannotBeWritten) {
  form_->memText->model().replace(0, form_->memText->model().size(), "new");
  ASSERT_TRUE(writeFile(path("kept.txt"), "precious"));
  for (const auto answer : {QMessageBox::No, QMessageBox::Yes}) {
    int shown = 0;
    ModalWatcher watcher([&](QWidget* Modal) {
      // Shown again after "No": the user cancels then.
      if (shown++ == 0) {
        chooseFile(Modal, path("kept.txt"));
      } else {
        qobject_cast<QDialog*>(Modal)->reject();
      }
    });
    watcher.answer = answer;
    saveFromTheMenu();
    ASSERT_EQ(watcher.boxes.size(), 1u);
    EXPECT_EQ(watcher.boxes[0].text, "kept.txt already exists.\nDo you want to replace it?");
    EXPECT_EQ(readFile(path("kept.txt")), answer == QMessageBox::No ? "precious" : "new");
  }
  const QString missing = path("missing/text.txt");
  ModalWatcher watcher([&](QWidget* Modal) { chooseFile(Modal, missing); });
  saveFromTheMenu();
  ASSERT_EQ(watcher.boxes.size(), 1u);
  EXPECT_EQ(watcher.boxes[0].text, "Cannot create file " + QDir::toNativeSeparators(missing) + ".");
  EXPECT_EQ(watcher.boxes[0].icon, QMessageBox::Critical);
}

}  // namespace
