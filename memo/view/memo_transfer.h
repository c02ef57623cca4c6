// SPDX-License-Identifier: MIT
// How text leaves a memo and comes into it: the clipboard, the X11 primary
// selection, dragging the selection out and dropping text or files in.
//
// A copy, a cut or a drag of more than kLargestCopy characters would hold
// gigabytes on the clipboard: the memo beeps and tells of it instead
// (LazyMemo::copyRefused()), and nothing changes. Every selection is offered
// as the primary selection where the platform has one, up to
// kLargestOffered characters. Text that comes in has its line breaks made
// '\n'. Files dropped on a memo that accepts them go out as
// LazyMemo::filesDropped() instead of their names going into the text.
// Example: selecting "10" offers "10" as the primary selection; a middle
// click elsewhere pastes it there.
#pragma once

#include <QPoint>
#include <QStringList>
#include <QtGlobal>

class QDragMoveEvent;
class QDropEvent;
class QMimeData;

namespace voskelin::memo {

class LazyMemo;

class MemoTransfer {
 public:
  static constexpr qsizetype kLargestCopy = qsizetype{1} << 28;  // a cloud of a 30 MB text
  static constexpr qsizetype kLargestOffered = qsizetype{1} << 24;

  // The transfers of Memo, which owns it.
  explicit MemoTransfer(LazyMemo& Memo) : memo_(Memo) {}

  // Puts the selection on the clipboard; false where there is none, or where
  // it is too large.
  bool copy();
  // Whether the clipboard holds text to paste.
  [[nodiscard]] bool canPaste() const;
  // The clipboard's text in place of the selection, as the user's edit.
  void paste();
  // Offers the selection as the primary selection, where there is one.
  void offerPrimarySelection();
  // Pastes the primary selection at Point, where there is one.
  void pastePrimarySelection(const QPoint& Point);
  // Drags the selection out: copied, or moved where the target takes it so.
  void dragSelection();

  // Whether a drop of files emits filesDropped() instead of inserting their
  // names; never in a read-only memo.
  void setAcceptsFileDrops(bool Accepts) { acceptsFileDrops_ = Accepts; }
  // A drag over the memo, and its leaving: where the text would go shows
  // while it is over the memo (dropOffset(), -1 while there is none).
  void dragMove(QDragMoveEvent& Event);
  void dragLeave();
  void drop(QDropEvent& Event);
  [[nodiscard]] qsizetype dropOffset() const { return dropOffset_; }

 private:
  // Beeps and tells of a copy of Characters that is too large; false where
  // it is not.
  bool refusedAsTooLarge(qsizetype Characters);
  // The local files of a drop that the memo passes on, or none.
  [[nodiscard]] QStringList droppedFiles(const QMimeData* Data) const;
  void showDropAt(qsizetype Offset);

  LazyMemo& memo_;
  bool acceptsFileDrops_ = false;
  // Where dragged text would go, and whether the drop of the memo's own
  // selection moved it already.
  qsizetype dropOffset_ = -1;
  bool movedWithin_ = false;
};

}  // namespace voskelin::memo
