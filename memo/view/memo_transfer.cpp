// SPDX-License-Identifier: MIT
#include "memo_transfer.h"

#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include "lazy_memo.h"
#include "line_breaks.h"

namespace voskelin::memo {

bool MemoTransfer::refusedAsTooLarge(qsizetype Characters) {
  if (Characters <= kLargestCopy) return false;
  QApplication::beep();
  Q_EMIT memo_.copyRefused(Characters);
  return true;
}

bool MemoTransfer::copy() {
  const MemoModel& model = memo_.model();
  if (!model.hasSelection() || refusedAsTooLarge(model.selectionEnd() - model.selectionStart())) {
    return false;
  }
  QGuiApplication::clipboard()->setText(model.selectedText());
  return true;
}

bool MemoTransfer::canPaste() const {
  return !QGuiApplication::clipboard()->text().isEmpty();
}

void MemoTransfer::paste() {
  MemoModel& model = memo_.model();
  if (model.isReadOnly()) return;
  const QString pasted = normalizedLineBreaks(QGuiApplication::clipboard()->text());
  if (!pasted.isEmpty()) model.replace(model.selectionStart(), model.selectionEnd(), pasted);
}

void MemoTransfer::offerPrimarySelection() {
  const MemoModel& model = memo_.model();
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (model.hasSelection() && clipboard->supportsSelection() &&
      model.selectionEnd() - model.selectionStart() <= kLargestOffered) {
    clipboard->setText(model.selectedText(), QClipboard::Selection);
  }
}

void MemoTransfer::pastePrimarySelection(const QPoint& Point) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (memo_.isReadOnly() || !clipboard->supportsSelection()) return;
  const QString pasted = normalizedLineBreaks(clipboard->text(QClipboard::Selection));
  if (pasted.isEmpty()) return;
  const qsizetype at = memo_.offsetAt(Point);
  memo_.setCursorPosition(at);
  memo_.model().replace(at, at, pasted);
}

void MemoTransfer::dragSelection() {
  MemoModel& model = memo_.model();
  const qsizetype from = model.selectionStart();
  const qsizetype to = model.selectionEnd();
  if (refusedAsTooLarge(to - from)) return;
  const QString dragged = model.selectedText();
  auto* data = new QMimeData;
  data->setText(dragged);
  QDrag drag(&memo_);
  drag.setMimeData(data);
  movedWithin_ = false;
  const bool readOnly = memo_.isReadOnly();
  const Qt::DropActions actions = readOnly ? Qt::CopyAction : Qt::CopyAction | Qt::MoveAction;
  const uint64_t revision = model.revision();
  const Qt::DropAction done = drag.exec(actions, readOnly ? Qt::CopyAction : Qt::MoveAction);
  // Moved to another place: the text leaves here, where the memo is still as
  // it was dragged from. Where the drop changed it (the cloud memo's text
  // dropped into the text memo is converted at once), the dragged text is
  // no longer there, even where the same characters are: it stays copied.
  if (done == Qt::MoveAction && !movedWithin_ && model.revision() == revision) {
    model.replace(from, to, QString());
  }
  movedWithin_ = false;
}

QStringList MemoTransfer::droppedFiles(const QMimeData* Data) const {
  QStringList files;
  if (!acceptsFileDrops_ || memo_.isReadOnly() || !Data->hasUrls()) return files;
  for (const QUrl& url : Data->urls()) {
    if (url.isLocalFile()) files.append(url.toLocalFile());
  }
  return files;
}

void MemoTransfer::showDropAt(qsizetype Offset) {
  dropOffset_ = Offset;
  memo_.viewport()->update();
}

// Shows where the text would go, if the memo takes it.
void MemoTransfer::dragMove(QDragMoveEvent& Event) {
  if (!droppedFiles(Event.mimeData()).isEmpty()) {
    Event.acceptProposedAction();  // the whole memo takes the file
    return;
  }
  if (memo_.isReadOnly() || !Event.mimeData()->hasText()) {
    Event.ignore();
    return;
  }
  showDropAt(memo_.offsetAt(Event.position().toPoint()));
  Event.acceptProposedAction();
}

void MemoTransfer::dragLeave() {
  showDropAt(-1);
}

void MemoTransfer::drop(QDropEvent& Event) {
  showDropAt(-1);
  // A file manager's drag of files also carries their names as text: the
  // files go to whoever opens them, not their names into the text.
  if (const QStringList files = droppedFiles(Event.mimeData()); !files.isEmpty()) {
    Event.acceptProposedAction();
    Q_EMIT memo_.filesDropped(files);
    return;
  }
  if (memo_.isReadOnly() || !Event.mimeData()->hasText()) {
    Event.ignore();
    return;
  }
  const bool ownMove = Event.source() == &memo_ && Event.proposedAction() == Qt::MoveAction;
  movedWithin_ = ownMove;  // then the drag does not remove the text again
  memo_.model().dropText(memo_.offsetAt(Event.position().toPoint()),
                         normalizedLineBreaks(Event.mimeData()->text()), ownMove);
  memo_.showCaret();
  memo_.setFocus(Qt::MouseFocusReason);
  Event.acceptProposedAction();
}

}  // namespace voskelin::memo
