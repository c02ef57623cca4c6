// SPDX-License-Identifier: MIT
// What a screen reader learns of a LazyMemo: an editable, multi-line text
// with its name and description, its text, the cursor, the selection,
// text by character, word and display line, where each character is shown,
// and edits. Qt's accessibility bridge (AT-SPI on Linux, UI Automation on
// Windows) passes it on. The memo sends the change events made here.
#pragma once

#include <QAccessibleWidget>

#include "memo_model.h"
#include "text_change.h"

namespace voskelin::memo {

class LazyMemo;

class LazyMemoAccessible : public QAccessibleWidget,
                           public QAccessibleTextInterface,
                           public QAccessibleEditableTextInterface {
 public:
  explicit LazyMemoAccessible(LazyMemo* Memo);

  // Makes Qt build one of these for every LazyMemo; more calls do nothing.
  static void install();
  // The events a memo sends: a change of its text, and a move of the caret
  // or the selection from where they were (the selection first, then the
  // caret, as Qt's text boxes send them).
  static void tellTextChange(QObject* Memo, const MemoModel& Model, const TextChange& Change);
  static void tellCaretMove(QObject* Memo, const MemoModel& Model, qsizetype OldCursor,
                            qsizetype OldAnchor);

  void* interface_cast(QAccessible::InterfaceType Type) override;
  [[nodiscard]] QAccessible::State state() const override;
  [[nodiscard]] QString text(QAccessible::Text Kind) const override;

  // The text interface. Offsets count UTF-16 units, as the memo does, but in
  // int, as Qt's interface counts: a text longer than INT_MAX units shows
  // screen readers the INT_MAX units from base() on, around the caret.
  void selection(int SelectionIndex, int* StartOffset, int* EndOffset) const override;
  [[nodiscard]] int selectionCount() const override;
  void addSelection(int StartOffset, int EndOffset) override;
  void removeSelection(int SelectionIndex) override;
  void setSelection(int SelectionIndex, int StartOffset, int EndOffset) override;
  [[nodiscard]] int cursorPosition() const override;
  void setCursorPosition(int Position) override;
  [[nodiscard]] QString text(int StartOffset, int EndOffset) const override;
  // A line is a display line, as wrapped on screen; other boundaries are
  // found as Qt's own text boxes find them, in the text around the offset.
  QString textBeforeOffset(int Offset, QAccessible::TextBoundaryType Boundary, int* StartOffset,
                           int* EndOffset) const override;
  QString textAfterOffset(int Offset, QAccessible::TextBoundaryType Boundary, int* StartOffset,
                          int* EndOffset) const override;
  QString textAtOffset(int Offset, QAccessible::TextBoundaryType Boundary, int* StartOffset,
                       int* EndOffset) const override;
  [[nodiscard]] int characterCount() const override;
  // In screen coordinates.
  [[nodiscard]] QRect characterRect(int Offset) const override;
  [[nodiscard]] int offsetAtPoint(const QPoint& Point) const override;
  void scrollToSubstring(int StartIndex, int EndIndex) override;
  QString attributes(int Offset, int* StartOffset, int* EndOffset) const override;

  // The editable-text interface: edits a user can undo.
  void deleteText(int StartOffset, int EndOffset) override;
  void insertText(int Offset, const QString& Text) override;
  void replaceText(int StartOffset, int EndOffset, const QString& Text) override;

 private:
  [[nodiscard]] LazyMemo* memo() const;
  // The memo's offset of the reader's offset 0, and the two ways between them.
  [[nodiscard]] qsizetype base() const;
  [[nodiscard]] int toReader(qsizetype Offset) const;
  [[nodiscard]] qsizetype fromReader(int Offset) const { return base() + Offset; }
  // How Qt's text interface finds a boundary's text.
  using Finder = QString (QAccessibleTextInterface::*)(int, QAccessible::TextBoundaryType, int*,
                                                       int*) const;
  // How's answer for Offset, found in the text around it.
  QString around(Finder How, int Offset, QAccessible::TextBoundaryType Boundary, int* StartOffset,
                 int* EndOffset) const;
  // The display line holding Offset, as [*Start, *End) and its text.
  QString lineAround(int Offset, int* Start, int* End) const;
};

}  // namespace voskelin::memo
