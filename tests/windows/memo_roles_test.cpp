// SPDX-License-Identifier: MIT
// The memo as the windows use it: its line list, the files it loads and saves,
// and its events. The text memo and the binary memo differ only in the font
// and in Tab, which nothing here depends on.
#include "lazy_memo.h"

#include <gtest/gtest.h>

#include "qt_printers.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include "ansi.h"
#include "file_bytes.h"
#include "file_error.h"
#include "memo_files.h"

namespace {

using voskelin::platform::FileError;
using voskelin::testing::readFile;

using voskelin::memo::LazyMemo;

// Writing all of a file, as a run would go on until the end.
bool toTheEnd(double) {
  // True tells the save to go on; the progress passed in is ignored.
  return true;
}

// Replaces any older content at Path. The ASSERT returns from this helper alone, so a test whose
// file could not be opened still runs on, already marked as failed. The file is closed when the
// helper returns, so its bytes are written out before the caller reads them.
void writeFile(const QString& Path, const QByteArray& Bytes) {
  QFile file(Path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(Bytes);
}

TEST(Memo, TheLinesPropertyIsTheTextsParagraphs) {
  // The property the window's design sets; the text's lines are
  // line_breaks.h's.
  LazyMemo memo;
  // Set by name through Qt's property system, as a designer file does. An undeclared name would
  // only make a dynamic property, so the model's text is checked too.
  memo.setProperty("lines", QStringList{"one", "two"});
  EXPECT_EQ(memo.model().toString(), "one\ntwo\n");
  // No line break ends this text, yet "d" counts as a line, and the empty line between the two
  // breaks is kept.
  memo.model().write("abc\n\nd");
  EXPECT_EQ(memo.property("lines").toStringList(), (QStringList{"abc", "", "d"}));
}

TEST(Memo, TypingCanBeUndoneButWritingTheLinesClearsUndo) {
  LazyMemo memo;
  QTest::keyClicks(&memo, "ab");
  EXPECT_TRUE(memo.model().isUndoAvailable());
  // The typed "ab" is read back as the one line and "cloud" appended to it, so the whole list is
  // written anew.
  memo.setLines(memo.lines() << "cloud");
  EXPECT_FALSE(memo.model().isUndoAvailable());
  EXPECT_EQ(memo.lines(), (QStringList{"ab", "cloud"}));
}

TEST(Memo, KeepEveryCharacterOfTheCodePage) {
  std::string all;
  for (int b = 0; b < 256; ++b) {
    // A line break would split the line in two, so 254 of the 256 bytes remain, the zero byte
    // among them.
    if (b != '\n' && b != '\r') all.push_back(static_cast<char>(b));
  }
  LazyMemo memo;
  memo.setLines({voskelin::platform::fromAnsi(all)});
  EXPECT_EQ(voskelin::platform::ansiLinesOf(memo), voskelin::Lines{all});
}

TEST(Memo, LoadReadsAnsiLinesEndedByAnyLineBreak) {
  QTemporaryDir dir;
  const QString path = dir.filePath("lines.txt");
  // CR LF must count as one break: the two pairs in a row give one empty line, not three. The
  // bytes E9 and 80 are é and € in Windows-1252.
  writeFile(path, "one\r\ntwo\rthree\nfour\xE9\x80\r\n\r\nlast");
  LazyMemo memo;
  voskelin::platform::loadFromFile(memo, path);
  EXPECT_EQ(memo.lines(), (QStringList{"one", "two", "three", QString::fromUtf8("four\u00e9\u20ac"),
                                       "", "last"}));
}

TEST(Memo, AFailedLoadReportsThePathAndKeepsTheLines) {
  LazyMemo memo;
  memo.setLines({"will be loaded from comments.txt"});
  QTemporaryDir dir;
  const QString path = dir.filePath("absent.txt");
  try {
    voskelin::platform::loadFromFile(memo, path);
    // FAIL leaves the test at once, so the checks below run only after a FileError was caught.
    FAIL() << "no error";
  } catch (const FileError& error) {
    EXPECT_EQ(QString::fromUtf8(error.what()),
              "Cannot open file " + QDir::toNativeSeparators(path));
  }
  EXPECT_EQ(memo.lines(), QStringList{"will be loaded from comments.txt"});
}

TEST(Memo, SaveWritesAnsiBytesWithCrLfAfterEachLine) {
  QTemporaryDir dir;
  const QString path = dir.filePath("out.txt");
  writeFile(path, "an older and much longer content that must go entirely");
  LazyMemo memo;
  // € has the byte 80 in the code page; ā has none and must become "?", not the similar letter
  // "a".
  memo.model().write(QString::fromUtf8("1001000 1101001\n\u20ac\u0101\n"));
  EXPECT_TRUE(voskelin::platform::saveTextToFile(memo.model().text().whole(), path, toTheEnd));
  EXPECT_EQ(readFile(path), QByteArray("1001000 1101001\r\n\x80?\r\n"));
}

TEST(Memo, AFailedSaveReportsThePath) {
  QTemporaryDir dir;
  const QString path = dir.filePath("no/such/folder/out.txt");
  LazyMemo memo;
  memo.setLines({"1"});
  try {
    // The result is dropped because the call is expected to throw before it returns one.
    static_cast<void>(
        voskelin::platform::saveTextToFile(memo.model().text().whole(), path, toTheEnd));
    FAIL() << "no error";
  } catch (const FileError& error) {
    EXPECT_EQ(QString::fromUtf8(error.what()),
              "Cannot create file " + QDir::toNativeSeparators(path) + ": there is no such folder");
  }
}

TEST(Memo, KeyUpFiresAtEveryReleaseButNotAtAutoRepeats) {
  LazyMemo memo;
  QSignalSpy keyUp(&memo, &LazyMemo::keyUp);
  QTest::keyClick(&memo, Qt::Key_A);
  QTest::keyClick(&memo, Qt::Key_Left);
  // A release with no press before it counts as well, which makes the third signal.
  QTest::keyRelease(&memo, Qt::Key_Shift);
  // Built by hand to set the auto-repeat flag; this fourth release must add nothing to the count.
  QKeyEvent repeat(QEvent::KeyRelease, Qt::Key_B, Qt::NoModifier, "b", /*autorep=*/true);
  QApplication::sendEvent(&memo, &repeat);
  ASSERT_EQ(keyUp.size(), 3);
  EXPECT_EQ(keyUp[0][0].toInt(), Qt::Key_A);
  EXPECT_EQ(keyUp[1][0].toInt(), Qt::Key_Left);
  EXPECT_EQ(keyUp[2][0].toInt(), Qt::Key_Shift);
}

// A window holding a line edit above a memo of type M.
template <typename M>
struct MemoBelowAnother {
  // The members are initialized before this body runs, so both children already exist when the
  // layout takes them.
  MemoBelowAnother() {
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(other);
    layout->addWidget(memo);
  }
  // Declared first because the two children below take it as their parent. It also owns them and
  // deletes them, so they are held by plain pointers.
  QWidget window;
  QLineEdit* other = new QLineEdit(&window);
  M* memo = new M(&window);
};

TEST(Memo, EnterFiresWhenTheFocusComesFromAnotherControlOnly) {
  MemoBelowAnother<LazyMemo> form;
  QWidget& window = form.window;
  QLineEdit* other = form.other;
  LazyMemo* memo = form.memo;
  QWidget elsewhere;
  QSignalSpy enter(memo, &LazyMemo::enter);

  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  // Gives the focus a known start, so that the next line moves it from another control into the
  // memo.
  other->setFocus(Qt::OtherFocusReason);
  memo->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(enter.size(), 1);

  elsewhere.show();  // the window loses and regains activation
  elsewhere.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  // The memo gets the focus back with its window, but from no other control, so the count stays at
  // 1.
  EXPECT_TRUE(memo->hasFocus());
  EXPECT_EQ(enter.size(), 1);

  for (const Qt::FocusReason reason : {Qt::MenuBarFocusReason, Qt::PopupFocusReason}) {
    // Events sent straight to the memo stand for a menu or popup opening and closing; the
    // application's focus widget stays the memo throughout.
    QFocusEvent away(QEvent::FocusOut, reason);
    QFocusEvent back(QEvent::FocusIn, reason);
    QApplication::sendEvent(memo, &away);
    QApplication::sendEvent(memo, &back);
  }
  EXPECT_EQ(enter.size(), 1);

  other->setFocus(Qt::MouseFocusReason);
  memo->setFocus(Qt::MouseFocusReason);
  EXPECT_EQ(enter.size(), 2);
}

// The selection shows only while the memo has the focus, whoever selected.
TEST(Memo, ShowTheirSelectionOnlyWithTheFocus) {
  MemoBelowAnother<LazyMemo> form;
  QWidget& window = form.window;
  QLineEdit* other = form.other;
  LazyMemo* memo = form.memo;
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  memo->model().write("1001000 1101001");
  // Qt paints a selection in the Active or the Inactive highlight, depending on the window's
  // state, so both colours are looked for.
  const QColor highlight = QApplication::palette().color(QPalette::Active, QPalette::Highlight);
  const QColor unfocused = QApplication::palette().color(QPalette::Inactive, QPalette::Highlight);
  // Counts the pixels of exactly this colour in a picture of the memo. Blended edges of glyphs
  // don't match, so a visible selection is tested against a lower bound, not an exact count.
  const auto highlighted = [&](const QColor& Colour) {
    const QImage image = memo->grab().toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) count += image.pixelColor(x, y) == Colour;
    }
    return count;
  };

  other->setFocus();
  // Selects from code while the line edit has the focus: the selection exists but must be drawn in
  // neither colour until the memo is focused.
  memo->selectAll();
  EXPECT_EQ(highlighted(highlight), 0);
  EXPECT_EQ(highlighted(unfocused), 0);
  memo->setFocus();
  EXPECT_GT(highlighted(highlight), 50);
  other->setFocus();
  EXPECT_EQ(highlighted(unfocused), 0);

  // Starts from the memo's present palette, so the background is the one colour that differs when
  // it is set again.
  QPalette colours = memo->palette();  // a new palette keeps the rule
  colours.setColor(QPalette::Base, Qt::lightGray);
  memo->setPalette(colours);
  EXPECT_EQ(highlighted(unfocused), 0);
}

}  // namespace
