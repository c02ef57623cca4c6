// SPDX-License-Identifier: MIT
// Characters in a memo's text, which counts UTF-16 units: a surrogate pair
// (a character beyond the first 65,536, such as an emoji) is one character
// of two units, and a lone half is a character of its own.
#pragma once

#include <QtGlobal>
#include <optional>

#include "text_store.h"

namespace voskelin::memo {

// The units of one character: [from, to).
struct CharacterSpan {
  qsizetype from = 0;
  qsizetype to = 0;
};

// The character that holds the unit at Offset (clamped to the text); at the
// end of the text, the empty span there.
// Example: in u"a😀" (a pair at 1 and 2), characterAt(Text, 2) is {1, 3}.
[[nodiscard]] CharacterSpan characterAt(const TextStore& Text, qsizetype Offset);

// The offset one character on from Offset (Direction 1) or back (-1),
// clamped to the text: a pair is stepped over whole.
[[nodiscard]] qsizetype characterStep(const TextStore& Text, qsizetype Offset, int Direction);

// The character Index characters (from 0) on from From, line breaks left
// out, as the lines of a cloud are joined; nothing where the text ends first.
// Example: in u"a\nb", joinedCharacter(Text, 0, 1) is {2, 3}.
[[nodiscard]] std::optional<CharacterSpan> joinedCharacter(const TextStore& Text, qsizetype From,
                                                           qsizetype Index);

}  // namespace voskelin::memo
