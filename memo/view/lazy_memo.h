// SPDX-License-Identifier: MIT
// The memo of the windows: a plain text box for texts of millions of
// characters on one line.
//
// Qt's text boxes lay out a whole paragraph whenever it changes, and a cloud is
// one paragraph, as is the text that Binary to Text writes back: at a million
// characters that alone takes seconds. This memo keeps the text as one string,
// wraps it at spaces with the font's character widths, and lays out only as
// far as it shows: the visual lines up to the bottom of the view. It offers
// what users expect of a text box: typing, input-method composition, paste,
// selection with keys and mouse (a double click takes a word, a triple click
// a line), the X11 primary selection, dragging text out and dropping text in,
// copy, cut, undo and redo, a context menu, scrolling with the wheel, the
// keyboard and the scroll bar, and keyboard navigation.
//
// The text and every operation on it are the model's (model()); the widget
// adds what needs a widget: where things are on screen, the caret shown,
// the focus, the clipboard and drag and drop (memo_transfer.h). enter()
// fires when the memo receives the focus from another control, not when it
// gets the focus back from another window, a popup or the menu bar; keyUp()
// at the release of any key, modifier and navigation keys included, but not
// at auto-repeats. As in the memos users know, the selection shows only
// while the memo has the focus.
//
// The memo is split by what each part owns. MemoModel holds the text, the
// cursor, the selection and undo; MemoGeometry lays the text out and paints
// it; the key tables (key_bindings.h) say which key asks for what, and
// key_commands.h what it does; Preedit (input_method.h) holds what an input
// method is composing; MouseGesture tells a click from a drag and a triple
// click; MemoTransfer moves text through the clipboard and drag and drop.
// This class is the widget over them: it turns events into the
// model's commands, scrolls, blinks, and tells screen readers and input
// methods of each change. Whoever follows the text (the window's live
// conversion) listens to the model itself (model()). Another control may put
// a band behind part of the text (setBand()), and the memo may mark
// characters with a red wave (setMarkedCharacters()); files dropped on a
// memo that accepts them go out as filesDropped().
#pragma once

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>

#include "context_menu_entries.h"
#include "focus_entry.h"
#include "input_method.h"
#include "key_bindings.h"
#include "line_breaks.h"
#include "memo_geometry.h"
#include "memo_model.h"
#include "memo_transfer.h"
#include "mouse_gesture.h"

class QMenu;

namespace voskelin::memo {

class LazyMemo : public QAbstractScrollArea, private MemoModel::Listener {
  Q_OBJECT
  // The line list, as the window's design sets it (line_breaks.h).
  Q_PROPERTY(QStringList lines READ lines WRITE setLines)
  // A read-only memo shows, selects and copies, but takes no edit.
  Q_PROPERTY(bool readOnly READ isReadOnly WRITE setReadOnly)
  // Whether Tab leaves the memo (as it does unless told) or types a tab.
  Q_PROPERTY(bool tabChangesFocus READ tabChangesFocus WRITE setTabChangesFocus)

 public:
  // The most characters a copy, a cut or a drag puts on the clipboard, and
  // the primary selection offers (memo_transfer.h).
  static constexpr qsizetype kLargestCopy = MemoTransfer::kLargestCopy;
  static constexpr qsizetype kLargestOffered = MemoTransfer::kLargestOffered;

  explicit LazyMemo(QWidget* Parent = nullptr);
  ~LazyMemo() override;

  // The text, cursor and undo, for those who follow, read or write the memo.
  [[nodiscard]] MemoModel& model() { return model_; }
  [[nodiscard]] const MemoModel& model() const { return model_; }
  // The text as its list of lines, the property the window's design sets;
  // setting it is the program's write().
  [[nodiscard]] QStringList lines() const { return linesOf(model_.toString()); }
  void setLines(const QStringList& Lines) { model_.write(textOf(Lines)); }

  [[nodiscard]] bool isReadOnly() const { return model_.isReadOnly(); }
  void setReadOnly(bool ReadOnly);
  // Whether a drop of files emits filesDropped() instead of inserting their
  // names; off unless told, and never in a read-only memo.
  void setAcceptsFileDrops(bool Accepts) { transfer_.setAcceptsFileDrops(Accepts); }
  [[nodiscard]] bool tabChangesFocus() const { return tabChangesFocus_; }
  void setTabChangesFocus(bool Changes) { tabChangesFocus_ = Changes; }
  // The text being composed with an input method, shown at the cursor.
  [[nodiscard]] QString preeditText() const { return preedit_.text(); }
  // Moves the cursor to Position (with KeepAnchor the selection follows), or
  // selects from Anchor to Position, where the cursor goes; either scrolls
  // to show the cursor.
  void setCursorPosition(qsizetype Position, bool KeepAnchor = false);
  void select(qsizetype Anchor, qsizetype Position);

  // Where things are on screen, in the viewport's coordinates: the box of
  // the character at Offset (empty where it is not shown), and the offset
  // nearest to Point.
  [[nodiscard]] QRect characterRect(qsizetype Offset) const {
    return laidOut().characterRect(Offset);
  }
  [[nodiscard]] qsizetype offsetAt(const QPoint& Point) const { return laidOut().offsetAt(Point); }
  // The display line that holds Offset: its first offset and the first of
  // the next line.
  [[nodiscard]] std::pair<qsizetype, qsizetype> displayLineAround(qsizetype Offset) const {
    return laidOut().displayLineAround(Offset);
  }

  // A band behind [From, To) that links this memo to another control: not the
  // selection, which stays as it is. From == To shows none.
  void setBand(qsizetype From, qsizetype To);
  [[nodiscard]] std::pair<qsizetype, qsizetype> band() const { return band_; }
  // Scrolls as little as shows Offset, without touching the focus or the caret.
  void scrollToShow(qsizetype Offset);
  // The characters the memo underlines with a red wave, as spelling checkers
  // mark words; none unless told.
  using CharacterTest = std::function<bool(char16_t)>;
  void setMarkedCharacters(CharacterTest Marked);
  [[nodiscard]] bool isMarked(qsizetype Offset) const;

  // The first line shown, counted in lines as wrapped on screen from the
  // top (estimated in a long text).
  [[nodiscard]] qsizetype firstVisibleLine() const { return laidOut().topIndex(); }

  [[nodiscard]] QSize sizeHint() const override;

 public Q_SLOTS:
  void selectAll();
  void copy();
  void cut();
  void paste();
  void undo();
  void redo();

 Q_SIGNALS:
  void enter();
  void keyUp(int Key, Qt::KeyboardModifiers Modifiers);
  // Local files dropped on the memo, in the order dragged.
  void filesDropped(const QStringList& Paths);
  // The user's copy or cut put the selection on the clipboard (a cut has
  // taken it out of the text too).
  void copiedToClipboard();
  // A copy, a cut or a drag of a selection of Characters, more than
  // kLargestCopy, put nothing on the clipboard and changed nothing.
  void copyRefused(qsizetype Characters);

 protected:
  bool event(QEvent* Event) override;
  void paintEvent(QPaintEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;
  void changeEvent(QEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;
  void keyReleaseEvent(QKeyEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void mouseDoubleClickEvent(QMouseEvent* Event) override;
  void wheelEvent(QWheelEvent* Event) override;
  void focusInEvent(QFocusEvent* Event) override;
  void focusOutEvent(QFocusEvent* Event) override;
  void contextMenuEvent(QContextMenuEvent* Event) override;
  void dragEnterEvent(QDragEnterEvent* Event) override;
  void dragMoveEvent(QDragMoveEvent* Event) override;
  void dragLeaveEvent(QDragLeaveEvent* Event) override;
  void dropEvent(QDropEvent* Event) override;
  void inputMethodEvent(QInputMethodEvent* Event) override;
  [[nodiscard]] QVariant inputMethodQuery(Qt::InputMethodQuery Query) const override;
  void timerEvent(QTimerEvent* Event) override;
  void scrollContentsBy(int, int) override {}  // scrollToIndex() and scrollBy() repaint

 private:
  // Following the model.
  void textChanged(const TextChange& Change) override;
  void caretMoved(qsizetype OldCursor, qsizetype OldAnchor) override;
  // Tells a screen reader of a move of the caret or the selection.
  void tellCaret(qsizetype OldCursor, qsizetype OldAnchor);
  // Tells of the moves held back while the memo was being entered.
  void tellHeldCaret();
  // Tells a screen reader of a change of the text.
  void tellText(const TextChange& Change);
  // Shows the cursor after a move: scrolls to it and restarts its blinking.
  void showCaret();
  friend class MemoTransfer;  // which shows the caret after a drop

  // The geometry at the viewport's present size.
  [[nodiscard]] MemoGeometry& laidOut() const;

  // Keys.
  void runCommand(keys::Command What);
  // Runs a key that moves or edits; false for any other key.
  bool runKey(const QKeyEvent* Event);
  // Scrolls to line Top (as the scroll bar counts), or by Lines lines.
  void scrollToIndex(qsizetype Top);
  void scrollBy(qsizetype Lines);
  void ensureCursorVisible();
  // Keeps the vertical scroll bar, where shown, on the lines and the view.
  void syncScrollBar();
  void restartBlink();
  QMenu* createContextMenu();

  MemoModel model_;
  Preedit preedit_;
  mutable MemoGeometry geometry_;

  QBasicTimer blink_;
  bool cursorShown_ = true;
  FocusEntry entry_;
  // While the memo is being entered, moves of the caret are held back (the
  // caret and anchor before the first of them) to be told after the focus.
  bool entering_ = false;
  std::optional<std::pair<qsizetype, qsizetype>> heldCaret_;
  bool tabChangesFocus_ = true;
  std::pair<qsizetype, qsizetype> band_{0, 0};
  CharacterTest marked_;

  MouseGesture mouse_;
  MemoTransfer transfer_{*this};
};

}  // namespace voskelin::memo
