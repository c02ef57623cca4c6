// SPDX-License-Identifier: MIT
#include "characters.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using voskelin::memo::characterAt;
using voskelin::memo::characterStep;
using voskelin::memo::joinedCharacter;
using voskelin::memo::TextStore;

// u"a😀\nb" with a lone high half at its end: a = 0, the pair = 1 and 2, the
// line break = 3, b = 4, the lone half = 5.
const QString kText =
    QStringLiteral("a") + QString::fromUtf8("\xF0\x9F\x98\x80") + "\nb" + QChar(0xD83D);

// Checks how offsets in a text map to whole characters, over one string holding a surrogate pair,
// a line break and a lone high half. The first test takes the character at an offset and the steps
// either way from it. Offset 2, inside the pair, gives the span 1 to 3, and offsets outside the
// text are clamped: -1 acts as 0, and 9 as the end, 6.
TEST(Characters, APairIsOneCharacterAndALoneHalfIsOneToo) {
  const TextStore text(kText);
  const struct {
    qsizetype offset;
    qsizetype from, to;
    qsizetype on, back;  // characterStep either way from offset
  } cases[] = {
      {0, 0, 1, 1, 0}, {1, 1, 3, 3, 0}, {2, 1, 3, 3, 1},  {3, 3, 4, 4, 1},
      {5, 5, 6, 6, 4}, {6, 6, 6, 6, 5}, {-1, 0, 1, 1, 0}, {9, 6, 6, 6, 5},
  };
  for (const auto& c : cases) {
    const voskelin::memo::CharacterSpan span = characterAt(text, c.offset);
    EXPECT_EQ(span.from, c.from) << c.offset;
    EXPECT_EQ(span.to, c.to) << c.offset;
    EXPECT_EQ(characterStep(text, c.offset, 1), c.on) << c.offset;
    EXPECT_EQ(characterStep(text, c.offset, -1), c.back) << c.offset;
  }
}

TEST(Characters, TheJoinedLinesCountEachCharacterOnceAndNoLineBreak) {
  const TextStore text(kText);
  const struct {
    qsizetype from, index;
    std::optional<qsizetype> at;  // where the character starts
  } cases[] = {
      {0, 0, 0}, {0, 1, 1}, {0, 2, 4}, {0, 3, 5}, {0, 4, std::nullopt}, {3, 0, 4}, {2, 0, 1},
  };
  // From 0, index 2 is b at 4, since the break at 3 isn't counted; starting at 2, inside the pair,
  // index 0 is the whole pair at 1.
  for (const auto& c : cases) {
    const auto found = joinedCharacter(text, c.from, c.index);
    // Stops the test on a mismatch, so c.at holds a value wherever found does.
    ASSERT_EQ(found.has_value(), c.at.has_value()) << c.from << " " << c.index;
    if (found) {
      EXPECT_EQ(found->from, *c.at) << c.from << " " << c.index;
    }
  }
}

}  // namespace
