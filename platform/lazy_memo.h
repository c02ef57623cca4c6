// SPDX-License-Identifier: MIT
// A memo for texts of millions of characters on one line: the binary memo.
//
// Qt's text boxes lay out a whole paragraph whenever it changes, and a cloud is
// one paragraph: at a million characters that alone takes seconds. This memo
// keeps the text as one string, wraps it at spaces with the font's character
// widths, and lays out only as far as it shows: the visual lines up to the
// bottom of the view. It offers what users expect of a text box: typing,
// paste, selection with keys and mouse, copy, cut, undo and redo, a context
// menu, scrolling with the wheel and the keyboard, and keyboard navigation.
// Its line list, enter() and keyUp() are those of Memo (LineListMemo).
// WrapLayout finds its display lines and EditHistory keeps its undo; this
// class paints and takes keys, the mouse and input methods.
#pragma once

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QStringList>
#include <utility>

#include "conversion_engine.h"
#include "edit_history.h"
#include "focus_entry.h"
#include "line_list.h"
#include "wrap_layout.h"

class QMenu;
class QTextLayout;

namespace voskelin::platform {

class LazyMemo : public QAbstractScrollArea {
  Q_OBJECT
  Q_PROPERTY(QStringList lines READ lines WRITE setLines)

 public:
  explicit LazyMemo(QWidget* Parent = nullptr);
  ~LazyMemo() override;

  // The line list. Writing it is the program's doing: it clears undo.
  [[nodiscard]] QStringList lines() const;
  void setLines(const QStringList& NewLines);
  void clearLines();
  void addLine(const QString& Line);
  [[nodiscard]] QString line(int Index) const;
  [[nodiscard]] int lineCount() const;
  // Every line followed by a line break.
  [[nodiscard]] QString text() const { return wholeTextOf(*this); }
  [[nodiscard]] voskelin::Lines ansiLines() const;
  void loadFromFile(const QString& Path) { loadLinesFromFile(*this, Path); }
  void saveToFile(const QString& Path) const { saveLinesToFile(*this, Path); }

  [[nodiscard]] QString toPlainText() const { return text_; }
  void setPlainText(const QString& Text);
  // The selection, lines separated by '\n'.
  [[nodiscard]] QString selectedText() const;
  [[nodiscard]] int cursorPosition() const { return cursor_; }
  // Moves the cursor to Position; with KeepAnchor the selection follows.
  void setCursorPosition(int Position, bool KeepAnchor = false);
  // Selects from Anchor to Position, where the cursor goes.
  void select(int Anchor, int Position);
  [[nodiscard]] int selectionStart() const { return qMin(cursor_, anchor_); }
  [[nodiscard]] int selectionEnd() const { return qMax(cursor_, anchor_); }
  [[nodiscard]] bool hasSelection() const { return cursor_ != anchor_; }
  // Replaces [From, To) with With as the user's edit: it can be undone.
  void replaceText(int From, int To, const QString& With);

  // Where things are on screen, in the viewport's coordinates: the box of
  // the character at Offset (empty where it is not shown), and the offset
  // nearest to Point.
  [[nodiscard]] QRect characterRect(int Offset) const;
  [[nodiscard]] int offsetAt(const QPoint& Point) const;
  // The display line that holds Offset: its first offset and the first of
  // the next line.
  [[nodiscard]] std::pair<int, int> displayLineAround(int Offset) const;
  [[nodiscard]] bool isUndoAvailable() const { return history_.isUndoAvailable(); }
  [[nodiscard]] bool isRedoAvailable() const { return history_.isRedoAvailable(); }

  // The first line shown, counted in lines as wrapped on screen.
  [[nodiscard]] int firstVisibleLine() const { return top_; }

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
  void inputMethodEvent(QInputMethodEvent* Event) override;
  [[nodiscard]] QVariant inputMethodQuery(Qt::InputMethodQuery Query) const override;
  void timerEvent(QTimerEvent* Event) override;

 private:
  // Editing.
  void replace(int From, int To, const QString& With, bool Typing);
  // Follows a change of the text with the cursor, the layout and the view.
  void changed(const EditHistory::Change& Change);
  void setTextByProgram(const QString& Text);
  void insertTyped(const QString& Text);
  void deleteSelectionOr(int From, int To);
  // Tells a screen reader that the selection or the cursor moved.
  void announceCaret(int OldCursor, int OldAnchor);

  // Layout.
  // The wrapped lines at the viewport's present width.
  [[nodiscard]] WrapLayout& wrapped() const;
  [[nodiscard]] int lineOfOffset(int Offset) const;
  [[nodiscard]] qreal lineHeight() const;
  [[nodiscard]] int visibleLineCount() const;
  [[nodiscard]] QPointF lineOrigin(int Index) const;
  void prepareLayout(QTextLayout& Layout, int Index) const;
  [[nodiscard]] qreal xOfOffset(int Offset) const;
  [[nodiscard]] int offsetAtX(int Line, qreal X) const;
  [[nodiscard]] QRect cursorRect() const;

  // Movement.
  [[nodiscard]] int wordStartBefore(int Offset) const;
  [[nodiscard]] int wordEndAfter(int Offset) const;
  bool moveByKey(QKeyEvent* Event);
  void scrollTo(int Top);
  void ensureCursorVisible();
  void restartBlink();

  using Command = void (LazyMemo::*)();
  static Command editCommandOf(const QKeyEvent* Key);
  QMenu* createContextMenu();

  QString text_;
  int cursor_ = 0;
  int anchor_ = 0;
  qreal desiredX_ = -1;  // the column kept by vertical moves
  int top_ = 0;
  EditHistory history_;
  mutable WrapLayout layout_;  // of text_

  QBasicTimer blink_;
  bool cursorShown_ = true;
  FocusEntry entry_;
};

static_assert(LineListMemo<LazyMemo>);

}  // namespace voskelin::platform
