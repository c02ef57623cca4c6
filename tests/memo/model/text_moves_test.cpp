// SPDX-License-Identifier: MIT
// Word, paragraph and display-line bounds, found in a text alone.
#include "text_moves.h"

#include <gtest/gtest.h>

#include "qt_printers.h"

namespace {

using voskelin::memo::DisplayLine;
using voskelin::memo::TextSpan;
using voskelin::memo::TextStore;

// Each row gives an offset with the results of wordEndAfter and wordStartBefore. From 2 in "ab cd"
// the way forward crosses the space and ends at 5. Line breaks are separators like spaces, and
// offsets outside the text are held to it: -4 acts as 0, 99 as the end.
TEST(TextMoves, WordBoundsStepOverSeparatorsThenAWord) {
  struct Case {
    const char* text;
    qsizetype offset;
    qsizetype endAfter;
    qsizetype startBefore;
  };
  const Case cases[] = {
      {"ab cd", 0, 2, 0},  {"ab cd", 2, 5, 0},      {"ab cd", 3, 5, 0},
      {"ab cd", 5, 5, 3},  {"ab  \t\ncd", 2, 8, 0}, {"ab\ncd", 3, 5, 0},
      {"ab\ncd", 4, 5, 3}, {"   ", 1, 3, 0},        {"", 0, 0, 0},
      {"ab cd", -4, 2, 0}, {"ab cd", 99, 5, 3},     {"1001000 1101001", 7, 15, 0},
  };
  for (const Case& c : cases) {
    const TextStore text(QString::fromUtf8(c.text));
    // Needs no using declaration: the function is found through the namespace of its TextStore
    // argument.
    EXPECT_EQ(wordEndAfter(text, c.offset), c.endAfter) << c.text << " at " << c.offset;
    EXPECT_EQ(wordStartBefore(text, c.offset), c.startBefore) << c.text << " at " << c.offset;
  }
}

TEST(TextMoves, TheWordAndTheParagraphAroundAnOffset) {
  // The breaks are at 5 and 6 and the text ends at 11; spans run from a start to just past the
  // end.
  const TextStore text(QStringLiteral("ab cd\n\nef g"));
  EXPECT_EQ(wordAround(text, 4), (TextSpan{3, 5}));
  EXPECT_EQ(wordAround(text, 3), (TextSpan{3, 5})) << "at a word's start";
  EXPECT_EQ(wordAround(text, 5), (TextSpan{3, 5})) << "at its end";
  EXPECT_EQ(wordAround(text, 6), (TextSpan{6, 6})) << "between two line breaks";
  EXPECT_EQ(wordAround(text, 99), (TextSpan{10, 11})) << "clamped to the text";
  EXPECT_EQ(paragraphAround(text, 2), (TextSpan{0, 5}));
  // An offset at a line break belongs to the paragraph that the break ends.
  EXPECT_EQ(paragraphAround(text, 5), (TextSpan{0, 5})) << "before its line break";
  EXPECT_EQ(paragraphAround(text, 6), (TextSpan{6, 6})) << "an empty paragraph";
  EXPECT_EQ(paragraphAround(text, 11), (TextSpan{7, 11})) << "the last, without a break";
  EXPECT_EQ(paragraphAround(TextStore(), 0), (TextSpan{0, 0}));
}

TEST(TextMoves, ADisplayLineEndsBeforeTheSpaceItWrapsAt) {
  const TextStore text(QStringLiteral("abc defghij\nk"));
  // "abc " wrapped at the space; "defg" and "hij" wrapped inside a word;
  // "k" after a line break.
  EXPECT_EQ(displayLineEnd(text, DisplayLine{0, 4, 4}), 3);
  // Ends in a letter, so nothing is left off; the line before it loses its space, 4 becoming 3.
  EXPECT_EQ(displayLineEnd(text, DisplayLine{4, 4, 8}), 8);
  // next is 12, one more than 8 + 3, as the '\n' lies between.
  EXPECT_EQ(displayLineEnd(text, DisplayLine{8, 3, 12}), 11) << "before the line break";
  EXPECT_EQ(displayLineEnd(text, DisplayLine{12, 1, 14}), 13);
  EXPECT_EQ(displayLineEnd(TextStore(), DisplayLine{0, 0, 1}), 0);
}

}  // namespace
