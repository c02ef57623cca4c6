// SPDX-License-Identifier: MIT
#include "wrap_layout.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

namespace voskelin::memo {

namespace {

// How far back a break is looked for, where a run starts in a long
// paragraph.
constexpr qsizetype kBreakReach = 256;

// The line of Lines (sorted, contiguous) that holds Offset.
const DisplayLine& lineHolding(const std::vector<DisplayLine>& Lines, qsizetype Offset) {
  const auto after =
      std::upper_bound(Lines.begin(), Lines.end(), Offset,
                       [](qsizetype At, const DisplayLine& Line) { return At < Line.start; });
  return after == Lines.begin() ? Lines.front() : *std::prev(after);
}

void shift(std::vector<DisplayLine>& Lines, qsizetype By) {
  for (DisplayLine& line : Lines) {
    line.start += By;
    line.next += By;
  }
}

}  // namespace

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
  runs_.clear();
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

bool WrapLayout::isParagraphStart(qsizetype Offset) const {
  return Offset == 0 || (Offset <= text_.size() && text_.at(Offset - 1) == QLatin1Char('\n'));
}

// A line is worked out from its start alone, reading up to the first
// character that does not fit, which lies on the next line. So a change in
// line k can change line k - 1 (a word that now fits moves back), but no
// line before it.
WrapLayout::Line WrapLayout::wrapFrom(qsizetype Start) const {
  const qsizetype size = text_.size();
  static_cast<void>(advance(QLatin1Char(' ')));  // fills the Latin-1 widths read below
  qreal x = 0;
  qsizetype lastBreak = -1;
  qsizetype i = Start;
  while (i < size) {
    const QChar c = text_.at(i);
    if (c == QLatin1Char('\n')) break;
    if (i - Start == kLongestLine) {
      const qsizetype end = c.isLowSurrogate() ? i - 1 : i;
      return {Start, end - Start, end};
    }
    const qreal w = c.unicode() < 256 ? latinAdvance_[c.unicode()] : advance(c);
    if (c == QLatin1Char(' ')) {
      x += w;
      lastBreak = ++i;
      continue;
    }
    if (x + w > width_ && i > Start) {
      qsizetype end = lastBreak > Start ? lastBreak : i;
      if (end == i && c.isLowSurrogate() && i - 1 > Start) --end;
      return {Start, end - Start, end};
    }
    x += w;
    ++i;
  }
  return {Start, i - Start, i + 1};  // a paragraph's last line, the text's past its end
}

WrapLayout::Runs::iterator WrapLayout::runHolding(qsizetype Offset) {
  auto after = runs_.upper_bound(Offset);
  if (after == runs_.begin()) return runs_.end();
  const auto run = std::prev(after);
  return Offset < run->second.back().next ? run : runs_.end();
}

qsizetype WrapLayout::anchorFor(qsizetype Offset) {
  // A run that ends within reach before it goes on from its end.
  const auto after = runs_.upper_bound(Offset);
  if (after != runs_.begin()) {
    const qsizetype end = std::prev(after)->second.back().next;
    if (end <= Offset && Offset - end <= kReach) return end;
  }
  // The paragraph's start, where it is within reach.
  qsizetype from = Offset;
  const qsizetype limit = std::max<qsizetype>(0, Offset - kReach);
  while (from > limit && text_.at(from - 1) != QLatin1Char('\n')) --from;
  if (isParagraphStart(from)) return from;
  // Else a break a quarter of kReach before, so that the lines the user
  // sees around the place and walks to from there are of one run: where two
  // runs meet, the line before the later one ends short where a layout from
  // the paragraph's start would not, and that comes once in so many lines.
  // Where no break lies shortly before that, one shortly before the place
  // (before the end, which is on the last line).
  const qsizetype size = text_.size();
  for (const qsizetype place : {std::max(from, Offset - kReach / 4), Offset}) {
    qsizetype at = place < size ? place : place - 1;
    const qsizetype nearest = std::max<qsizetype>(from, place - kBreakReach);
    while (at > nearest && text_.at(at - 1) != QLatin1Char(' ')) --at;
    if (at > nearest || (at > 0 && text_.at(at - 1) == QLatin1Char(' '))) return at;
  }
  return Offset;
}

void WrapLayout::layOut(qsizetype Start, qsizetype Offset) {
  const qsizetype size = text_.size();
  // Lines already worked out are not worked out again.
  for (auto holding = runHolding(Start); holding != runs_.end(); holding = runHolding(Start)) {
    Start = holding->second.back().next;
    if (Start > size || Start > Offset) return;
  }
  auto next = runs_.upper_bound(Start);
  std::vector<Line> made;
  for (qsizetype at = Start;;) {
    Line line = wrapFrom(at);
    if (next != runs_.end() && line.next >= next->first) {
      // It meets the run after it: it ends where that run begins, and the
      // two are one run from now on.
      line.length = std::min(line.length, next->first - line.start);
      line.next = next->first;
      made.push_back(line);
      made.insert(made.end(), next->second.begin(), next->second.end());
      runs_.erase(next);
      break;
    }
    made.push_back(line);
    if (line.next > size || Offset < line.next) break;
    at = line.next;
  }
  // Joined to a run that ends where it starts.
  const auto after = runs_.upper_bound(Start);
  if (after != runs_.begin()) {
    std::vector<Line>& before = std::prev(after)->second;
    if (before.back().next == Start) {
      before.insert(before.end(), made.begin(), made.end());
      return;
    }
  }
  runs_.emplace(Start, std::move(made));
}

WrapLayout::Line WrapLayout::lineAt(qsizetype Offset) {
  Offset = std::clamp<qsizetype>(Offset, 0, text_.size());
  auto run = runHolding(Offset);
  if (run == runs_.end()) {
    layOut(anchorFor(Offset), Offset);
    run = runHolding(Offset);
  }
  return lineHolding(run->second, Offset);
}

std::optional<WrapLayout::Line> WrapLayout::lineAfter(const Line& Of) {
  if (Of.next > text_.size()) return std::nullopt;
  return lineAt(Of.next);
}

std::optional<WrapLayout::Line> WrapLayout::lineBefore(const Line& Of) {
  if (Of.start <= 0) return std::nullopt;
  const qsizetype before = Of.start - 1;
  const auto run = runHolding(before);
  if (run == runs_.end()) {
    // Laid out up to Of's run, from a paragraph's start within reach, or
    // from a break some lines before it.
    qsizetype anchor = anchorFor(before);
    if (!isParagraphStart(anchor) && anchor + kBreakReach > before) {
      const auto back = static_cast<qsizetype>(4 * unitsPerLine());
      anchor = anchorFor(std::max<qsizetype>(0, Of.start - back));
    }
    layOut(anchor, before);
  }
  return lineAt(before);
}

void WrapLayout::textChanged(qsizetype Offset, qsizetype Removed, qsizetype Inserted) {
  const qsizetype delta = Inserted - Removed;
  const qsizetype end = Offset + Removed;
  Runs kept;
  for (auto& [start, lines] : runs_) {
    const Line& last = lines.back();
    if (last.next <= Offset) {
      // Before the change: its last line may take back a word from the line
      // the change is in, unless it ends a paragraph.
      if (last.next != last.start + last.length + 1) lines.pop_back();
      if (!lines.empty()) kept.emplace(start, std::move(lines));
    } else if (start > Offset && start >= end) {
      // After it, moved with the text: kept where it starts a paragraph, or
      // where the change lies out of reach (a long paragraph's run); else
      // laid out again from its paragraph when needed.
      shift(lines, delta);
      const qsizetype moved = start + delta;
      if (isParagraphStart(moved) || moved - (Offset + Inserted) > kReach) {
        kept.emplace(moved, std::move(lines));
      }
    } else {
      // It holds the change: the lines before the one before it stay.
      const auto holding =
          std::upper_bound(lines.begin(), lines.end(), Offset,
                           [](qsizetype At, const Line& Line) { return At < Line.start; });
      const auto keptEnd = holding - lines.begin() >= 2 ? holding - 2 : lines.begin();
      if (keptEnd != lines.begin()) {
        lines.erase(keptEnd, lines.end());
        kept.emplace(start, std::move(lines));
      }
    }
  }
  runs_ = std::move(kept);
}

std::optional<qsizetype> WrapLayout::indexOf(const Line& Of) const {
  const auto first = runs_.find(0);
  if (first == runs_.end() || Of.start >= first->second.back().next) return std::nullopt;
  const std::vector<Line>& lines = first->second;
  const auto at =
      std::lower_bound(lines.begin(), lines.end(), Of.start,
                       [](const Line& Line, qsizetype Start) { return Line.start < Start; });
  return at - lines.begin();
}

WrapLayout::Line WrapLayout::lineNumber(qsizetype Index) {
  Line line = lineAt(0);
  for (;;) {
    const std::vector<Line>& lines = runs_.find(0)->second;
    if (Index < static_cast<qsizetype>(lines.size())) return lines[static_cast<size_t>(Index)];
    const std::optional<Line> more = lineAfter(lines.back());
    if (!more) return lines.back();
    line = *more;
  }
}

bool WrapLayout::complete() const {
  const auto first = runs_.find(0);
  return first != runs_.end() && first->second.back().next > text_.size();
}

bool WrapLayout::layOutAllUpTo(qsizetype Units) {
  if (text_.size() > Units) return false;
  static_cast<void>(lineNumber(text_.size() + 1));
  return true;
}

double WrapLayout::unitsPerLine() const {
  qsizetype units = 0;
  qsizetype lines = 0;
  for (const auto& [start, run] : runs_) {
    units += std::min(run.back().next, text_.size()) - start;
    lines += static_cast<qsizetype>(run.size());
  }
  if (lines > 0 && units > 0) return static_cast<double>(units) / static_cast<double>(lines);
  return std::max(1.0, std::floor(width_ / std::max<qreal>(1, advance(QLatin1Char('0')))));
}

}  // namespace voskelin::memo
