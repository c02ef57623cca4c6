// SPDX-License-Identifier: MIT
#include "memo_geometry.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextOption>
#include <algorithm>
#include <cmath>

namespace voskelin::memo {

namespace {

// Maps between offsets in the text and points in the view, and draws the lines in between. Work
// starts from top_, an offset that topLine() snaps to the start of the display line holding it;
// from there the methods step line by line through layout_. wrapped() gives layout_ the current
// width, so a method passes through it, or through topLine(), before it uses layout_ directly.
// Hit-testing, boxes and painting shape a line with the same prepareLayout(), so that what is
// drawn and what is measured agree.
constexpr qreal kMargin = 4;  // around the text, as in Qt's text boxes

WrapLayout::CharWidth charWidthOf(const QFont& Font) {
  // The metrics are captured by value, so the function outlives Font but goes on measuring with
  // it: setFont() has to hand over a new one.
  return [metrics = QFontMetricsF(Font)](QChar Character) {
    return metrics.horizontalAdvance(Character);
  };
}

}  // namespace

MemoGeometry::MemoGeometry(const MemoModel& Model, const Preedit& Composing, const QFont& Font)
    : model_(Model), preedit_(Composing), font_(Font), layout_(Model.text(), charWidthOf(Font)) {}

void MemoGeometry::setFont(const QFont& Font) {
  font_ = Font;
  layout_.setCharWidth(charWidthOf(Font));
}

// Moves top_ with the text it points to. With top_ at 100, replacing 5 units at 10 by 8 gives 103;
// removing 20 at 90 takes the top's own text away and gives 90. A change behind top_ leaves it
// alone.
void MemoGeometry::textChanged(qsizetype Offset, qsizetype Removed, qsizetype Inserted) {
  layout_.textChanged(Offset, Removed, Inserted);
  if (top_ >= Offset + Removed) {
    top_ += Inserted - Removed;
  } else if (top_ > Offset) {
    top_ = Offset;
  }
}

void MemoGeometry::textReplaced() {
  top_ = 0;
  layout_.invalidateAll();
}

WrapLayout& MemoGeometry::wrapped() {
  layout_.setWidth(view_.width() - 2 * kMargin);
  return layout_;
}

qreal MemoGeometry::lineHeight() const {
  // Rounded up, so that rows lie a whole number of pixels apart: a spacing of 16.3 gives 17.
  return qCeil(QFontMetricsF(font_).lineSpacing());
}

int MemoGeometry::visibleLineCount() const {
  // Whole lines only: a height of 200 less both margins holds 192 / 17 = 11 lines of 17 pixels. At
  // least 1, also for a view without height.
  return qMax(1, static_cast<int>((view_.height() - 2 * kMargin) / lineHeight()));
}

MemoGeometry::Line MemoGeometry::topLine() {
  const Line line = wrapped().lineAt(top_);
  // Written back, since an edit or a new width can leave top_ in the middle of a line.
  top_ = line.start;
  return line;
}

qsizetype MemoGeometry::topIndex() {
  const Line top = topLine();
  // Exact where the layout knows the line's number; else the offset is divided by unitsPerLine(),
  // so a top at 8000 with 80 units per line gives 100.
  if (const std::optional<qsizetype> index = layout_.indexOf(top)) return *index;
  return static_cast<qsizetype>(static_cast<double>(top.start) / layout_.unitsPerLine());
}

qsizetype MemoGeometry::lineCount() {
  WrapLayout& lines = wrapped();
  if (lines.layOutAllUpTo(kCountedUnits)) {
    return lines.indexOf(lines.lineAt(model_.size())).value_or(0) + 1;
  }
  const auto estimate =
      static_cast<qsizetype>(static_cast<double>(model_.size()) / lines.unitsPerLine()) + 1;
  // An estimate that falls short must not put the shown lines outside a scroll bar's range.
  return std::max(estimate, topIndex() + visibleLineCount());
}

bool MemoGeometry::scrollToIndex(qsizetype Index) {
  Index = std::max<qsizetype>(0, Index);
  WrapLayout& lines = wrapped();
  const qsizetype old = top_;
  // Up to kCountedUnits the index is a real line number. In a longer text it is turned back into
  // an offset, the reverse of topIndex(): index 100 at 80 units per line leads to the line that
  // holds offset 8000.
  top_ =
      lines.layOutAllUpTo(kCountedUnits)
          ? lines.lineNumber(Index).start
          : lines.lineAt(static_cast<qsizetype>(static_cast<double>(Index) * lines.unitsPerLine()))
                .start;
  fillToBottom();
  return top_ != old;
}

bool MemoGeometry::scrollBy(qsizetype Lines) {
  const qsizetype old = top_;
  Line top = topLine();
  for (qsizetype i = 0; i < std::abs(Lines); ++i) {
    const std::optional<Line> next = Lines > 0 ? layout_.lineAfter(top) : layout_.lineBefore(top);
    if (!next) break;
    top = *next;
  }
  top_ = top.start;
  if (Lines > 0) fillToBottom();
  return top_ != old;
}

// Walks down from the top and counts the rows the text fills; the rows left over are walked
// upwards instead. With room for 10 and 7 lines from the top to the end, the top moves up 3 lines,
// or as far as the text's start.
void MemoGeometry::fillToBottom() {
  Line top = topLine();
  Line bottom = top;
  int rows = 1;
  for (; rows < visibleLineCount(); ++rows) {
    const std::optional<Line> next = layout_.lineAfter(bottom);
    if (!next) break;
    bottom = *next;
  }
  for (; rows < visibleLineCount(); ++rows) {
    const std::optional<Line> before = layout_.lineBefore(top);
    if (!before) break;
    top = *before;
  }
  top_ = top.start;
}

void MemoGeometry::scrollToShow(qsizetype Offset) {
  const Line target = wrapped().lineAt(Offset);
  const Line top = topLine();
  if (target.start < top.start) {
    top_ = target.start;
    return;
  }
  // Shown already, among the lines that fit?
  Line bottom = top;
  for (int row = 1; row < visibleLineCount() && bottom.start < target.start; ++row) {
    const std::optional<Line> next = layout_.lineAfter(bottom);
    if (!next) break;
    bottom = *next;
  }
  if (target.start <= bottom.start) return;
  // Below: it becomes the last line that fits.
  Line first = target;
  // With room for 10 lines, 9 steps back from the target leave it in the tenth row.
  for (int row = 1; row < visibleLineCount(); ++row) {
    const std::optional<Line> before = layout_.lineBefore(first);
    if (!before) break;
    first = *before;
  }
  top_ = first.start;
}

void MemoGeometry::keepTopOffset() {
  top_ = wrapped().lineAt(top_).start;
}

std::vector<MemoGeometry::Line> MemoGeometry::shownLines() {
  std::vector<Line> lines{topLine()};
  while (static_cast<int>(lines.size()) <= visibleLineCount()) {
    const std::optional<Line> next = layout_.lineAfter(lines.back());
    if (!next) break;
    lines.push_back(*next);
  }
  return lines;
}

QPointF MemoGeometry::lineOrigin(qsizetype Row) const {
  return QPointF(kMargin, kMargin + static_cast<qreal>(Row) * lineHeight());
}

// Half-open: a cursor at a wrap belongs to the line that starts there, not to the one that ends
// there, so it is drawn once.
bool MemoGeometry::holdsCursor(const Line& Of) const {
  return Of.start <= model_.cursor() && model_.cursor() < Of.next;
}

void MemoGeometry::prepareLayout(QTextLayout& Layout, const Line& Of, bool Composing,
                                 QList<QTextLayout::FormatRange> Formats) {
  Layout.setText(model_.text().mid(Of.start, Of.length));
  Layout.setFont(font_);
  if (Composing && !preedit_.isEmpty() && holdsCursor(Of)) {
    const auto at = static_cast<int>(model_.cursor() - Of.start);
    Layout.setPreeditArea(at, preedit_.text());
    // Appended to the line's marks, because setFormats() replaces the whole list.
    Formats += preedit_.formatsAt(at);
  }
  if (!Formats.isEmpty()) Layout.setFormats(Formats);
  QTextOption option;
  // The line is already cut to the width, and it has to stay one QTextLine: callers read only
  // lineAt(0).
  option.setWrapMode(QTextOption::NoWrap);
  option.setTextDirection(Qt::LeftToRight);
  // Tab stops follow the column count of WrapLayout, or the drawn width would disagree with the
  // wrapping.
  option.setTabStopDistance(WrapLayout::kTabColumns * layout_.advance(QLatin1Char(' ')));
  Layout.setTextOption(option);
  Layout.setCacheEnabled(true);
  Layout.beginLayout();
  QTextLine textLine = Layout.createLine();
  textLine.setPosition(QPointF(0, 0));
  Layout.endLayout();
}

double MemoGeometry::xOf(qsizetype Offset) {
  const Line line = wrapped().lineAt(Offset);
  QTextLayout layout;
  prepareLayout(layout, line);
  return layout.lineAt(0).cursorToX(static_cast<int>(Offset - line.start));
}

qsizetype MemoGeometry::offsetAt(const Line& Of, double X) {
  QTextLayout layout;
  prepareLayout(layout, Of);
  qsizetype column = layout.lineAt(0).xToCursor(X);
  // The end of a wrapped line is the start of the next: stay on this one.
  if (Of.next == Of.start + Of.length && column >= Of.length && Of.length > 0) {
    // A line from 80 with length 80 and next 160 turns column 80 into 79. A line that ends in a
    // break has next one further and keeps its last column.
    column = Of.length - 1;
  }
  return Of.start + column;
}

qsizetype MemoGeometry::offsetAt(const QPoint& Point) {
  // A point above the text gives a negative row and so the top line; one below the last line ends
  // on the last.
  const auto row = static_cast<qsizetype>(qFloor((Point.y() - kMargin) / lineHeight()));
  Line line = topLine();
  for (qsizetype i = 0; i < row; ++i) {
    const std::optional<Line> next = layout_.lineAfter(line);
    if (!next) break;
    line = *next;
  }
  return offsetAt(line, Point.x() - kMargin);
}

QRect MemoGeometry::characterRect(qsizetype Offset) {
  const TextStore& text = model_.text();
  if (Offset < 0 || Offset >= text.size()) return {};
  const std::vector<Line> shown = shownLines();
  for (int row = 0; row < visibleLineCount() && row < static_cast<int>(shown.size()); ++row) {
    const Line& line = shown[static_cast<size_t>(row)];
    if (Offset < line.start || Offset >= line.next) continue;
    const QPointF origin = lineOrigin(row);
    const qreal x = origin.x() + xOf(Offset);
    return QRectF(x, origin.y(), layout_.advance(text[Offset]), lineHeight()).toAlignedRect();
  }
  return {};
}

std::pair<qsizetype, qsizetype> MemoGeometry::displayLineAround(qsizetype Offset) {
  const Line line = wrapped().lineAt(Offset);
  return {line.start, std::min(line.next, model_.size())};
}

QRect MemoGeometry::cursorRect() {
  const Line line = wrapped().lineAt(model_.cursor());
  const std::vector<Line> shown = shownLines();
  // A line not shown lies above the view or below it.
  qsizetype row = line.start < shown.front().start ? -1 : static_cast<qsizetype>(shown.size());
  for (size_t i = 0; i < shown.size(); ++i) {
    if (shown[i].start == line.start) row = static_cast<qsizetype>(i);
  }
  QTextLayout layout;
  prepareLayout(layout, line, true);
  // With the cursor at column 5 and the composed text's cursor at 1, the column is 6; without
  // composition preedit_.cursor() is 0.
  const auto column = static_cast<int>(model_.cursor() - line.start) + preedit_.cursor();
  const QPointF origin = lineOrigin(row);
  const qreal x = origin.x() + layout.lineAt(0).cursorToX(column);
  return QRect(qFloor(x), qFloor(origin.y()), 1, static_cast<int>(lineHeight()));
}

QList<QTextLayout::FormatRange> MemoGeometry::marksOf(const Line& Of, const Marks& Marks) const {
  QList<QTextLayout::FormatRange> formats;
  const qsizetype end = Of.start + Of.length;
  // Clipped to the line and made relative to it: a band [75, 90) on a line from 80 gives start 0,
  // length 10.
  const qsizetype bandFrom = qMax(Marks.bandStart, Of.start);
  const qsizetype bandTo = qMin(Marks.bandEnd, end);
  if (bandFrom < bandTo) {
    QTextLayout::FormatRange band;
    band.start = static_cast<int>(bandFrom - Of.start);
    band.length = static_cast<int>(bandTo - bandFrom);
    band.format.setBackground(Marks.bandColour);
    formats.append(band);
  }
  if (!Marks.marked) return formats;
  const TextStore& text = model_.text();
  for (qsizetype i = Of.start; i < end; ++i) {
    if (!Marks.marked(text[i].unicode())) continue;
    qsizetype run = i + 1;
    while (run < end && Marks.marked(text[run].unicode())) ++run;
    QTextLayout::FormatRange wave;
    wave.start = static_cast<int>(i - Of.start);
    wave.length = static_cast<int>(run - i);
    wave.format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
    wave.format.setUnderlineColor(Qt::red);
    formats.append(wave);
    // run is unmarked or the line's end, so the loop's own step may pass over it.
    i = run;
  }
  return formats;
}

QColor MemoGeometry::bandColour(const QPalette& Colours) {
  QColor colour = Colours.color(QPalette::Highlight);
  colour.setAlpha(70);
  return colour;
}

void MemoGeometry::paint(QPainter& Painter, const QPalette& Colours, const Marks& Marks) {
  const std::vector<Line> shown = shownLines();
  const qreal spaceWidth = layout_.advance(QLatin1Char(' '));
  const qsizetype from = Marks.selectionStart;
  const qsizetype to = Marks.selectionEnd;
  Painter.setPen(Colours.color(QPalette::Text));
  for (size_t row = 0; row < shown.size(); ++row) {
    const Line& line = shown[row];
    QTextLayout layout;
    prepareLayout(layout, line, true, marksOf(line, Marks));
    QList<QTextLayout::FormatRange> selections;
    const qsizetype a = qMax(from, line.start);
    const qsizetype b = qMin(to, line.start + line.length);
    if (a < b) {
      QTextLayout::FormatRange range;
      range.start = static_cast<int>(a - line.start);
      range.length = static_cast<int>(b - a);
      range.format.setBackground(Colours.brush(QPalette::Highlight));
      range.format.setForeground(Colours.brush(QPalette::HighlightedText));
      selections.append(range);
    }
    const QPointF origin = lineOrigin(static_cast<qsizetype>(row));
    layout.draw(&Painter, origin, selections);
    const qsizetype lineBreak = line.start + line.length;
    if (line.next == lineBreak + 1 && from <= lineBreak && lineBreak < to) {  // a selected break
      // The break has no glyph, so a box as wide as a space shows it; a selected empty line would
      // otherwise show nothing.
      Painter.fillRect(QRectF(origin.x() + layout.lineAt(0).naturalTextWidth(), origin.y(),
                              spaceWidth, lineHeight()),
                       Colours.brush(QPalette::Highlight));
    }
    if (Marks.cursor && holdsCursor(line)) {
      const int composing = preedit_.isEmpty() ? 0 : preedit_.cursor();
      layout.drawCursor(&Painter, origin,
                        static_cast<int>(model_.cursor() - line.start) + composing, 1);
    }
    if (Marks.dropOffset >= line.start && Marks.dropOffset < line.next) {
      layout.drawCursor(&Painter, origin, static_cast<int>(Marks.dropOffset - line.start), 2);
    }
  }
}

}  // namespace voskelin::memo
