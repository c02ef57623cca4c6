// SPDX-License-Identifier: MIT
#include "lazy_memo_accessible.h"

#include <QWidget>
#include <algorithm>
#include <limits>

#include "lazy_memo.h"
#include "line_breaks.h"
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

// A change is told with at most this many units of what it removed and of
// what it inserted, its start: a reader speaks a few words of a change and
// reads the text around the caret for more, and an event of a whole opened
// file would copy it, and carry it over the bus to every reader.
constexpr qsizetype kToldUnits = 4096;
constexpr qsizetype kValueUnits = qsizetype{1} << 20;

QString told(const ChangedText& Text) {
  QString start(std::min(Text.size(), kToldUnits), Qt::Uninitialized);
  Text.read(0, start.size(), start.data());
  return start;
}

// Offset of the memo as the reader counts it, clamped to the part it sees.
int readerOffset(qsizetype Base, qsizetype Offset) {
  return static_cast<int>(std::clamp<qsizetype>(Offset - Base, 0, kReaderSpan));
}

// Characters, words and sentences are found in the text this far around
// the offset asked for, not in the whole text, which Qt's finder would copy
// for each question: a cloud's words are a few digits, a line of text a few
// hundred characters.
constexpr int kAround = 1 << 16;

// A part of the text as Qt's boundary finder reads a whole one: the reader's
// [Base, Base + Part.size()). It answers nothing else.
class TextAround : public QAccessibleTextInterface {
 public:
  TextAround(int Base, QString Part) : base_(Base), part_(std::move(Part)) {}

  // Boundary's text at, before or after Offset (the reader's), found in the
  // part, with its start and end as the reader counts them.
  template <typename Find>
  QString find(Find&& How, int Offset, QAccessible::TextBoundaryType Boundary, int* Start,
               int* End) {
    QString found = (this->*How)(Offset - base_, Boundary, Start, End);
    if (*Start >= 0) *Start += base_;
    if (*End >= 0) *End += base_;
    return found;
  }

  void selection(int, int* Start, int* End) const override { *Start = *End = 0; }
  [[nodiscard]] int selectionCount() const override { return 0; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  [[nodiscard]] int cursorPosition() const override { return 0; }
  void setCursorPosition(int) override {}
  [[nodiscard]] QString text(int Start, int End) const override {
    return part_.mid(Start, End - Start);
  }
  [[nodiscard]] int characterCount() const override { return static_cast<int>(part_.size()); }
  [[nodiscard]] QRect characterRect(int) const override { return {}; }
  [[nodiscard]] int offsetAtPoint(const QPoint&) const override { return -1; }
  void scrollToSubstring(int, int) override {}
  QString attributes(int, int* Start, int* End) const override {
    *Start = *End = -1;
    return {};
  }

 private:
  int base_;
  QString part_;
};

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
    QAccessibleTextInsertEvent event(Memo, at, told(Change.inserted));
    QAccessible::updateAccessibility(&event);
  } else if (Change.inserted.isEmpty()) {
    QAccessibleTextRemoveEvent event(Memo, at, told(Change.removed));
    QAccessible::updateAccessibility(&event);
  } else {
    QAccessibleTextUpdateEvent event(Memo, at, told(Change.removed), told(Change.inserted));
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
  // The value of a text of millions of characters is its start: a reader
  // reads further through the text interface.
  if (Kind == QAccessible::Value) return memo()->model().text().mid(0, kValueUnits);
  return QAccessibleWidget::text(Kind);
}

void LazyMemoAccessible::selection(int SelectionIndex, int* StartOffset, int* EndOffset) const {
  const bool shown = SelectionIndex == 0 && memo()->model().hasSelection();
  *StartOffset = shown ? toReader(memo()->model().selectionStart()) : 0;
  *EndOffset = shown ? toReader(memo()->model().selectionEnd()) : 0;
}

int LazyMemoAccessible::selectionCount() const {
  return memo()->model().hasSelection() ? 1 : 0;
}

// The memo holds one selection: adding one replaces it.
void LazyMemoAccessible::addSelection(int StartOffset, int EndOffset) {
  memo()->select(fromReader(StartOffset), fromReader(EndOffset));
}

void LazyMemoAccessible::removeSelection(int SelectionIndex) {
  if (SelectionIndex == 0) memo()->setCursorPosition(memo()->model().cursor());
}

void LazyMemoAccessible::setSelection(int SelectionIndex, int StartOffset, int EndOffset) {
  if (SelectionIndex == 0) memo()->select(fromReader(StartOffset), fromReader(EndOffset));
}

int LazyMemoAccessible::cursorPosition() const {
  return toReader(memo()->model().cursor());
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

QString LazyMemoAccessible::around(Finder How, int Offset, QAccessible::TextBoundaryType Boundary,
                                   int* StartOffset, int* EndOffset) const {
  const int count = characterCount();
  const int start = std::max(0, std::min(Offset, count) - kAround);
  const int end = static_cast<int>(std::min<qint64>(qint64{std::max(Offset, 0)} + kAround, count));
  TextAround part(start, text(start, end));
  return part.find(How, Offset, Boundary, StartOffset, EndOffset);
}

QString LazyMemoAccessible::textAtOffset(int Offset, QAccessible::TextBoundaryType Boundary,
                                         int* StartOffset, int* EndOffset) const {
  if (Boundary != QAccessible::LineBoundary) {
    // At the end there is nothing; Qt's finder would look for the next
    // boundary there for ever.
    if (Offset == characterCount()) {
      *StartOffset = *EndOffset = Offset;
      return {};
    }
    return around(&QAccessibleTextInterface::textAtOffset, Offset, Boundary, StartOffset,
                  EndOffset);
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
    return around(&QAccessibleTextInterface::textBeforeOffset, Offset, Boundary, StartOffset,
                  EndOffset);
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
    if (Offset >= characterCount()) {  // nothing after the end (as above)
      *StartOffset = *EndOffset = -1;
      return {};
    }
    return around(&QAccessibleTextInterface::textAfterOffset, Offset, Boundary, StartOffset,
                  EndOffset);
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
  memo()->model().replace(fromReader(StartOffset), fromReader(EndOffset), QString());
}

void LazyMemoAccessible::insertText(int Offset, const QString& Text) {
  memo()->model().replace(fromReader(Offset), fromReader(Offset), normalizedLineBreaks(Text));
}

void LazyMemoAccessible::replaceText(int StartOffset, int EndOffset, const QString& Text) {
  memo()->model().replace(fromReader(StartOffset), fromReader(EndOffset),
                          normalizedLineBreaks(Text));
}

}  // namespace voskelin::memo
