// SPDX-License-Identifier: MIT
// The memo keeps the same line list, files and events in both its roles in
// the main window: the text memo, where Tab leaves, and the binary memo with
// its small font.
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

// The memo set up as the window design sets up memText and memBinary.
struct TextMemo : voskelin::memo::LazyMemo {
  explicit TextMemo(QWidget* Parent = nullptr) : LazyMemo(Parent) { setTabChangesFocus(true); }
};
struct BinaryMemo : voskelin::memo::LazyMemo {
  explicit BinaryMemo(QWidget* Parent = nullptr) : LazyMemo(Parent) {
    QFont small(QStringLiteral("Small Fonts"));
    small.setPixelSize(9);
    small.setKerning(false);
    setFont(small);
  }
};

template <typename MemoType>
class Memos : public ::testing::Test {};
using MemoTypes = ::testing::Types<TextMemo, BinaryMemo>;
TYPED_TEST_SUITE(Memos, MemoTypes);

void writeFile(const QString& Path, const QByteArray& Bytes) {
  QFile file(Path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(Bytes);
}

TYPED_TEST(Memos, AreTheParagraphsWithoutAnEmptyOneAfterAFinalBreak) {
  struct Case {
    QString text;
    QStringList lines;
  };
  const Case cases[] = {
      {"", {}},
      {"abc", {"abc"}},
      {"abc\n", {"abc"}},
      {"abc\n\n", {"abc", ""}},
      {"a\nb", {"a", "b"}},
      {"\n", {""}},
  };
  for (const Case& c : cases) {
    TypeParam memo;
    memo.setPlainText(c.text);
    EXPECT_EQ(memo.lines(), c.lines) << c.text.toStdString();
    EXPECT_EQ(memo.lineCount(), c.lines.size()) << c.text.toStdString();
  }
}

TYPED_TEST(Memos, AddEndsTheLineItAddsAndClearEmpties) {
  struct Case {
    QString before;
    QString added;
    QString after;
  };
  const Case cases[] = {
      {"", "cloud", "cloud\n"},
      {"a\n", "b", "a\nb\n"},
      // An open last line is closed first, and the added line ends too.
      {"a", "b", "a\nb\n"},
      {" ", "", " \n\n"},
  };
  for (const Case& c : cases) {
    TypeParam memo;
    memo.setPlainText(c.before);
    memo.addLine(c.added);
    EXPECT_EQ(memo.toPlainText(), c.after) << c.before.toStdString();
  }
  TypeParam memo;
  memo.setLines({"one", "two"});
  EXPECT_EQ(memo.text(), "one\ntwo\n");
  EXPECT_EQ(memo.line(1), "two");
  memo.clearLines();
  EXPECT_EQ(memo.lineCount(), 0);
  EXPECT_EQ(memo.toPlainText(), "");
}

TYPED_TEST(Memos, TypingCanBeUndoneButWritingTheLinesClearsUndo) {
  TypeParam memo;
  QTest::keyClicks(&memo, "ab");
  EXPECT_TRUE(memo.isUndoAvailable());
  memo.addLine("cloud");
  EXPECT_FALSE(memo.isUndoAvailable());
  EXPECT_EQ(memo.lines(), (QStringList{"ab", "cloud"}));
}

TYPED_TEST(Memos, KeepEveryCharacterOfTheCodePage) {
  std::string all;
  for (int b = 0; b < 256; ++b) {
    if (b != '\n' && b != '\r') all.push_back(static_cast<char>(b));
  }
  TypeParam memo;
  memo.addLine(voskelin::platform::fromAnsi(all));
  EXPECT_EQ(voskelin::platform::ansiLinesOf(memo), voskelin::Lines{all});
}

TYPED_TEST(Memos, LoadReadsAnsiLinesEndedByAnyLineBreak) {
  QTemporaryDir dir;
  const QString path = dir.filePath("lines.txt");
  writeFile(path, "one\r\ntwo\rthree\nfour\xE9\x80\r\n\r\nlast");
  TypeParam memo;
  voskelin::platform::loadFromFile(memo, path);
  EXPECT_EQ(memo.lines(), (QStringList{"one", "two", "three", QString::fromUtf8("four\u00e9\u20ac"),
                                       "", "last"}));
}

TYPED_TEST(Memos, AFailedLoadReportsThePathAndKeepsTheLines) {
  TypeParam memo;
  memo.setLines({"will be loaded from comments.txt"});
  QTemporaryDir dir;
  const QString path = dir.filePath("absent.txt");
  try {
    voskelin::platform::loadFromFile(memo, path);
    FAIL() << "no error";
  } catch (const FileError& error) {
    EXPECT_EQ(QString::fromUtf8(error.what()),
              "Cannot open file " + QDir::toNativeSeparators(path));
  }
  EXPECT_EQ(memo.lines(), QStringList{"will be loaded from comments.txt"});
}

TYPED_TEST(Memos, SaveWritesAnsiBytesWithCrLfAfterEachLine) {
  QTemporaryDir dir;
  const QString path = dir.filePath("out.txt");
  writeFile(path, "an older and much longer content that must go entirely");
  TypeParam memo;
  memo.setPlainText(QString::fromUtf8("1001000 1101001\n\u20ac\u0101\n"));
  voskelin::platform::saveToFile(memo, path);
  EXPECT_EQ(readFile(path), QByteArray("1001000 1101001\r\n\x80?\r\n"));
}

TYPED_TEST(Memos, AFailedSaveReportsThePath) {
  QTemporaryDir dir;
  const QString path = dir.filePath("no/such/folder/out.txt");
  TypeParam memo;
  memo.setLines({"1"});
  try {
    voskelin::platform::saveToFile(memo, path);
    FAIL() << "no error";
  } catch (const FileError& error) {
    EXPECT_EQ(QString::fromUtf8(error.what()),
              "Cannot create file " + QDir::toNativeSeparators(path) + ": there is no such folder");
  }
}

TYPED_TEST(Memos, KeyUpFiresAtEveryReleaseButNotAtAutoRepeats) {
  TypeParam memo;
  QSignalSpy keyUp(&memo, &TypeParam::keyUp);
  QTest::keyClick(&memo, Qt::Key_A);
  QTest::keyClick(&memo, Qt::Key_Left);
  QTest::keyRelease(&memo, Qt::Key_Shift);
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
  MemoBelowAnother() {
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(other);
    layout->addWidget(memo);
  }
  QWidget window;
  QLineEdit* other = new QLineEdit(&window);
  M* memo = new M(&window);
};

TYPED_TEST(Memos, EnterFiresWhenTheFocusComesFromAnotherControlOnly) {
  MemoBelowAnother<TypeParam> form;
  QWidget& window = form.window;
  QLineEdit* other = form.other;
  TypeParam* memo = form.memo;
  QWidget elsewhere;
  QSignalSpy enter(memo, &TypeParam::enter);

  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  other->setFocus(Qt::OtherFocusReason);
  memo->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(enter.size(), 1);

  elsewhere.show();  // the window loses and regains activation
  elsewhere.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  EXPECT_TRUE(memo->hasFocus());
  EXPECT_EQ(enter.size(), 1);

  for (const Qt::FocusReason reason : {Qt::MenuBarFocusReason, Qt::PopupFocusReason}) {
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
TYPED_TEST(Memos, ShowTheirSelectionOnlyWithTheFocus) {
  MemoBelowAnother<TypeParam> form;
  QWidget& window = form.window;
  QLineEdit* other = form.other;
  TypeParam* memo = form.memo;
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  memo->setPlainText("1001000 1101001");
  const QColor highlight = QApplication::palette().color(QPalette::Active, QPalette::Highlight);
  const QColor unfocused = QApplication::palette().color(QPalette::Inactive, QPalette::Highlight);
  const auto highlighted = [&](const QColor& Colour) {
    const QImage image = memo->grab().toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) count += image.pixelColor(x, y) == Colour;
    }
    return count;
  };

  other->setFocus();
  memo->selectAll();
  EXPECT_EQ(highlighted(highlight), 0);
  EXPECT_EQ(highlighted(unfocused), 0);
  memo->setFocus();
  EXPECT_GT(highlighted(highlight), 50);
  other->setFocus();
  EXPECT_EQ(highlighted(unfocused), 0);

  QPalette colours = memo->palette();  // a new palette keeps the rule
  colours.setColor(QPalette::Base, Qt::lightGray);
  memo->setPalette(colours);
  EXPECT_EQ(highlighted(unfocused), 0);
}

}  // namespace
