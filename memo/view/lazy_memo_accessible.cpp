// SPDX-License-Identifier: MIT
#include "lazy_memo_accessible.h"

#include <QWidget>
#include <algorithm>
#include <limits>

#include "lazy_memo.h"
#include "memo_geometry.h"

namespace voskelin::memo {

namespace {

// Screen readers count a text in int. A text longer than that is shown to
// them as the INT_MAX units from a base before the caret, which moves in
// steps of a quarter of that as the caret moves on.
constexpr qsizetype kReaderSpan = std::numeric_limits<int>::max();

qsizetype readerBase(const MemoModel& Model) {
  if (Model.size() <= kReaderSpan) return 0;
  constexpr qsizetype step = kReaderSpan / 4;
  const qsizetype base = (std::max<qsizetype>(0, Model.cursor() - 2 * step) / step) * step;
  return std::min(base, Model.size() - kReaderSpan);
}

// Offset of the memo as the reader counts it, clamped to the part it sees.
int readerOffset(qsizetype Base, qsizetype Offset) {
  return static_cast<int>(std::clamp<qsizetype>(Offset - Base, 0, kReaderSpan));
}

QAccessibleInterface* createFor(const QString& ClassName, QObject* Object) {
  auto* memo = qobject_cast<LazyMemo*>(Object);
  if (!memo || ClassName != QLatin1String(LazyMemo::staticMetaObject.className())) return nullptr;
  return new LazyMemoAccessible(memo);
}

}  // namespace

LazyMemoAccessible::LazyMemoAccessible(LazyMemo* Memo)
    : QAccessibleWidget(Memo, QAccessible::EditableText) {}

void LazyMemoAccessible::install() {
  static const bool installed = [] {
    QAccessible::installFactory(createFor);
    return true;
  }();
  static_cast<void>(installed);
}

void LazyMemoAccessible::tellTextChange(QObject* Memo, const MemoModel& Model,
                                        const TextChange& Change) {
  const int at = readerOffset(readerBase(Model), Change.position);
  if (Change.removed.isEmpty()) {
    QAccessibleTextInsertEvent event(Memo, at, Change.inserted.toString());
    QAccessible::updateAccessibility(&event);
  } else if (Change.inserted.isEmpty()) {
    QAccessibleTextRemoveEvent event(Memo, at, Change.removed.toString());
    QAccessible::updateAccessibility(&event);
  } else {
    QAccessibleTextUpdateEvent event(Memo, at, Change.removed.toString(),
                                     Change.inserted.toString());
    QAccessible::updateAccessibility(&event);
  }
}

void LazyMemoAccessible::tellCaretMove(QObject* Memo, const MemoModel& Model, qsizetype OldCursor,
                                       qsizetype OldAnchor) {
  const bool hadSelection = OldCursor != OldAnchor;
  const qsizetype start = Model.selectionStart();
  const qsizetype end = Model.selectionEnd();
  const qsizetype base = readerBase(Model);
  if ((hadSelection || Model.hasSelection()) &&
      (qMin(OldCursor, OldAnchor) != start || qMax(OldCursor, OldAnchor) != end)) {
    QAccessibleTextSelectionEvent event(Memo, Model.hasSelection() ? readerOffset(base, start) : -1,
                                        Model.hasSelection() ? readerOffset(base, end) : -1);
    event.setCursorPosition(readerOffset(base, Model.cursor()));
    QAccessible::updateAccessibility(&event);
  }
  if (Model.cursor() != OldCursor) {
    QAccessibleTextCursorEvent event(Memo, readerOffset(base, Model.cursor()));
    QAccessible::updateAccessibility(&event);
  }
}

qsizetype LazyMemoAccessible::base() const {
  return readerBase(memo()->model());
}

int LazyMemoAccessible::toReader(qsizetype Offset) const {
  return readerOffset(base(), Offset);
}

LazyMemo* LazyMemoAccessible::memo() const {
  return static_cast<LazyMemo*>(widget());
}

void* LazyMemoAccessible::interface_cast(QAccessible::InterfaceType Type) {
  if (Type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
  if (Type == QAccessible::EditableTextInterface) {
    return static_cast<QAccessibleEditableTextInterface*>(this);
  }
  return QAccessibleWidget::interface_cast(Type);
}

QAccessible::State LazyMemoAccessible::state() const {
  QAccessible::State state = QAccessibleWidget::state();
  // A read-only memo (the About box's notes) is read, not edited.
  state.editable = !memo()->isReadOnly();
  state.readOnly = memo()->isReadOnly();
  state.multiLine = true;
  state.selectableText = true;
  return state;
}

QString LazyMemoAccessible::text(QAccessible::Text Kind) const {
  if (Kind == QAccessible::Value) return memo()->toPlainText();
  return QAccessibleWidget::text(Kind);
}

void LazyMemoAccessible::selection(int SelectionIndex, int* StartOffset, int* EndOffset) const {
  const bool shown = SelectionIndex == 0 && memo()->hasSelection();
  *StartOffset = shown ? toReader(memo()->selectionStart()) : 0;
  *EndOffset = shown ? toReader(memo()->selectionEnd()) : 0;
}

int LazyMemoAccessible::selectionCount() const {
  return memo()->hasSelection() ? 1 : 0;
}

// The memo holds one selection: adding one replaces it.
void LazyMemoAccessible::addSelection(int StartOffset, int EndOffset) {
  memo()->select(fromReader(StartOffset), fromReader(EndOffset));
}

void LazyMemoAccessible::removeSelection(int SelectionIndex) {
  if (SelectionIndex == 0) memo()->setCursorPosition(memo()->cursorPosition());
}

void LazyMemoAccessible::setSelection(int SelectionIndex, int StartOffset, int EndOffset) {
  if (SelectionIndex == 0) memo()->select(fromReader(StartOffset), fromReader(EndOffset));
}

int LazyMemoAccessible::cursorPosition() const {
  return toReader(memo()->cursorPosition());
}

void LazyMemoAccessible::setCursorPosition(int Position) {
  memo()->setCursorPosition(fromReader(Position));
}

QString LazyMemoAccessible::text(int StartOffset, int EndOffset) const {
  const TextStore& whole = memo()->model().text();
  const qsizetype size = whole.size();
  const qsizetype start = std::clamp(fromReader(StartOffset), qsizetype{0}, size);
  const qsizetype end = std::clamp(fromReader(EndOffset), start, size);
  return whole.mid(start, end - start);
}

int LazyMemoAccessible::characterCount() const {
  return toReader(memo()->model().size());
}

QString LazyMemoAccessible::lineAround(int Offset, int* Start, int* End) const {
  const auto [start, end] = memo()->displayLineAround(fromReader(Offset));
  *Start = toReader(start);
  *End = toReader(end);
  return text(*Start, *End);
}

QString LazyMemoAccessible::textAtOffset(int Offset, QAccessible::TextBoundaryType Boundary,
                                         int* StartOffset, int* EndOffset) const {
  if (Boundary != QAccessible::LineBoundary) {
    return QAccessibleTextInterface::textAtOffset(Offset, Boundary, StartOffset, EndOffset);
  }
  if (Offset < 0 || Offset > characterCount()) {
    *StartOffset = *EndOffset = -1;
    return {};
  }
  return lineAround(Offset, StartOffset, EndOffset);
}

QString LazyMemoAccessible::textBeforeOffset(int Offset, QAccessible::TextBoundaryType Boundary,
                                             int* StartOffset, int* EndOffset) const {
  if (Boundary != QAccessible::LineBoundary) {
    return QAccessibleTextInterface::textBeforeOffset(Offset, Boundary, StartOffset, EndOffset);
  }
  int start = 0;
  int end = 0;
  if (Offset >= 0 && Offset <= characterCount()) lineAround(Offset, &start, &end);
  if (start <= 0) {
    *StartOffset = *EndOffset = -1;
    return {};
  }
  return lineAround(start - 1, StartOffset, EndOffset);
}

QString LazyMemoAccessible::textAfterOffset(int Offset, QAccessible::TextBoundaryType Boundary,
                                            int* StartOffset, int* EndOffset) const {
  if (Boundary != QAccessible::LineBoundary) {
    return QAccessibleTextInterface::textAfterOffset(Offset, Boundary, StartOffset, EndOffset);
  }
  int start = 0;
  int end = characterCount();
  if (Offset >= 0 && Offset <= characterCount()) lineAround(Offset, &start, &end);
  if (end >= characterCount()) {
    *StartOffset = *EndOffset = -1;
    return {};
  }
  return lineAround(end, StartOffset, EndOffset);
}

QRect LazyMemoAccessible::characterRect(int Offset) const {
  const QRect box = memo()->characterRect(fromReader(Offset));
  if (box.isEmpty()) return {};
  return box.translated(memo()->viewport()->mapToGlobal(QPoint(0, 0)));
}

int LazyMemoAccessible::offsetAtPoint(const QPoint& Point) const {
  const QPoint inView = memo()->viewport()->mapFromGlobal(Point);
  if (!memo()->viewport()->rect().contains(inView)) return -1;
  return toReader(memo()->offsetAt(inView));
}

void LazyMemoAccessible::scrollToSubstring(int StartIndex, int EndIndex) {
  memo()->setCursorPosition(fromReader(EndIndex));
  memo()->setCursorPosition(fromReader(StartIndex));
}

QString LazyMemoAccessible::attributes(int Offset, int* StartOffset, int* EndOffset) const {
  // One font and colour throughout; the attributes that vary are the band
  // that links the memo to another control and the wave under the marked
  // characters, named as Qt's own text boxes name them. Qt's AT-SPI bridge
  // passes on only the names and values it can translate (a single
  // underline, an error of spelling, a background colour) and drops the
  // wave's style and colour: the mark goes out in those words too, as
  // spelling checkers mark a word, which screen readers tell.
  const LazyMemo* memo = this->memo();
  const qsizetype size = memo->model().size();
  const std::pair<qsizetype, qsizetype> band = memo->band();
  const auto state = [&](qsizetype At) {
    return std::pair{At >= band.first && At < band.second, memo->isMarked(At)};
  };
  const qsizetype at = std::clamp(fromReader(Offset), qsizetype{0}, qMax(qsizetype{0}, size - 1));
  const auto here = state(at);
  // The run of the same attributes around Offset, looked for a little way.
  constexpr qsizetype kReach = 4096;
  qsizetype start = at;
  while (start > 0 && at - start < kReach && state(start - 1) == here) --start;
  qsizetype end = at + 1;
  while (end < size && end - at < kReach && state(end) == here) ++end;
  *StartOffset = toReader(start);
  *EndOffset = toReader(qMin(end, size));
  QString attributes;
  if (here.first) {
    const QColor colour = MemoGeometry::bandColour(memo->palette());
    attributes += QStringLiteral("background-color:rgb(%1,%2,%3);")
                      .arg(colour.red())
                      .arg(colour.green())
                      .arg(colour.blue());
  }
  if (here.second) {
    attributes += QStringLiteral(
        "text-underline-type:single;text-underline-style:wave;text-underline-color:rgb(255,0,0);"
        "invalid:spelling;");
  }
  return attributes;
}

void LazyMemoAccessible::deleteText(int StartOffset, int EndOffset) {
  memo()->replaceText(fromReader(StartOffset), fromReader(EndOffset), QString());
}

void LazyMemoAccessible::insertText(int Offset, const QString& Text) {
  memo()->replaceText(fromReader(Offset), fromReader(Offset), Text);
}

void LazyMemoAccessible::replaceText(int StartOffset, int EndOffset, const QString& Text) {
  memo()->replaceText(fromReader(StartOffset), fromReader(EndOffset), Text);
}

}  // namespace voskelin::memo
