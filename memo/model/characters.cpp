// SPDX-License-Identifier: MIT
#include "characters.h"

#include <algorithm>

namespace voskelin::memo {

CharacterSpan characterAt(const TextStore& Text, qsizetype Offset) {
  const qsizetype size = Text.size();
  const qsizetype at = std::clamp(Offset, qsizetype{0}, size);
  // Checked before any unit is read, since there is none at size; an empty text ends here too.
  if (at == size) return {at, at};
  if (Text[at].isLowSurrogate() && at > 0 && Text[at - 1].isHighSurrogate())
    return {at - 1, at + 1};
  if (Text[at].isHighSurrogate() && at + 1 < size && Text[at + 1].isLowSurrogate()) {
    return {at, at + 2};
  }
  return {at, at + 1};
}

qsizetype characterStep(const TextStore& Text, qsizetype Offset, int Direction) {
  const qsizetype at = std::clamp(Offset, qsizetype{0}, Text.size());
  // At the end the empty span's to is the size, so a step on stays there.
  if (Direction > 0) return characterAt(Text, at).to;
  // Looks up the unit before: with a pair at 1 and 2, offset 3 finds unit 2 and gives 1.
  return at == 0 ? 0 : characterAt(Text, at - 1).from;
}

std::optional<CharacterSpan> joinedCharacter(const TextStore& Text, qsizetype From,
                                             qsizetype Index) {
  for (qsizetype at = std::max(From, qsizetype{0}); at < Text.size();) {
    const CharacterSpan character = characterAt(Text, at);
    // The order matters: a line break fails the first test, so Index counts down only for other
    // characters.
    if (Text[at] != QLatin1Char('\n') && Index-- == 0) return character;
    at = character.to;
  }
  return std::nullopt;
}

}  // namespace voskelin::memo
