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
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <vector>

#include "file_bytes.h"
#include "file_dialog_driver.h"
#include "file_drop.h"
#include "main_window_test.h"
#include "modal_watcher.h"
#include "small_disk.h"
#include "text_file.h"
#include "unprivileged.h"
#include "user_roads.h"
#include "working_folder.h"

namespace {

using voskelin::testing::AsUnprivilegedUser;
using voskelin::testing::chooseFile;
using voskelin::testing::ModalWatcher;
using voskelin::testing::readFile;
using voskelin::testing::SmallDisk;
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
  const auto inUtf16 = [](const QString& Text, bool BigEndian) {
    QByteArray bytes(BigEndian ? "\xFE\xFF" : "\xFF\xFE");
    for (const QChar unit : Text) {
      const char high = static_cast<char>(unit.unicode() >> 8);
      const char low = static_cast<char>(unit.unicode() & 0xFF);
      bytes.append(BigEndian ? high : low).append(BigEndian ? low : high);
    }
    return bytes;
  };
  // A text of Latin-1 characters alone is held, and saved, as bytes; one
  // with a character beyond (the euro sign) as UTF-16 units.
  const QString latin1 = QString::fromUtf8("caf\xC3\xA9 na\xC3\xAFve\r\n\xC3\xBF\tzwei");
  const struct {
    const char* name;
    QByteArray bytes;
  } files[] = {
      {"UTF-8, LF", text + "\nzwei\n"},
      {"UTF-8 with its mark, CR LF", "\xEF\xBB\xBF" + text + "\r\nzwei"},
      {"UTF-16 LE, with its mark", inUtf16(wide, false)},
      {"UTF-16 BE, with its mark", inUtf16(wide, true)},
      {"Latin-1 alone, UTF-8, CR LF", latin1.toUtf8()},
      {"Latin-1 alone, UTF-8 with its mark, LF", "\xEF\xBB\xBF" + text.left(5) + "\n\xC3\xBF\n"},
      {"Latin-1 alone, UTF-16 LE, CR LF", inUtf16(latin1, false)},
      {"Latin-1 alone, UTF-16 BE, CR", inUtf16(QString(latin1).replace("\r\n", "\r"), true)},
      {"Latin-1 alone, Windows-1252, CR LF", "caf\xE9 na\xEFve\r\n\x81\x8D\x8F\x90\x9D\xFF\r\n"},
      {"Windows-1252, CR", "caf\xE9 \x80\rzwei\r\x81\x8D"},
      {"one line, no line end", "Hi"},
      // Each line end as it was.
      {"mixed line ends", "a\r\nb\nc\rd\r\n"},
      {"mixed, LF first", "a\nb\r\nc\n"},
      {"a lone CR after CR LF", "a\r\nb\rc"},
      {"UTF-16 LE, mixed", QByteArray("\xFF\xFE"
                                      "a\0\r\0b\0\n\0",
                                      10)},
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

// Bytes that saving cannot keep are said at the first save, naming the file
// they came from: the user saves all the same or cancels; a second save
// asks no more.
TEST_F(SaveText, BytesThatCannotBeKeptAreSaidAtTheFirstSave) {
  QByteArray hostile;  // line ends that change kind every line, beyond what is kept
  const int pairs = voskelin::LineEndJoin::kLargestRuns / 2 + 1;
  hostile.reserve(pairs * 5);
  for (int i = 0; i < pairs; ++i) hostile += "\na\r\nb";
  const struct {
    const char* name;
    QByteArray bytes;
    QString said;  // after the file's name
    QByteArray saved;
  } cases[] = {
      {"UTF-8 with its mark and an invalid byte",
       "\xEF\xBB\xBF"
       "ab\xFF"
       "cd",
       " is not valid UTF-8 after its byte order mark: the byte 0xFF at offset 5 begins no "
       "character. Saved, that byte becomes the replacement character U+FFFD.",
       "\xEF\xBB\xBF"
       "ab\xEF\xBF\xBD"
       "cd"},
      {"UTF-16 LE with an odd last byte",
       QByteArray("\xFF\xFE"
                  "a\0b\0c",
                  7),
       " is not valid UTF-16: it ends in the middle of a character (an odd byte at offset 6). "
       "Saved, that byte becomes the replacement character U+FFFD.",
       QByteArray("\xFF\xFE"
                  "a\0b\0\xFD\xFF",
                  8)},
      {"line ends that change kind too often", hostile,
       QString(" has line ends that change kind too often to keep each one: saved, %1 of them "
               "become LF, as its first one is.")
           .arg(pairs),
       QByteArray(hostile).replace("\r\n", "\n")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(writeFile(path("opened.txt"), c.bytes));
    voskelin::testing::dropFiles(form_->memText, {path("opened.txt")});
    QFile::remove(path("saved.txt"));
    for (const auto answer : {QMessageBox::Cancel, QMessageBox::Save}) {
      save(path("saved.txt"), answer);
      ASSERT_EQ(boxes_.size(), 1u);
      EXPECT_EQ(boxes_[0].text, "opened.txt" + c.said + "\n\nSave the text all the same?");
      EXPECT_EQ(boxes_[0].icon, QMessageBox::Warning);
      EXPECT_EQ(readFile(path("saved.txt")), answer == QMessageBox::Save ? c.saved : "(missing)");
    }
    save(path("saved.txt"), QMessageBox::Yes);  // replace it
    ASSERT_EQ(boxes_.size(), 1u) << "asked once only";
    EXPECT_EQ(boxes_[0].text, "saved.txt already exists.\nDo you want to replace it?");
    EXPECT_TRUE(readFile(path("saved.txt")) == c.saved);
  }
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
              "2 characters of the text cannot be written in Windows-1252, the encoding of "
              "old.txt: each would become \"?\".\n\nSave the text in UTF-8 instead?")
        << "the file the encoding came from";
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
  EXPECT_EQ(watcher.boxes[0].text, "Cannot create file " + QDir::toNativeSeparators(missing) +
                                       ": there is no such folder.");
  EXPECT_EQ(watcher.boxes[0].icon, QMessageBox::Critical);
}

#if defined(__unix__) || defined(__APPLE__)
// A folder the user cannot write, holding a file the user can, on a disk
// with less room than the text: the user is asked before the file is written
// over in place, and then told that the disk is full, the old file as it
// was. A text that fits is then saved there in place.
TEST_F(SaveText, InPlaceOnAFullDiskTheOldFileStaysAndTheMessageSaysWhy) {
  SKIP_UNLESS_SMALL_DISK_AVAILABLE();
  SKIP_UNLESS_UNPRIVILEGED_USER_AVAILABLE();
  const SmallDisk disk(1024 * 1024);
  ASSERT_TRUE(disk.isMounted());
  const QString folder = disk.filePath("read-only");
  ASSERT_TRUE(QDir().mkdir(folder));
  const QString old = folder + "/old.txt";
  ASSERT_TRUE(writeFile(old, "the old text\n"));
  ASSERT_TRUE(QFile::setPermissions(old, QFile::Permissions(0x6666)));  // rw for all
  ASSERT_TRUE(QFile::setPermissions(folder, AsUnprivilegedUser::readableByAll()));
  const QString question =
      "The folder of old.txt takes no new file, so old.txt can only be written over in "
      "place.\n\nIts old content is kept in the temporary folder meanwhile, and put back if the "
      "writing fails.\n\nWrite over old.txt in place?";
  const struct {
    const char* name;
    QString text;
    QString error;  // a pattern; empty where the text is saved
    QByteArray bytes;
  } cases[] = {
      {"2.3 MB", (QString(99, 'a') + '\n').repeated(23'000),
       "^" + QRegularExpression::escape("Cannot create file " + QDir::toNativeSeparators(old)) +
           ": the disk is full \\(it needs [0-9,.\\s]+ bytes more than are free\\)\\. The old "
           "file is unchanged\\.$",
       "the old text\n"},
      {"a text that fits", "new text", "", "new text"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    form_->memText->model().replace(0, form_->memText->model().size(), c.text);
    {
      const AsUnprivilegedUser nobody(disk.path());
      save(old, QMessageBox::Yes);
    }
    ASSERT_EQ(boxes_.size(), c.error.isEmpty() ? 2u : 3u);
    EXPECT_EQ(boxes_[0].text, "old.txt already exists.\nDo you want to replace it?");
    EXPECT_EQ(boxes_[1].text, question);
    if (!c.error.isEmpty()) {
      EXPECT_TRUE(QRegularExpression(c.error).match(boxes_[2].text).hasMatch())
          << boxes_[2].text.toStdString();
      EXPECT_EQ(boxes_[2].icon, QMessageBox::Critical);
    }
    EXPECT_EQ(readFile(old), c.bytes);
    EXPECT_EQ(QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
              QStringList{"old.txt"});
  }
}
#endif

}  // namespace
