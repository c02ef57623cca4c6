// SPDX-License-Identifier: MIT
// Files into the memos: the File menu's open commands, files dropped from a
// file manager, encodings and line ends, bad files, and cancelling a read.
#include "form1.h"

#include <gtest/gtest.h>

#include "qt_printers.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <future>
#include <memory>

#if defined(__unix__) || defined(__APPLE__)
#include <sys/stat.h>
#endif

#include "ansi.h"
#include "conversion_engine.h"
#include "file_bytes.h"
#include "file_dialog_driver.h"
#include "file_drop.h"
#include "main_window_test.h"
#include "memo_files.h"
#include "modal_watcher.h"
#include "uabout.h"
#include "unprivileged.h"
#include "user_roads.h"
#include "working_folder.h"

namespace {

using voskelin::Tform1;
using voskelin::testing::ModalWatcher;
using voskelin::testing::referenceCloudOf;
using voskelin::testing::writeFile;

using voskelin::testing::dropFiles;

// Each test has a temporary folder of its own, so file names such as t.txt never clash between
// tests.
class OpenFiles : public voskelin::testing::MainWindowTest {
 protected:
  void SetUp() override {
    // Checked before the window is built: a fatal failure here returns at once, and GoogleTest
    // then skips the test's body.
    ASSERT_TRUE(folder_.isValid());
    MainWindowTest::SetUp();
  }

  QString path(const QString& Name) const { return folder_.filePath(Name); }

  QTemporaryDir folder_;
  // Declared after folder_, so it is destroyed before the folder is removed.
  voskelin::testing::ListingWatch listings_;
};

TEST_F(OpenFiles, ATextOpensAsOneEditThatConvertsAndUndoesAtOnce) {
  // The bytes hold a CR LF and a lone CR. Both must come into the memo as LF, and the two bytes C3
  // A9 as the one character é.
  ASSERT_TRUE(writeFile(path("a.txt"), "caf\xC3\xA9\r\nline two\rend"));
  form_->memText->setFocus();
  // The watcher has to stand before the keys are typed, because Ctrl+O brings up a modal dialog
  // that this callback must answer.
  ModalWatcher watcher(
      [&](QWidget* Modal) { voskelin::testing::chooseFile(Modal, path("a.txt")); });
  const QString before = form_->memText->model().toString();
  voskelin::testing::typeKeys({"Ctrl+O"});
  EXPECT_TRUE(watcher.boxes.empty());
  EXPECT_EQ(form_->memText->model().toString(), QString::fromUtf8("caf\xC3\xA9\nline two\nend"));
  EXPECT_EQ(form_->memBinary->model().toString(), referenceCloudOf(*form_->memText))
      << "converted at once";
  EXPECT_EQ(form_->dlgOpenText->fileName(), path("a.txt"));

  form_->memText->setFocus();
  QTest::keyClick(form_->memText, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(form_->memText->model().toString(), before) << "one Ctrl+Z takes the open back";
  EXPECT_EQ(form_->memBinary->model().toString(), referenceCloudOf(*form_->memText));
}

// The filter's text form gives, for a file, the cloud the window shows for
// it, and for that cloud the text the window's Binary to Text makes.
TEST_F(OpenFiles, TheFiltersTextFormGivesTheWindowsCloudAndText) {
  // é and the euro sign exist in Windows-1252, Omega and the face do not, so the same text is
  // lossless in the UTF-8 forms and loses two characters in the others. The face is one character
  // but two UTF-16 units. The UTF-16 LE case copies the units as they lie in memory, which agrees
  // with its FF FE mark on a little-endian machine.
  const QString text = QString::fromUtf8("caf\xC3\xA9 \xE2\x82\xAC \xCE\xA9\nzwei\xF0\x9F\x98\x80");
  const struct {
    const char* name;
    QByteArray bytes;
  } cases[] = {
      {"UTF-8", text.toUtf8()},
      {"UTF-8 with its mark, CR LF", "\xEF\xBB\xBF" + text.toUtf8().replace("\n", "\r\n")},
      {"UTF-16 LE", QByteArray("\xFF\xFE") +
                        QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2)},
      {"Windows-1252, CR", "caf\xE9 \x80\rzwei\x81"},
      {"line breaks alone", "\r\n\n"},
  };
  // Runs the filter to its end and returns its standard output. Err, when given, receives what it
  // wrote to standard error.
  const auto filter = [](const QStringList& Arguments, QByteArray* Err = nullptr) {
    QProcess run;
    run.start(VOSKELIN_CLOUD, Arguments);
    EXPECT_TRUE(run.waitForFinished(60000));
    // The message is read only when the check fails, so after a success the standard error is
    // still there for the next line to take.
    EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
    if (Err) *Err = run.readAllStandardError();
    return run.readAllStandardOutput();
  };
  // The window's four forms, each chosen in the Convert menu, and the
  // filter's options for them.
  const struct {
    // Both actions are triggered before each round, so a form does not depend on what the round
    // before left chosen.
    QAction* digits;
    QAction* codePage;
    QStringList options;
  } forms[] = {
      {form_->mmShortestDigits, form_->mmWindows1252, {}},
      {form_->mmEightDigits, form_->mmWindows1252, {"--width", "8"}},
      {form_->mmShortestDigits, form_->mmUtf8, {"--utf8"}},
      {form_->mmEightDigits, form_->mmUtf8, {"--width", "8", "--utf8"}},
  };
  ModalWatcher watcher;  // answers "Text copied to the clipboard"
  for (const auto& form : forms) {
    form.digits->trigger();
    form.codePage->trigger();
    const bool utf8 = form.codePage == form_->mmUtf8;
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " " + form.options.join(' ').toStdString());
      ASSERT_TRUE(writeFile(path("t.txt"), c.bytes));
      dropFiles(form_->memText, {path("t.txt")});
      QByteArray err;
      // The drop has already converted the text, so the cloud memo holds the window's answer for
      // the same file and the same form.
      const QByteArray cloud =
          filter(QStringList{"encode", "--text"} + form.options + QStringList{path("t.txt")}, &err);
      EXPECT_EQ(QString::fromLatin1(cloud), form_->memBinary->model().toString());
      // Counts the characters Windows-1252 lacks, the face as one because its two units are
      // searched for together. The UTF-8 file gives 1 + 1 = 2, the Windows-1252 file 0, and in a
      // UTF-8 form nothing is lost.
      const size_t lost =
          utf8
              ? 0
              : form_->memText->model().toString().count(QString::fromUtf8("\xCE\xA9")) +
                    form_->memText->model().toString().count(QString::fromUtf8("\xF0\x9F\x98\x80"));
      // The filter must be silent when nothing is lost, and otherwise give the exact number, such
      // as "2 character".
      EXPECT_EQ(err.isEmpty(), lost == 0) << err.toStdString();
      EXPECT_EQ(err.contains(QByteArray::number(qulonglong(lost)) + " character"), lost > 0);

      ASSERT_TRUE(writeFile(path("cloud.txt"), cloud));
      const QByteArray read =
          filter(QStringList{"decode", "--text"} + form.options + QStringList{path("cloud.txt")});
      // The cloud the user's, as read from a file: Binary to Text reads it.
      form_->memBinary->model().write(QString::fromLatin1(cloud));
      form_->btnKWM->click();
      // Binary to Text ends its text with a line break that the filter does not write, hence the
      // '\n' added here.
      EXPECT_EQ(QString::fromUtf8(read) + '\n', form_->memText->model().toString());
    }
  }
}

// A cloud file in any encoding the window opens: the filter's text form reads
// it as Open Binary Data and Binary to Text do, and a word that is no binary
// number names the character the window names.
TEST_F(OpenFiles, TheFiltersTextFormReadsACloudFileAsOpenBinaryDataDoes) {
  // The words are 72, 233 and 128, and 128 is the euro sign in Windows-1252. The line break only
  // parts two words: it adds no character to the text.
  const QString cloud = "1001000 11101001 \n10000000";  // "H\u00E9\u20AC", on two lines
  // Splits each unit by shifting, so the bytes do not depend on the machine's own order: '1'
  // (U+0031) becomes 31 00 in little endian and 00 31 in big endian.
  const auto utf16 = [](const QString& Text, bool BigEndian) {
    QByteArray bytes = BigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const QChar unit : Text) {
      const char high = static_cast<char>(unit.unicode() >> 8);
      const char low = static_cast<char>(unit.unicode() & 0xFF);
      bytes.append(BigEndian ? high : low).append(BigEndian ? low : high);
    }
    return bytes;
  };
  // The first four cases are the same cloud and must decode. The other six each hold a word with a
  // character besides 0 and 1, and must be refused. The lone byte E9 is not valid UTF-8, so that
  // file is read as Windows-1252 and names é, like the case before it.
  const struct {
    const char* name;
    QByteArray bytes;
  } cases[] = {
      {"UTF-8", cloud.toUtf8()},
      {"UTF-8 with its mark, CR LF", "\xEF\xBB\xBF" + cloud.toUtf8().replace("\n", "\r\n")},
      {"UTF-16 LE", utf16(cloud, false)},
      {"UTF-16 BE", utf16(cloud, true)},
      {"a character of UTF-8", "1100001 \xC3\xA9"},
      {"Windows-1252", "1100001 \xE9"},
      {"outside the code page, in UTF-16", utf16("1 \u0101", false)},
      {"a C1 control", "1 \xC2\x85"},
      {"beyond the first 65,536", "10\xF0\x9F\x98\x80 1"},
      {"a question mark", "1 1?1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(writeFile(path("cloud.txt"), c.bytes));
    dropFiles(form_->memBinary, {path("cloud.txt")});
    ModalWatcher watcher;
    form_->btnKWM->click();
    // One box comes either way, the error or the notice that the text was copied. The watcher is
    // new for each case, so box 0 belongs to this click.
    ASSERT_EQ(watcher.boxes.size(), 1u);
    QProcess run;
    run.start(VOSKELIN_CLOUD, {"decode", "--text", path("cloud.txt")});
    ASSERT_TRUE(run.waitForFinished(60000));
    const QString err = QString::fromUtf8(run.readAllStandardError()).trimmed();
    // The window's outcome decides what is expected of the filter, so the two can never differ
    // unnoticed.
    if (watcher.boxes[0].icon == QMessageBox::Critical) {
      EXPECT_EQ(run.exitCode(), 1);
      const QString shown = watcher.boxes[0].text;  // "'\u00E9' is not a valid integer value."
      EXPECT_TRUE(err.startsWith("voskelin-cloud: word ")) << err.toStdString();
      // The filter puts the word's position before the window's message and leaves out its full
      // stop, which chopped(1) removes.
      EXPECT_TRUE(err.endsWith(": " + shown.chopped(1))) << err.toStdString();
    } else {
      EXPECT_EQ(run.exitCode(), 0) << err.toStdString();
      EXPECT_EQ(QString::fromUtf8(run.readAllStandardOutput()) + '\n',
                form_->memText->model().toString());
      // Comparing the two programs would also pass if both were wrong in the same way, so the text
      // itself is checked too.
      EXPECT_EQ(form_->memText->model().toString(), "H\u00E9\u20AC\n");
    }
  }
}

TEST_F(OpenFiles, EachEncodingComesInAsTheSameText) {
  // Every character here exists in Windows-1252, so all the files can stand for exactly this text.
  // A byte order mark must not show up in it.
  const QString text = QString::fromUtf8("caf\xC3\xA9 \xE2\x82\xAC\nzwei");
  const struct {
    const char* name;
    QByteArray bytes;
  } cases[] = {
      {"UTF-8", text.toUtf8()},
      {"UTF-8 with its mark", "\xEF\xBB\xBF" + text.toUtf8()},
      {"UTF-16 LE with its mark",
       QByteArray("\xFF\xFE") +
           QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2)},
      {"Windows-1252, CR LF", "caf\xE9 \x80\r\nzwei"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(writeFile(path("e.txt"), c.bytes));
    dropFiles(form_->memText, {path("e.txt")});
    EXPECT_EQ(form_->memText->model().toString(), text);
  }
}

TEST_F(OpenFiles, BinaryDataOpensInTheCloudMemoForBinaryToText) {
  const voskelin::testing::WorkingFolderKept kept;
  // The dialog offers binarydata.txt in the working folder, so the test's folder has to be current
  // before the command runs.
  ASSERT_TRUE(QDir::setCurrent(folder_.path()));
  ASSERT_TRUE(writeFile(path("binarydata.txt"), "1001000 1101001\r\n"));
  ModalWatcher watcher([&](QWidget* Modal) {
    // The file Export writes is offered first.
    EXPECT_EQ(qobject_cast<QFileDialog*>(Modal)->selectedFiles().value(0),
              QFileInfo(path("binarydata.txt")).absoluteFilePath());
    voskelin::testing::chooseFile(Modal, path("binarydata.txt"));
  });
  const QString text = form_->memText->model().toString();
  voskelin::testing::clickMenuItem(form_->MainMenu1, "&File", "Open &Binary Data...");
  EXPECT_EQ(form_->memBinary->model().toString(), "1001000 1101001\n");
  EXPECT_FALSE(form_->memBinary->model().isUndoAvailable()) << "the program's write";
  EXPECT_EQ(form_->memText->model().toString(), text) << "nothing converts by itself";
  form_->btnKWM->click();
  // 1001000 is 72, 'H', and 1101001 is 105, 'i'.
  EXPECT_EQ(form_->memText->model().toString(), "Hi\n");
}

TEST_F(OpenFiles, AFileDroppedOnEitherMemoOpensThere) {
  ASSERT_TRUE(writeFile(path("text.txt"), "Hi"));
  ASSERT_TRUE(writeFile(path("cloud.txt"), "1001000 1101001"));
  ModalWatcher watcher;
  dropFiles(form_->memText, {path("text.txt")});
  EXPECT_EQ(form_->memText->model().toString(), "Hi");
  EXPECT_EQ(form_->memBinary->model().toString(), "1001000 1101001\n");
  dropFiles(form_->memBinary, {path("cloud.txt")});
  // The line break at the end is gone: the memo now holds the file's own text, not the cloud
  // converted from "Hi" above.
  EXPECT_EQ(form_->memBinary->model().toString(), "1001000 1101001");
  EXPECT_EQ(form_->memText->model().toString(), "Hi");
  EXPECT_TRUE(watcher.boxes.empty());
}

TEST_F(OpenFiles, ABadFileIsNamedInAMessageAndLeavesBothMemos) {
  ASSERT_TRUE(QDir(folder_.path()).mkdir("folder"));
  QFile large(path("large.txt"));
  ASSERT_TRUE(large.open(QIODevice::WriteOnly));
  // 1,073,741,825 bytes, one beyond the limit the message names.
  ASSERT_TRUE(large.resize((qint64{1} << 30) + 1));  // sparse: no gigabyte written
  large.close();
  struct Case {
    QString path;
    QString why;
  };
  std::vector<Case> cases = {
      {path("missing.txt"), "there is no such file"},
      {path("folder"), "it is a folder"},
      {path("large.txt"), "it is larger than 1 GiB"},
  };
#if defined(__unix__) || defined(__APPLE__)
  // Opening a FIFO that has no writer blocks, and /dev/zero never ends, so both must be refused by
  // their kind before any reading, or the test would hang.
  ASSERT_EQ(mkfifo(QFile::encodeName(path("fifo")).constData(), 0600), 0);
  cases.push_back({path("fifo"), "it is not a regular file"});
  cases.push_back({"/dev/zero", "it is not a regular file"});
#endif
  const QString text = form_->memText->model().toString();
  const QString cloud = form_->memBinary->model().toString();
  for (const Case& c : cases) {
    // Both memos are tried, since each takes drops, and neither may change whichever one the file
    // fell on.
    for (auto* memo : {form_->memText, form_->memBinary}) {
      SCOPED_TRACE(c.path.toStdString());
      ModalWatcher watcher;
      dropFiles(memo, {c.path});
      ASSERT_EQ(watcher.boxes.size(), 1u);
      EXPECT_EQ(watcher.boxes[0].caption, "Voskelin");
      EXPECT_EQ(watcher.boxes[0].text,
                "Cannot open file " + QDir::toNativeSeparators(c.path) + ": " + c.why + ".");
      EXPECT_EQ(watcher.boxes[0].icon, QMessageBox::Critical);
      EXPECT_EQ(form_->memText->model().toString(), text);
      EXPECT_EQ(form_->memBinary->model().toString(), cloud);
    }
  }
}

TEST_F(OpenFiles, AFileThatCannotBeReadIsNamedInAMessage) {
  SKIP_UNLESS_UNPRIVILEGED_USER_AVAILABLE();
  ASSERT_TRUE(writeFile(path("secret.txt"), "secret"));
  // Leaves no one the right to read. An administrator on Unix reads such a file all the same,
  // which is why the drop is made as an unprivileged user.
  ASSERT_TRUE(QFile::setPermissions(path("secret.txt"), QFile::WriteOwner));
  ASSERT_TRUE(voskelin::testing::AsUnprivilegedUser::letIn(folder_.path()));
  const QString text = form_->memText->model().toString();
  ModalWatcher watcher;
  {
    // Lives only for the drop, so the checks below run after it is destroyed.
    voskelin::testing::AsUnprivilegedUser nobody(folder_.path());
    dropFiles(form_->memText, {path("secret.txt")});
  }
  ASSERT_EQ(watcher.boxes.size(), 1u);
  // Only the start is compared: the reason after the path is left open.
  EXPECT_TRUE(watcher.boxes[0].text.startsWith("Cannot open file " +
                                               QDir::toNativeSeparators(path("secret.txt")) + ": "))
      << watcher.boxes[0].text.toStdString();
  EXPECT_EQ(form_->memText->model().toString(), text);
}

TEST_F(OpenFiles, CancellingALongReadLeavesBothMemosAndTheWindowAnswers) {
  // Three chunks, so that two are still to be read while the hook holds the reading after the
  // first.
  QByteArray bytes(3 * voskelin::platform::TextFileRead::kChunk, 'a');
  ASSERT_TRUE(writeFile(path("long.txt"), bytes));
  // The reading waits after its first chunk until the test has cancelled.
  std::promise<void> cancelled;
  // A shared_future can be copied into the hook, where a plain future could only be moved. Once
  // the promise is set, later waits return at once.
  std::shared_future<void> released = cancelled.get_future().share();
  // The hook blocks the thread that calls it, while the promise is set from the dialog's callback.
  // The test can therefore pass only if the file is read outside the window's thread.
  form_->readingHook = [released](qint64) { released.wait(); };
  int paints = 0;
  bool dialogSeen = false;
  ModalWatcher watcher([&](QWidget* Modal) {
    auto* progress = qobject_cast<QProgressDialog*>(Modal);
    ASSERT_NE(progress, nullptr);
    dialogSeen = true;
    EXPECT_EQ(progress->windowTitle(), "Voskelin");
    EXPECT_TRUE(progress->labelText().contains("long.txt"));
    // The window behind still paints while the file is read.
    struct PaintCount : QObject {
      int& count;
      explicit PaintCount(int& Count) : count(Count) {}
      // Returns false so that the viewport still gets the event and really paints.
      bool eventFilter(QObject*, QEvent* Event) override {
        if (Event->type() == QEvent::Paint) ++count;
        return false;
      }
    } counter(paints);
    // A scrolling widget paints on its viewport, so the filter has to sit there and not on the
    // memo.
    form_->memBinary->viewport()->installEventFilter(&counter);
    form_->memBinary->viewport()->update();
    // update() only schedules a paint, so events must be processed until it arrives. The wait ends
    // at the first paint, or fails after five seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return paints > 0; }, 5000));
    form_->memBinary->viewport()->removeEventFilter(&counter);
    progress->findChild<QPushButton*>()->click();
    // Released only after the click: the other way round, the reading could finish before it was
    // cancelled. A promise can be set only once, so this callback must run a single time.
    cancelled.set_value();
  });
  // Set before the drop, because the progress dialog appears while dropFiles is still running.
  watcher.handlesProgress = true;
  const QString text = form_->memText->model().toString();
  const QString cloud = form_->memBinary->model().toString();
  dropFiles(form_->memText, {path("long.txt")});
  // Proves that the callback ran. Without it, a read that never showed the dialog would skip the
  // checks made there.
  EXPECT_TRUE(dialogSeen) << "the progress dialog shows after half a second";
  EXPECT_TRUE(watcher.boxes.empty());
  EXPECT_EQ(form_->memText->model().toString(), text);
  EXPECT_EQ(form_->memBinary->model().toString(), cloud);
  // Cancelling must leave no edit at all, not one that was made and then taken back.
  EXPECT_FALSE(form_->memText->model().isUndoAvailable());
}

}  // namespace
