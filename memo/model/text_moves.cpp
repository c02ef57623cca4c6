// SPDX-License-Identifier: MIT
#include "text_moves.h"

#include <algorithm>

namespace voskelin::memo {

namespace {

bool separatesWords(QChar Character) {
  return Character.isSpace();
}

qsizetype clamped(const TextStore& Text, qsizetype Offset) {
  return std::clamp(Offset, qsizetype{0}, Text.size());
}

}  // namespace

// Separators are skipped before the word, so from 2 in "ab cd" the result is 5; with no word left
// it is the end of the text.
qsizetype wordEndAfter(const TextStore& Text, qsizetype Offset) {
  Offset = clamped(Text, Offset);
  while (Offset < Text.size() && separatesWords(Text[Offset])) ++Offset;
  while (Offset < Text.size() && !separatesWords(Text[Offset])) ++Offset;
  return Offset;
}

// Looks at the unit before Offset, so from the start of a word it goes on to the previous one: 3
// in "ab cd" gives 0.
qsizetype wordStartBefore(const TextStore& Text, qsizetype Offset) {
  Offset = clamped(Text, Offset);
  while (Offset > 0 && separatesWords(Text[Offset - 1])) --Offset;
  while (Offset > 0 && !separatesWords(Text[Offset - 1])) --Offset;
  return Offset;
}

TextSpan wordAround(const TextStore& Text, qsizetype Offset) {
  TextSpan word{clamped(Text, Offset), clamped(Text, Offset)};
  while (word.from > 0 && !separatesWords(Text[word.from - 1])) --word.from;
  while (word.to < Text.size() && !separatesWords(Text[word.to])) ++word.to;
  return word;
}

TextSpan paragraphAround(const TextStore& Text, qsizetype Offset) {
  Offset = clamped(Text, Offset);
  // A break at Offset itself ends this paragraph, so the search back starts one unit earlier. In
  // "ab\ncd", 2 gives [0, 2): nothing is found before it, and -1 + 1 is 0.
  const qsizetype end = Text.indexOf(QLatin1Char('\n'), Offset);
  return {Offset > 0 ? Text.lastIndexOf(QLatin1Char('\n'), Offset - 1) + 1 : 0,
          end < 0 ? Text.size() : end};
}

qsizetype displayLineEnd(const TextStore& Text, const DisplayLine& Line) {
  // With start 0, length 3 and next 3, "ab " ends at 2.
  const qsizetype end = Line.start + Line.length;
  // One wrapped inside a long word ends after its last character.
  const bool hangs = Line.next == end && Line.length > 0 && Text[end - 1].isSpace();
  return hangs ? end - 1 : end;
}

}  // namespace voskelin::memo
