// SPDX-License-Identifier: MIT
#include "memo_geometry.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextOption>
#include <algorithm>
#include <limits>

namespace voskelin::memo {

namespace {

constexpr qreal kMargin = 4;  // around the text, as in Qt's text boxes

WrapLayout::CharWidth charWidthOf(const QFont& Font) {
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

void MemoGeometry::textReplaced() {
  top_ = 0;
  layout_.invalidateAll();
}

WrapLayout& MemoGeometry::wrapped() {
  layout_.setWidth(view_.width() - 2 * kMargin);
  return layout_;
}

qreal MemoGeometry::lineHeight() const {
  return qCeil(QFontMetricsF(font_).lineSpacing());
}

qsizetype MemoGeometry::visibleLineCount() const {
  return qMax(1, static_cast<qsizetype>((view_.height() - 2 * kMargin) / lineHeight()));
}

qsizetype MemoGeometry::allLineCount() {
  wrapped().layoutThroughLine(std::numeric_limits<qsizetype>::max());
  return layout_.lineCount();
}

qsizetype MemoGeometry::lineOfOffset(qsizetype Offset) {
  return wrapped().lineOfOffset(Offset);
}

qsizetype MemoGeometry::lineCountThrough(qsizetype Index) {
  wrapped().layoutThroughLine(Index);
  return layout_.lineCount();
}

bool MemoGeometry::scrollTo(qsizetype Top) {
  Top = qMax(0, Top);
  const qsizetype visible = visibleLineCount();
  wrapped().layoutThroughLine(Top + visible);
  const qsizetype lastTop = qMax(0, layout_.lineCount() - visible);
  if (layout_.complete() && Top > lastTop) Top = lastTop;
  return std::exchange(top_, Top) != Top;
}

void MemoGeometry::scrollToShow(qsizetype Offset) {
  const qsizetype line = lineOfOffset(Offset);
  const qsizetype visible = visibleLineCount();
  if (line < top_) {
    top_ = line;
  } else if (line >= top_ + visible) {
    top_ = line - visible + 1;
  }
}

void MemoGeometry::keepTopOffset() {
  const qsizetype topOffset = top_ < layout_.lineCount() ? layout_.line(top_).start : 0;
  top_ = lineOfOffset(topOffset);
}

QPointF MemoGeometry::lineOrigin(qsizetype Index) const {
  return QPointF(kMargin, kMargin + (Index - top_) * lineHeight());
}

qsizetype MemoGeometry::compositionLine() {
  return preedit_.isEmpty() ? -1 : lineOfOffset(model_.cursor());
}

void MemoGeometry::prepareLayout(QTextLayout& Layout, qsizetype Index, bool Composing,
                                 QList<QTextLayout::FormatRange> Formats) {
  const WrapLayout::Line& line = layout_.line(Index);
  Layout.setText(model_.text().mid(line.start, line.length));
  Layout.setFont(font_);
  if (Composing && Index == compositionLine()) {
    const qsizetype at = model_.cursor() - line.start;
    Layout.setPreeditArea(at, preedit_.text());
    Formats += preedit_.formatsAt(at);
  }
  if (!Formats.isEmpty()) Layout.setFormats(Formats);
  QTextOption option;
  option.setWrapMode(QTextOption::NoWrap);
  option.setTextDirection(Qt::LeftToRight);
  option.setTabStopDistance(WrapLayout::kTabColumns * layout_.advance(QLatin1Char(' ')));
  Layout.setTextOption(option);
  Layout.setCacheEnabled(true);
  Layout.beginLayout();
  QTextLine textLine = Layout.createLine();
  textLine.setPosition(QPointF(0, 0));
  Layout.endLayout();
}

double MemoGeometry::xOf(qsizetype Offset) {
  const qsizetype index = lineOfOffset(Offset);
  QTextLayout layout;
  prepareLayout(layout, index);
  return layout.lineAt(0).cursorToX(Offset - layout_.line(index).start);
}

qsizetype MemoGeometry::offsetAt(qsizetype Index, double X) {
  wrapped().layoutThroughLine(Index);
  Index = std::clamp(Index, qsizetype{0}, layout_.lineCount() - 1);
  const WrapLayout::Line& line = layout_.line(Index);
  QTextLayout layout;
  prepareLayout(layout, Index);
  qsizetype column = layout.lineAt(0).xToCursor(X);
  // The end of a wrapped line is the start of the next: stay on this one.
  if (line.next == line.start + line.length && column >= line.length && line.length > 0) {
    column = line.length - 1;
  }
  return line.start + column;
}

qsizetype MemoGeometry::offsetAt(const QPoint& Point) {
  const qsizetype line =
      top_ + static_cast<qsizetype>(qFloor((Point.y() - kMargin) / lineHeight()));
  return offsetAt(qMax(0, line), Point.x() - kMargin);
}

QRect MemoGeometry::characterRect(qsizetype Offset) {
  const TextStore& text = model_.text();
  if (Offset < 0 || Offset >= text.size()) return {};
  // A character below the view needs no layout of all the text before it.
  const qsizetype last = top_ + visibleLineCount();
  wrapped().layoutThroughLine(last);
  if (Offset >= layout_.line(std::min(last, layout_.lineCount() - 1)).next) return {};
  const qsizetype line = lineOfOffset(Offset);
  if (line < top_ || line >= top_ + visibleLineCount()) return {};
  const QPointF origin = lineOrigin(line);
  const qreal x = origin.x() + xOf(Offset);
  return QRectF(x, origin.y(), layout_.advance(text[Offset]), lineHeight()).toAlignedRect();
}

std::pair<qsizetype, qsizetype> MemoGeometry::displayLineAround(qsizetype Offset) {
  const WrapLayout::Line& line = layout_.line(lineOfOffset(Offset));
  return {line.start, std::min(line.next, model_.size())};
}

QRect MemoGeometry::cursorRect() {
  const qsizetype index = lineOfOffset(model_.cursor());
  QTextLayout layout;
  prepareLayout(layout, index, true);
  const qsizetype column = model_.cursor() - layout_.line(index).start + preedit_.cursor();
  const QPointF origin = lineOrigin(index);
  const qreal x = origin.x() + layout.lineAt(0).cursorToX(column);
  return QRect(qFloor(x), qFloor(origin.y()), 1, static_cast<qsizetype>(lineHeight()));
}

QList<QTextLayout::FormatRange> MemoGeometry::marksOf(qsizetype Index, const Marks& Marks) const {
  QList<QTextLayout::FormatRange> formats;
  const WrapLayout::Line& line = layout_.line(Index);
  const qsizetype end = line.start + line.length;
  const qsizetype bandFrom = qMax(Marks.bandStart, line.start);
  const qsizetype bandTo = qMin(Marks.bandEnd, end);
  if (bandFrom < bandTo) {
    QTextLayout::FormatRange band;
    band.start = bandFrom - line.start;
    band.length = bandTo - bandFrom;
    band.format.setBackground(Marks.bandColour);
    formats.append(band);
  }
  if (!Marks.marked) return formats;
  const TextStore& text = model_.text();
  for (qsizetype i = line.start; i < end; ++i) {
    if (!Marks.marked(text[i].unicode())) continue;
    qsizetype run = i + 1;
    while (run < end && Marks.marked(text[run].unicode())) ++run;
    QTextLayout::FormatRange wave;
    wave.start = i - line.start;
    wave.length = run - i;
    wave.format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
    wave.format.setUnderlineColor(Qt::red);
    formats.append(wave);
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
  const qsizetype visible = visibleLineCount() + 1;
  wrapped().layoutThroughLine(top_ + visible);
  const qsizetype last = qMin(layout_.lineCount(), top_ + visible);
  const qsizetype cursor = model_.cursor();
  // Only a cursor within the lines shown is drawn: finding its line would lay
  // out all the text before it.
  const bool cursorShown = Marks.cursor && top_ < last && cursor >= layout_.line(top_).start &&
                           cursor < layout_.line(last - 1).next;
  const qsizetype cursorLine = cursorShown ? lineOfOffset(cursor) : -1;
  const qsizetype dropLine = Marks.dropOffset >= 0 ? lineOfOffset(Marks.dropOffset) : -1;
  const qreal spaceWidth = layout_.advance(QLatin1Char(' '));
  const qsizetype from = Marks.selectionStart;
  const qsizetype to = Marks.selectionEnd;
  Painter.setPen(Colours.color(QPalette::Text));
  for (qsizetype i = top_; i < last; ++i) {
    const WrapLayout::Line& line = layout_.line(i);
    QTextLayout layout;
    prepareLayout(layout, i, true, marksOf(i, Marks));
    QList<QTextLayout::FormatRange> selections;
    const qsizetype a = qMax(from, line.start);
    const qsizetype b = qMin(to, line.start + line.length);
    if (a < b) {
      QTextLayout::FormatRange range;
      range.start = a - line.start;
      range.length = b - a;
      range.format.setBackground(Colours.brush(QPalette::Highlight));
      range.format.setForeground(Colours.brush(QPalette::HighlightedText));
      selections.append(range);
    }
    const QPointF origin = lineOrigin(i);
    layout.draw(&Painter, origin, selections);
    const qsizetype lineBreak = line.start + line.length;
    if (line.next == lineBreak + 1 && from <= lineBreak && lineBreak < to) {  // a selected break
      Painter.fillRect(QRectF(origin.x() + layout.lineAt(0).naturalTextWidth(), origin.y(),
                              spaceWidth, lineHeight()),
                       Colours.brush(QPalette::Highlight));
    }
    if (i == cursorLine) {
      const qsizetype composing = i == compositionLine() ? preedit_.cursor() : 0;
      layout.drawCursor(&Painter, origin, cursor - line.start + composing, 1);
    }
    if (i == dropLine) layout.drawCursor(&Painter, origin, Marks.dropOffset - line.start, 2);
  }
}

}  // namespace voskelin::memo
