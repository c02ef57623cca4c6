// SPDX-License-Identifier: MIT
// The binary memo as a text box: editing, the clipboard, keys, the mouse and
// the wheel, on short texts and on a cloud of a million words.
#include "lazy_memo.h"

#include <gtest/gtest.h>

#include "qt_printers.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

namespace {

using voskelin::platform::LazyMemo;

// Drives the memo with Qt key, mouse, wheel and menu events and checks the text, selection, cursor
// and top line that result. The fixture shows, activates and focuses the window before a test body
// runs, and its helpers deliver events at once, so a test can check right after them. Its narrow
// window makes long texts wrap, which the tests of movement and scrolling rely on. The clipboard
// is shared by the whole application, so a test that pastes fills it first.
constexpr int kMargin = 4;

// Single spaces join the words and none follows the last, so n words give 8n - 1 characters: 100
// words make 799.
QString cloudOf(int Words) {
  QString cloud;
  for (int i = 0; i < Words; ++i) cloud += (i ? " " : "") + QString("1101000");
  return cloud;
}

class LazyMemoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    memo_.resize(220, 120);
    memo_.show();
    memo_.activateWindow();
    // The window system may activate the window late, and keys need it active. A failed ASSERT
    // here keeps the test body from running.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&memo_));
    memo_.setFocus();
  }

  void key(Qt::Key Key, Qt::KeyboardModifiers Modifiers = Qt::NoModifier) {
    QTest::keyClick(&memo_, Key, Modifiers);
  }

  // A notch is 120 units of angle delta. Positive notches go towards the start of the text,
  // negative ones towards its end.
  void wheel(int Notches) {
    const QPointF at(20, 20);
    QWheelEvent event(at, memo_.viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120 * Notches),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(memo_.viewport(), &event);
  }

  LazyMemo memo_;
};

TEST_F(LazyMemoTest, TypingReplacesTheSelectionAndARunOfTypingUndoesAtOnce) {
  memo_.setPlainText("hello world");
  memo_.setCursorPosition(6);
  // The second argument keeps the anchor at 6, so the selection runs from there to 11.
  memo_.setCursorPosition(11, true);
  EXPECT_EQ(memo_.selectedText(), "world");
  QTest::keyClicks(&memo_, "Z");
  EXPECT_EQ(memo_.toPlainText(), "hello Z");

  // The cursor is at the end already, yet "abc" must become an undo step of its own: the first
  // undo takes the three letters together and leaves the Z, the second brings back the word that
  // the Z replaced.
  key(Qt::Key_End, Qt::ControlModifier);
  QTest::keyClicks(&memo_, "abc");
  EXPECT_EQ(memo_.toPlainText(), "hello Zabc");
  memo_.undo();
  EXPECT_EQ(memo_.toPlainText(), "hello Z");
  memo_.undo();
  EXPECT_EQ(memo_.toPlainText(), "hello world");
  memo_.redo();
  memo_.redo();
  EXPECT_EQ(memo_.toPlainText(), "hello Zabc");
  key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(memo_.toPlainText(), "hello Z");
}

TEST_F(LazyMemoTest, BackspaceDeleteAndEnterEditAtTheCursor) {
  memo_.setPlainText("abcd");
  memo_.setCursorPosition(2);
  // From position 2, Backspace takes the b and Delete the c, which leaves the cursor between a and
  // d for the Return.
  key(Qt::Key_Backspace);
  key(Qt::Key_Delete);
  EXPECT_EQ(memo_.toPlainText(), "ad");
  key(Qt::Key_Return);
  EXPECT_EQ(memo_.lines(), (QStringList{"a", "d"}));
  key(Qt::Key_A, Qt::ControlModifier);
  key(Qt::Key_Delete);
  EXPECT_EQ(memo_.toPlainText(), "");
}

TEST_F(LazyMemoTest, CopyCutAndPasteGoThroughTheClipboard) {
  memo_.setPlainText("one two");
  memo_.setCursorPosition(4);
  memo_.setCursorPosition(7, true);
  key(Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "two");
  key(Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(memo_.toPlainText(), "one ");
  // A CR LF pair and a lone CR each count as one break, so this text makes three lines, the first
  // joined to the "one " before the cursor.
  QGuiApplication::clipboard()->setText("a\r\nb\rc");
  key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(memo_.lines(), (QStringList{"one a", "b", "c"}));
}

TEST_F(LazyMemoTest, KeysMoveByCharacterWordAndWrappedLine) {
  const QString cloud = cloudOf(100);  // wraps into many lines in 220 pixels
  memo_.setPlainText(cloud);
  key(Qt::Key_Home, Qt::ControlModifier);
  EXPECT_EQ(memo_.cursorPosition(), 0);
  // Stops at the end of the word, 7, and not at the start of the next, 8, so the Shift+Right below
  // selects the space.
  key(Qt::Key_Right, Qt::ControlModifier);
  EXPECT_EQ(memo_.cursorPosition(), 7);
  key(Qt::Key_Right, Qt::ShiftModifier);
  EXPECT_EQ(memo_.selectedText(), " ");

  key(Qt::Key_Home, Qt::ControlModifier);
  key(Qt::Key_Down);
  // Where the line wraps depends on the font, so the position is kept and judged by the characters
  // around it.
  const int second = memo_.cursorPosition();
  ASSERT_GT(second, 0);
  EXPECT_LT(second, cloud.size());
  EXPECT_EQ(cloud[second - 1], ' ');  // lines break after a space
  // The position after the hanging space already belongs to the next line, so End has to stop one
  // short of it for Home to return to the same line's start.
  key(Qt::Key_End);
  EXPECT_GT(memo_.cursorPosition(), second);
  EXPECT_EQ(cloud[memo_.cursorPosition()], ' ');  // before the space the line hangs
  key(Qt::Key_Home);
  EXPECT_EQ(memo_.cursorPosition(), second);
  key(Qt::Key_Up);
  EXPECT_EQ(memo_.cursorPosition(), 0);
  key(Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(memo_.cursorPosition(), cloud.size());
}

TEST_F(LazyMemoTest, TheMousePlacesTheCursorDragsASelectionAndPicksAWord) {
  memo_.resize(400, 120);  // one line in any font
  memo_.setPlainText("1101000 1101001 100001");
  QWidget* view = memo_.viewport();
  // At the right edge of the view, so that a drag to it takes in the last character.
  const QPointF end(view->width() - 1, kMargin + 2);
  QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(kMargin, kMargin + 2));
  EXPECT_EQ(memo_.cursorPosition(), 0);
  QTest::mouseDClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(kMargin + 2, kMargin + 2));
  EXPECT_EQ(memo_.selectedText(), "1101000");
  QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, QPoint(kMargin, kMargin + 2));
  // A move has no button of its own: the left button, held since the press, goes in the set of
  // buttons that are down.
  QMouseEvent drag(QEvent::MouseMove, end, view->mapToGlobal(end), Qt::NoButton, Qt::LeftButton,
                   Qt::NoModifier);
  QApplication::sendEvent(view, &drag);
  QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, end.toPoint());
  EXPECT_EQ(memo_.selectedText(), "1101000 1101001 100001");
}

TEST_F(LazyMemoTest, TheWheelScrollsByWrappedLinesAndStopsAtTheEnds) {
  memo_.setPlainText(cloudOf(1000));
  // The lines for one notch are a system setting, so the expected value is read from Qt.
  wheel(-1);
  EXPECT_EQ(memo_.firstVisibleLine(), QApplication::wheelScrollLines());
  wheel(2);
  EXPECT_EQ(memo_.firstVisibleLine(), 0);
  // The last top line depends on the font, so it is recorded here, and one more notch must not
  // change it.
  wheel(-100000);
  const int last = memo_.firstVisibleLine();
  EXPECT_GT(last, 0);
  wheel(-1);
  EXPECT_EQ(memo_.firstVisibleLine(), last);
}

TEST_F(LazyMemoTest, AMillionWordCloudIsEditableAtBothEnds) {
  const QString cloud = cloudOf(1000000);
  // The added line ends with a break, so the 7,999,999 characters are followed by an empty second
  // line, where the 1 is typed.
  memo_.addLine(cloud);
  // Paints at once, without waiting for the event loop, so the edits meet a text that has been
  // shown.
  memo_.repaint();
  key(Qt::Key_End, Qt::ControlModifier);
  QTest::keyClicks(&memo_, "1");
  key(Qt::Key_Home, Qt::ControlModifier);
  key(Qt::Key_Delete);
  const QStringList lines = memo_.lines();
  ASSERT_EQ(lines.size(), 2);
  EXPECT_EQ(lines[0], cloud.mid(1));
  EXPECT_EQ(lines[1], "1");
  memo_.selectAll();
  memo_.copy();
  // One character deleted, a break and a 1 added: one more than the cloud.
  EXPECT_EQ(QGuiApplication::clipboard()->text().size(), cloud.size() + 1);
}

TEST_F(LazyMemoTest, TheContextMenuOffersTheEditCommands) {
  QGuiApplication::clipboard()->setText("1");  // something to paste
  memo_.setPlainText("1101000");
  memo_.setCursorPosition(0);
  memo_.setCursorPosition(3, true);
  QStringList enabled;
  // Reads and closes the menu once it is up, however long that takes.
  QTimer poll;
  poll.setInterval(10);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return;
    poll.stop();
    for (QAction* action : menu->actions()) {
      // Greyed commands are left out, so the list holds what can be used with a selection and text
      // on the clipboard.
      if (!action->isSeparator() && action->isEnabled()) enabled.append(action->text());
    }
    menu->close();
  });
  // Must start before the event is sent: the send returns only when the menu has closed, and the
  // timer fires while the menu is up.
  poll.start();
  QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 10),
                          memo_.viewport()->mapToGlobal(QPoint(10, 10)));
  QApplication::sendEvent(memo_.viewport(), &event);
  EXPECT_EQ(enabled, (QStringList{"Cu&t", "&Copy", "&Paste", "Delete", "Select All"}));
}

}  // namespace
