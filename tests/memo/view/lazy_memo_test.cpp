// SPDX-License-Identifier: MIT
// The memo as a text box: editing, the clipboard and the primary selection,
// keys, the mouse, drops, input methods, the wheel and the scroll bar, the
// read-only and Tab-keeping modes, on short texts and on a cloud of a
// million words.
#include "lazy_memo.h"

#include <gtest/gtest.h>

#include "qt_printers.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QTest>
#include <QTextCharFormat>
#include <QTimer>
#include <QWheelEvent>
#include <vector>

#include "context_menu.h"

namespace {

using voskelin::memo::LazyMemo;

constexpr int kMargin = 4;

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
    ASSERT_TRUE(QTest::qWaitForWindowActive(&memo_));
    memo_.setFocus();
  }

  void key(Qt::Key Key, Qt::KeyboardModifiers Modifiers = Qt::NoModifier) {
    QTest::keyClick(&memo_, Key, Modifiers);
  }

  void wheel(int Notches) {
    const QPointF at(20, 20);
    QWheelEvent event(at, memo_.viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120 * Notches),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(memo_.viewport(), &event);
  }

  // What an input method asks the memo.
  QVariant query(Qt::InputMethodQuery Query) {
    QInputMethodQueryEvent event(Query);
    QApplication::sendEvent(&memo_, &event);
    return event.value(Query);
  }

  LazyMemo memo_;
};

TEST_F(LazyMemoTest, TypingReplacesTheSelectionAndARunOfTypingUndoesAtOnce) {
  memo_.model().write("hello world");
  memo_.setCursorPosition(6);
  memo_.setCursorPosition(11, true);
  EXPECT_EQ(memo_.model().selectedText(), "world");
  QTest::keyClicks(&memo_, "Z");
  EXPECT_EQ(memo_.model().toString(), "hello Z");

  key(Qt::Key_End, Qt::ControlModifier);
  QTest::keyClicks(&memo_, "abc");
  EXPECT_EQ(memo_.model().toString(), "hello Zabc");
  memo_.undo();
  EXPECT_EQ(memo_.model().toString(), "hello Z");
  memo_.undo();
  EXPECT_EQ(memo_.model().toString(), "hello world");
  memo_.redo();
  memo_.redo();
  EXPECT_EQ(memo_.model().toString(), "hello Zabc");
  key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(memo_.model().toString(), "hello Z");
}

TEST_F(LazyMemoTest, BackspaceDeleteAndEnterEditAtTheCursor) {
  memo_.model().write("abcd");
  memo_.setCursorPosition(2);
  key(Qt::Key_Backspace);
  key(Qt::Key_Delete);
  EXPECT_EQ(memo_.model().toString(), "ad");
  key(Qt::Key_Return);
  EXPECT_EQ(memo_.lines(), (QStringList{"a", "d"}));
  key(Qt::Key_A, Qt::ControlModifier);
  key(Qt::Key_Delete);
  EXPECT_EQ(memo_.model().toString(), "");
}

TEST_F(LazyMemoTest, CopyCutAndPasteGoThroughTheClipboard) {
  memo_.model().write("one two");
  memo_.setCursorPosition(4);
  memo_.setCursorPosition(7, true);
  key(Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "two");
  key(Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(memo_.model().toString(), "one ");
  QGuiApplication::clipboard()->setText("a\r\nb\rc");
  key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(memo_.lines(), (QStringList{"one a", "b", "c"}));
}

TEST_F(LazyMemoTest, KeysMoveByCharacterWordAndWrappedLine) {
  const QString cloud = cloudOf(100);  // wraps into many lines in 220 pixels
  memo_.model().write(cloud);
  key(Qt::Key_Home, Qt::ControlModifier);
  EXPECT_EQ(memo_.model().cursor(), 0);
  key(Qt::Key_Right, Qt::ControlModifier);
  EXPECT_EQ(memo_.model().cursor(), 7);
  key(Qt::Key_Right, Qt::ShiftModifier);
  EXPECT_EQ(memo_.model().selectedText(), " ");

  key(Qt::Key_Home, Qt::ControlModifier);
  key(Qt::Key_Down);
  const int second = memo_.model().cursor();
  ASSERT_GT(second, 0);
  EXPECT_LT(second, cloud.size());
  EXPECT_EQ(cloud[second - 1], ' ');  // lines break after a space
  key(Qt::Key_End);
  EXPECT_GT(memo_.model().cursor(), second);
  EXPECT_EQ(cloud[memo_.model().cursor()], ' ');  // before the space the line hangs
  key(Qt::Key_Home);
  EXPECT_EQ(memo_.model().cursor(), second);
  key(Qt::Key_Up);
  EXPECT_EQ(memo_.model().cursor(), 0);
  key(Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(memo_.model().cursor(), cloud.size());
}

TEST_F(LazyMemoTest, TheMousePlacesTheCursorDragsASelectionAndPicksAWord) {
  memo_.resize(400, 120);  // one line in any font
  memo_.model().write("1101000 1101001 100001");
  QWidget* view = memo_.viewport();
  const QPointF end(view->width() - 1, kMargin + 2);
  QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(kMargin, kMargin + 2));
  EXPECT_EQ(memo_.model().cursor(), 0);
  QTest::mouseDClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(kMargin + 2, kMargin + 2));
  EXPECT_EQ(memo_.model().selectedText(), "1101000");
  QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, end.toPoint());  // away from it
  EXPECT_FALSE(memo_.model().hasSelection());
  QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, QPoint(kMargin, kMargin + 2));
  QMouseEvent drag(QEvent::MouseMove, end, view->mapToGlobal(end), Qt::NoButton, Qt::LeftButton,
                   Qt::NoModifier);
  QApplication::sendEvent(view, &drag);
  QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, end.toPoint());
  EXPECT_EQ(memo_.model().selectedText(), "1101000 1101001 100001");
}

TEST_F(LazyMemoTest, TheWheelScrollsByWrappedLinesAndStopsAtTheEnds) {
  memo_.model().write(cloudOf(1000));
  wheel(-1);
  EXPECT_EQ(memo_.firstVisibleLine(), QApplication::wheelScrollLines());
  wheel(2);
  EXPECT_EQ(memo_.firstVisibleLine(), 0);
  wheel(-100000);
  const int last = memo_.firstVisibleLine();
  EXPECT_GT(last, 0);
  wheel(-1);
  EXPECT_EQ(memo_.firstVisibleLine(), last);
}

TEST_F(LazyMemoTest, AMillionWordCloudIsEditableAtBothEnds) {
  const QString cloud = cloudOf(1000000);
  memo_.model().write(cloud + "\n");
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
  EXPECT_EQ(QGuiApplication::clipboard()->text().size(), cloud.size() + 1);
}

TEST_F(LazyMemoTest, TheContextMenuOffersTheEditCommands) {
  QGuiApplication::clipboard()->setText("1");  // something to paste
  memo_.model().write("1101000");
  memo_.setCursorPosition(0);
  memo_.setCursorPosition(3, true);
  QStringList enabled;
  // A memo of a tiny font (the cloud memo's) still has a menu of the menus' font.
  QFont tiny = memo_.font();
  tiny.setPixelSize(7);
  memo_.setFont(tiny);
  voskelin::testing::withContextMenu(memo_.viewport(), [&](QMenu* Menu) {
    EXPECT_EQ(Menu->font(), QApplication::font(Menu));
    EXPECT_NE(Menu->font(), tiny);
    for (QAction* action : Menu->actions()) {
      if (!action->isSeparator() && action->isEnabled()) enabled.append(action->text());
    }
  });
  EXPECT_EQ(enabled, (QStringList{"Cu&t", "&Copy", "&Paste", "Delete", "Select All"}));
}

TEST_F(LazyMemoTest, AThirdClickSoonAfterADoubleClickSelectsTheLine) {
  memo_.resize(400, 120);
  memo_.model().write("first line here\nsecond");
  QWidget* view = memo_.viewport();
  const QPoint word(kMargin + 2, kMargin + 2);
  QTest::mouseDClick(view, Qt::LeftButton, Qt::NoModifier, word);
  EXPECT_EQ(memo_.model().selectedText(), "first");
  QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, word);
  EXPECT_EQ(memo_.model().selectedText(), "first line here");
  QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, word);  // a fourth click places
  EXPECT_FALSE(memo_.model().hasSelection());
}

// Text dropped in goes where it is dropped, selected, as one edit; a
// read-only memo refuses it.
TEST_F(LazyMemoTest, DroppedTextGoesInWhereItFallsUnlessTheMemoIsReadOnly) {
  memo_.resize(400, 120);
  memo_.model().write("1101000 1101001");
  QWidget* view = memo_.viewport();
  const QPoint start(kMargin, kMargin + 2);
  const auto drop = [&] {
    QMimeData data;
    data.setText("abc\r\n");
    QDragEnterEvent enter(start, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &enter);
    QDropEvent dropped(start, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &dropped);
    return enter.isAccepted() && dropped.isAccepted();
  };
  EXPECT_TRUE(drop());
  EXPECT_EQ(memo_.model().toString(), "abc\n1101000 1101001");
  EXPECT_EQ(memo_.model().selectedText(), "abc\n");
  memo_.undo();
  EXPECT_EQ(memo_.model().toString(), "1101000 1101001");

  memo_.setReadOnly(true);
  EXPECT_FALSE(drop());
  EXPECT_EQ(memo_.model().toString(), "1101000 1101001");
}

// Composition shows at the cursor without touching the text; the commit is
// typed in and undoes at once; the input method sees where the cursor is.
TEST_F(LazyMemoTest, ComposedTextShowsAtTheCursorUntilItIsCommitted) {
  memo_.resize(400, 120);
  memo_.model().write("caf");
  const QRect before = query(Qt::ImCursorRectangle).toRect();
  const QImage plain = memo_.viewport()->grab().toImage();

  QInputMethodEvent compose("e\u0301", {{QInputMethodEvent::Cursor, 2, 1, QVariant()}});
  QApplication::sendEvent(&memo_, &compose);
  EXPECT_EQ(memo_.preeditText(), "e\u0301");
  EXPECT_EQ(memo_.model().toString(), "caf");
  EXPECT_GT(query(Qt::ImCursorRectangle).toRect().x(), before.x());
  EXPECT_NE(memo_.viewport()->grab().toImage(), plain);

  QInputMethodEvent commit;
  commit.setCommitString("\u00e9");
  QApplication::sendEvent(&memo_, &commit);
  EXPECT_EQ(memo_.preeditText(), "");
  EXPECT_EQ(memo_.model().toString(), "caf\u00e9");
  EXPECT_EQ(query(Qt::ImSurroundingText).toString(), "caf\u00e9");
  EXPECT_EQ(query(Qt::ImCursorPosition).toInt(), 4);
  memo_.undo();
  EXPECT_EQ(memo_.model().toString(), "caf");

  // A cloud is one paragraph of millions: the input method sees a window.
  memo_.model().write(cloudOf(100000));
  EXPECT_LE(query(Qt::ImSurroundingText).toString().size(), 1000);
}

// A press in the selection drags it rather than selecting anew (offscreen,
// the drag itself ends at once, refused, and nothing moves); a press there
// without a move places the cursor at the release.
TEST_F(LazyMemoTest, APressInTheSelectionDragsItOrPlacesTheCursor) {
  memo_.resize(400, 120);
  memo_.model().write("1101000 1101001");
  memo_.select(0, 7);
  QWidget* view = memo_.viewport();
  const QPoint inside(kMargin + 2, kMargin + 2);
  const QPoint far(view->width() - 1, kMargin + 2);
  QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, inside);
  QMouseEvent move(QEvent::MouseMove, far, view->mapToGlobal(far), Qt::NoButton, Qt::LeftButton,
                   Qt::NoModifier);
  QApplication::sendEvent(view, &move);
  QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, far);
  EXPECT_EQ(memo_.model().selectedText(), "1101000");
  EXPECT_EQ(memo_.model().toString(), "1101000 1101001");

  QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, inside);
  EXPECT_FALSE(memo_.model().hasSelection());
  EXPECT_EQ(memo_.model().cursor(), memo_.offsetAt(inside));
}

TEST_F(LazyMemoTest, AReadOnlyMemoSelectsAndCopiesButTakesNoEdit) {
  memo_.model().write("1101000");
  memo_.setReadOnly(true);
  key(Qt::Key_A);
  key(Qt::Key_Backspace);
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
  QApplication::sendEvent(&memo_, &enter);
  EXPECT_FALSE(enter.isAccepted());  // for the dialog's default button
  QGuiApplication::clipboard()->setText("1");
  key(Qt::Key_V, Qt::ControlModifier);
  QInputMethodEvent commit;
  commit.setCommitString("x");
  QApplication::sendEvent(&memo_, &commit);
  EXPECT_EQ(memo_.model().toString(), "1101000");
  key(Qt::Key_Left, Qt::ShiftModifier);
  key(Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "0");
  EXPECT_FALSE(query(Qt::ImEnabled).toBool());
}

TEST_F(LazyMemoTest, TabTypesATabOnlyWhereTheMemoKeepsIt) {
  QWidget window;
  LazyMemo* first = new LazyMemo(&window);
  LazyMemo* second = new LazyMemo(&window);
  first->move(0, 0);
  second->move(0, 200);
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  first->setFocus();
  QTest::keyClick(first, Qt::Key_Tab);
  EXPECT_TRUE(second->hasFocus());
  EXPECT_EQ(first->model().toString(), "");
  first->setTabChangesFocus(false);
  first->setFocus();
  QTest::keyClick(first, Qt::Key_Tab);
  EXPECT_TRUE(first->hasFocus());
  EXPECT_EQ(first->model().toString(), "\t");
}

TEST_F(LazyMemoTest, TheScrollBarFollowsTheLinesAndScrollsThem) {
  memo_.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memo_.model().write(cloudOf(500));
  QScrollBar* bar = memo_.verticalScrollBar();
  EXPECT_GT(bar->maximum(), 10);
  EXPECT_EQ(bar->value(), 0);
  bar->setValue(5);
  EXPECT_EQ(memo_.firstVisibleLine(), 5);
  key(Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(bar->value(), bar->maximum());
  EXPECT_EQ(memo_.firstVisibleLine(), bar->maximum());
}

// Platforms with a primary selection (X11) get what is selected; a middle
// click pastes it where it clicks. The offscreen platform has none: CTest
// runs these tests again on X11 under Xvfb (memo.primary_selection_on_x11).
TEST_F(LazyMemoTest, SelectingOffersThePrimarySelectionAndAMiddleClickPastesIt) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard->supportsSelection()) GTEST_SKIP() << "no primary selection on this platform";
  memo_.resize(400, 120);
  memo_.model().write("1101000 1101001");
  QWidget* view = memo_.viewport();
  QTest::mouseDClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(kMargin + 2, kMargin + 2));
  EXPECT_EQ(clipboard->text(QClipboard::Selection), "1101000");
  key(Qt::Key_End);
  key(Qt::Key_Left, Qt::ShiftModifier);
  EXPECT_EQ(clipboard->text(QClipboard::Selection), "1");
  clipboard->setText("0 ", QClipboard::Selection);
  QTest::mouseClick(view, Qt::MiddleButton, Qt::NoModifier, QPoint(kMargin, kMargin + 2));
  EXPECT_EQ(memo_.model().toString(), "0 1101000 1101001");
}

}  // namespace

namespace {

// The typing faults, each through the events a user's keyboard sends.
TEST_F(LazyMemoTest, TypesAltGrTextAndFormatCharactersButNotCtrlCommands) {
  const auto press = [&](Qt::Key Key, Qt::KeyboardModifiers Modifiers, const QString& Text) {
    QKeyEvent event(QEvent::KeyPress, Key, Modifiers, Text);
    QApplication::sendEvent(&memo_, &event);
  };
  const Qt::KeyboardModifiers altGr = Qt::ControlModifier | Qt::AltModifier;  // as on Windows
  press(Qt::Key_Q, altGr, "@");
  press(Qt::Key_E, altGr, QString(QChar(0x20AC)));
  press(Qt::Key_unknown, Qt::NoModifier, QString(QChar(0x00AD)));  // Alt+0173, a soft hyphen
  press(Qt::Key_unknown, Qt::ControlModifier | Qt::ShiftModifier, QString(QChar(0x200C)));
  press(Qt::Key_B, Qt::ControlModifier, "b");  // a command, not text
  press(Qt::Key_B, Qt::ControlModifier | Qt::ShiftModifier, "B");
  EXPECT_EQ(memo_.model().toString(), QString("@") + QChar(0x20AC) + QChar(0x00AD) + QChar(0x200C));
}

// End, Down, then a click at column 1 of the next line: the next Down keeps
// column 1, not the column that End left.
TEST_F(LazyMemoTest, AClickForgetsTheColumnThatUpAndDownKeep) {
  memo_.resize(400, 120);
  memo_.model().write("abcdefgh\nabcdefgh\nabcdefgh");
  key(Qt::Key_Home, Qt::ControlModifier);
  key(Qt::Key_End);
  key(Qt::Key_Down);
  EXPECT_EQ(memo_.model().cursor(), 17);
  const QRect second = memo_.characterRect(10);  // column 1 of line 2
  QTest::mouseClick(memo_.viewport(), Qt::LeftButton, Qt::NoModifier,
                    QPoint(second.left() + 1, second.center().y()));
  ASSERT_EQ(memo_.model().cursor(), 10);
  key(Qt::Key_Down);
  EXPECT_EQ(memo_.model().cursor(), 19);
}

// Undo and redo with nothing to take change nothing, not even the column
// that Up and Down keep, as in Qt's editors; Backspace at the start forgets
// it, as there.
TEST_F(LazyMemoTest, UndoOrRedoWithNothingToTakeKeepsTheColumn) {
  memo_.resize(400, 120);
  std::vector<QKeyCombination> idle;
  for (const auto standard : {QKeySequence::Undo, QKeySequence::Redo}) {
    for (const QKeySequence& bound : QKeySequence::keyBindings(standard)) idle.push_back(bound[0]);
  }
  ASSERT_FALSE(idle.empty());
  for (const QKeyCombination pressed : idle) {
    SCOPED_TRACE(QKeySequence(pressed).toString().toStdString());
    memo_.model().write("abcdefgh\n\nabcdefgh");
    key(Qt::Key_Home, Qt::ControlModifier);
    key(Qt::Key_End);
    key(Qt::Key_Down);
    ASSERT_EQ(memo_.model().cursor(), 9);
    key(pressed.key(), pressed.keyboardModifiers());
    key(Qt::Key_Down);
    EXPECT_EQ(memo_.model().cursor(), 18);
  }
  memo_.model().write("\nabcdefgh");
  key(Qt::Key_End);
  key(Qt::Key_Up);
  key(Qt::Key_Backspace);
  key(Qt::Key_Down);
  EXPECT_EQ(memo_.model().cursor(), 1);
}

// An input method that replaces text before the cursor leaves the cursor
// where it was, shifted by the change, so the next key lands right.
TEST_F(LazyMemoTest, ACommitAwayFromTheCursorLeavesTheCursorInPlace) {
  QTest::keyClicks(&memo_, "{vh");
  QInputMethodEvent commit;
  commit.setCommitString("", -3, 1);
  QApplication::sendEvent(&memo_, &commit);
  EXPECT_EQ(memo_.model().toString(), "vh");
  EXPECT_EQ(memo_.model().cursor(), 2);
  QTest::keyClicks(&memo_, "x");
  EXPECT_EQ(memo_.model().toString(), "vhx");
}

// A word longer than the memo is wide wraps inside itself; End then goes
// after the line's last character, and typing goes there.
TEST_F(LazyMemoTest, EndOnALineWrappedInsideAWordGoesAfterItsLastCharacter) {
  const QString word(400, QLatin1Char('1'));
  memo_.model().write(word);
  key(Qt::Key_Home, Qt::ControlModifier);
  key(Qt::Key_Down);
  const int second = memo_.model().cursor();  // where the second display line starts
  ASSERT_GT(second, 0);
  key(Qt::Key_Home, Qt::ControlModifier);
  key(Qt::Key_End);
  EXPECT_EQ(memo_.model().cursor(), second);
  QTest::keyClicks(&memo_, "0");
  EXPECT_EQ(memo_.model().toString().indexOf('0'), second);
}

}  // namespace
