// SPDX-License-Identifier: MIT
// Where a text breaks into display lines at a width, worked out only where
// someone looks.
//
// A memo that shows a cloud of billions of characters on one line can lay
// out neither the whole paragraph nor all the text before the part it shows.
// This layout works out runs of lines where they are asked for, with the
// width of each character from a function it is given (and caches): from the
// start of the paragraph, where that lies within kReach; in a longer
// paragraph from a break shortly before, where a layout from the paragraph's
// start might break a little otherwise. Where such a run meets a run laid
// out earlier, the line that reaches into it ends where it begins: the view
// never jumps. Runs are kept, shifted with each change of the text, until
// the width or the character widths change. It knows nothing of widgets or
// painting.
//
// The rule: a display line takes as many characters as fit, broken after the
// last space that fits, or inside a word longer than the width (never between
// the halves of a surrogate pair). Spaces at the end of a line hang past the
// edge, as in Qt's own text boxes. A line never spans a line break ('\n'),
// and holds kLongestLine units at most: a run of spaces, or of characters
// that take no width (NUL), goes on on the next line, so that no line is
// more than a painter or a screen reader can take in at once.
// Example, every character 1 wide, width 5: "ab cd efghijk" breaks into
// "ab cd " (the space hangs), "efghi", "jk".
#pragma once

#include <QHash>
#include <QString>
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "display_line.h"
#include "text_store.h"

namespace voskelin::memo {

class WrapLayout {
 public:
  // One display line. Offsets count UTF-16 units of the text.
  using Line = DisplayLine;
  using CharWidth = std::function<qreal(QChar)>;

  // How far back a paragraph's start is looked for: a paragraph longer than
  // this is laid out from breaks near where it is shown.
  static constexpr qsizetype kReach = qsizetype{1} << 16;
  // The most units a display line holds, more than fit across the widest
  // screen in any font a memo shows.
  static constexpr qsizetype kLongestLine = 2048;

  // Text must outlive the layout; tell it of every change with textChanged().
  WrapLayout(const TextStore& Text, CharWidth Width);

  // New character widths (another font): everything is worked out again.
  void setCharWidth(CharWidth Width);
  // A width below 1 counts as 1. Another width drops the lines worked out.
  void setWidth(qreal Width);
  [[nodiscard]] qreal width() const { return width_; }

  // The text changed at Offset: Removed units gave way to Inserted ones.
  // The lines from the one before the change on are worked out again when
  // next asked for; runs after it move with the text.
  void textChanged(qsizetype Offset, qsizetype Removed, qsizetype Inserted);
  void invalidateAll();

  // The display line that holds Offset (the last line, at the end).
  [[nodiscard]] Line lineAt(qsizetype Offset);
  // The line after Line, or before it; nothing past the last or the first.
  [[nodiscard]] std::optional<Line> lineAfter(const Line& Of);
  [[nodiscard]] std::optional<Line> lineBefore(const Line& Of);

  // How many lines lie before Line, where the lines from the start of the
  // text to it are worked out; else nothing.
  [[nodiscard]] std::optional<qsizetype> indexOf(const Line& Of) const;
  // The line Index lines from the start of the text, worked out from there.
  [[nodiscard]] Line lineNumber(qsizetype Index);
  // Whether every line from the start to the end is worked out.
  [[nodiscard]] bool complete() const;
  // Lays out the whole text from its start, where it has no more than
  // Units units (a short text, for a scroll bar); whether it did.
  bool layOutAllUpTo(qsizetype Units);
  // The units a line holds on average, of the lines worked out (or as many
  // as the width takes of average characters, where none are).
  [[nodiscard]] double unitsPerLine() const;

  // The width of one character, cached; a tab is as wide as kTabColumns spaces.
  [[nodiscard]] qreal advance(QChar Character) const;
  static constexpr qreal kTabColumns = 8;

 private:
  using Runs = std::map<qsizetype, std::vector<Line>>;

  // The line that starts at Start, as the rule breaks it.
  [[nodiscard]] Line wrapFrom(qsizetype Start) const;
  // The run holding Offset, or the end of runs_.
  [[nodiscard]] Runs::iterator runHolding(qsizetype Offset);
  // Where a run towards Offset begins: the end of a run within reach before
  // it, the paragraph's start within reach, or a break shortly before it.
  [[nodiscard]] qsizetype anchorFor(qsizetype Offset);
  // Lays out lines from Start (a line's start) until one holds Offset, or
  // the next run is met; keeps them, joined to the runs they meet.
  void layOut(qsizetype Start, qsizetype Offset);
  [[nodiscard]] bool isParagraphStart(qsizetype Offset) const;

  const TextStore& text_;
  CharWidth charWidth_;
  qreal width_ = 1;
  Runs runs_;  // by the first offset of their first line; no two overlap

  mutable std::array<qreal, 256> latinAdvance_{};
  mutable QHash<char16_t, qreal> otherAdvance_;
  mutable bool latinKnown_ = false;
};

}  // namespace voskelin::memo
