// SPDX-License-Identifier: MIT
#include "wrap_layout.h"

#include <algorithm>
#include <utility>

namespace voskelin::memo {

WrapLayout::WrapLayout(const TextStore& Text, CharWidth Width)
    : text_(Text), charWidth_(std::move(Width)) {}

void WrapLayout::setCharWidth(CharWidth Width) {
  charWidth_ = std::move(Width);
  latinKnown_ = false;
  otherAdvance_.clear();
  invalidateAll();
}

void WrapLayout::setWidth(qreal Width) {
  Width = std::max<qreal>(1, Width);
  if (Width == width_) return;
  width_ = Width;
  invalidateAll();
}

void WrapLayout::invalidateAll() {
  lines_.clear();
}

// A line is worked out from its start alone, reading up to the first
// character that does not fit, which lies on the next line. So a change in
// line k can change line k - 1 (a word that now fits moves back), but no
// line before it: lines from k - 1 on are worked out again, and the search
// for k costs log n, not a scan back to the paragraph's start (a cloud is
// one paragraph of tens of millions of characters).
void WrapLayout::invalidateFrom(qsizetype Offset) {
  const qsizetype holding = lineHolding(Offset);
  lines_.erase(lines_.begin() + std::max(qsizetype{0}, holding - 1), lines_.end());
}

qsizetype WrapLayout::lineHolding(qsizetype Offset) const {
  const auto after =
      std::upper_bound(lines_.begin(), lines_.end(), Offset,
                       [](qsizetype offset, const Line& line) { return offset < line.start; });
  return std::max(qsizetype{0}, static_cast<qsizetype>(after - lines_.begin()) - 1);
}

qreal WrapLayout::advance(QChar Character) const {
  if (!latinKnown_) {
    for (int c = 0; c < 256; ++c) latinAdvance_[c] = charWidth_(QChar(c));
    latinAdvance_['\t'] = kTabColumns * latinAdvance_[' '];
    latinKnown_ = true;
  }
  const char16_t unit = Character.unicode();
  if (unit < 256) return latinAdvance_[unit];
  auto found = otherAdvance_.constFind(unit);
  if (found != otherAdvance_.constEnd()) return *found;
  const qreal width = charWidth_(Character);
  otherAdvance_.insert(unit, width);
  return width;
}

bool WrapLayout::complete() const {
  return !lines_.empty() && lines_.back().next > text_.size();
}

void WrapLayout::layoutThroughLine(qsizetype Index) {
  const qsizetype size = text_.size();
  static_cast<void>(advance(QLatin1Char(' ')));  // fills the Latin-1 widths read below
  while (lineCount() <= Index && !complete()) {
    const qsizetype start = lines_.empty() ? 0 : lines_.back().next;
    const auto text = [this](qsizetype Offset) { return text_.at(Offset); };
    // The paragraph's end is found on the way: a cloud is one paragraph of
    // millions of characters, of which a view shows a few hundred.
    qreal x = 0;
    qsizetype lastBreak = -1;
    qsizetype i = start;
    bool wrapped = false;
    while (i < size && text(i) != QLatin1Char('\n')) {
      const QChar c = text(i);
      const qreal w = c.unicode() < 256 ? latinAdvance_[c.unicode()] : advance(c);
      if (c == QLatin1Char(' ')) {
        x += w;
        lastBreak = ++i;
        continue;
      }
      if (x + w > width_ && i > start) {
        qsizetype end = lastBreak > start ? lastBreak : i;
        if (end == i && text(i).isLowSurrogate() && i - 1 > start) --end;
        lines_.push_back({start, end - start, end});
        wrapped = true;
        break;
      }
      x += w;
      ++i;
    }
    if (!wrapped) lines_.push_back({start, i - start, i + 1});
  }
}

void WrapLayout::layoutThroughOffset(qsizetype Offset) {
  layoutThroughLine(0);
  while (!complete() && lines_.back().next <= Offset) layoutThroughLine(lineCount());
}

qsizetype WrapLayout::lineOfOffset(qsizetype Offset) {
  layoutThroughOffset(Offset);
  return lineHolding(Offset);
}

}  // namespace voskelin::memo
