// SPDX-License-Identifier: MIT
// Where a text breaks into display lines at a width, worked out only as far
// as someone asks.
//
// A memo that shows a cloud of millions of characters on one line cannot lay
// out the whole paragraph at every change. This layout wraps line after line
// from the top, with the width of each character from a function it is given
// (and caches), and keeps what it has worked out until the text, the width or
// the character widths change. It knows nothing of widgets or painting.
//
// The rule: a display line takes as many characters as fit, broken after the
// last space that fits, or inside a word longer than the width (never between
// the halves of a surrogate pair). Spaces at the end of a line hang past the
// edge, as in Qt's own text boxes. A line never spans a line break ('\n').
// Example, every character 1 wide, width 5: "ab cd efghijk" breaks into
// "ab cd " (the space hangs), "efghi", "jk".
#pragma once

#include <QHash>
#include <QString>
#include <array>
#include <functional>
#include <vector>

#include "display_line.h"
#include "text_store.h"

namespace voskelin::memo {

class WrapLayout {
 public:
  // One display line. Offsets count UTF-16 units of the text.
  using Line = DisplayLine;
  using CharWidth = std::function<qreal(QChar)>;

  // Text must outlive the layout; tell it of every change with invalidate*().
  WrapLayout(const TextStore& Text, CharWidth Width);

  // New character widths (another font): everything is worked out again.
  void setCharWidth(CharWidth Width);
  // A width below 1 counts as 1. Another width drops the lines worked out.
  void setWidth(qreal Width);
  [[nodiscard]] qreal width() const { return width_; }

  // The text changed from Offset on: the line before the one that held
  // Offset, and all after it, are worked out again when next needed.
  void invalidateFrom(qsizetype Offset);
  void invalidateAll();

  // Works out lines through line Index (or all there are, if fewer).
  void layoutThroughLine(qsizetype Index);
  // Works out lines through the one that holds Offset.
  void layoutThroughOffset(qsizetype Offset);
  // Whether the last line of the text is worked out.
  [[nodiscard]] bool complete() const;
  // The line holding Offset; works out lines as far as it.
  [[nodiscard]] qsizetype lineOfOffset(qsizetype Offset);

  // The lines worked out so far.
  [[nodiscard]] qsizetype lineCount() const { return static_cast<qsizetype>(lines_.size()); }
  [[nodiscard]] const Line& line(qsizetype Index) const {
    return lines_[static_cast<size_t>(Index)];
  }

  // The width of one character, cached; a tab is as wide as kTabColumns spaces.
  [[nodiscard]] qreal advance(QChar Character) const;
  static constexpr qreal kTabColumns = 8;

 private:
  // Among the lines worked out, the last one starting at or before Offset
  // (0 when there are none).
  [[nodiscard]] qsizetype lineHolding(qsizetype Offset) const;

  const TextStore& text_;
  CharWidth charWidth_;
  qreal width_ = 1;
  std::vector<Line> lines_;

  mutable std::array<qreal, 256> latinAdvance_{};
  mutable QHash<char16_t, qreal> otherAdvance_;
  mutable bool latinKnown_ = false;
};

}  // namespace voskelin::memo
