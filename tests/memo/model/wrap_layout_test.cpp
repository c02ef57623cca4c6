// SPDX-License-Identifier: MIT
// Where texts break into display lines, worked out all at once, line by line,
// and again after an edit.
#include "wrap_layout.h"

#include <gtest/gtest.h>

#include "qt_printers.h"

#include <random>
#include <vector>

namespace {

using voskelin::memo::TextStore;
using voskelin::memo::WrapLayout;

// Every character one unit wide, so widths count characters.
qreal unitWidth(QChar) {
  return 1;
}

std::vector<int> startsOf(WrapLayout& Layout) {
  Layout.layoutThroughLine(1 << 30);
  std::vector<int> starts;
  for (int i = 0; i < Layout.lineCount(); ++i) starts.push_back(Layout.line(i).start);
  return starts;
}

TEST(WrapLayout, BreaksAfterTheLastSpaceThatFitsOrInsideALongWord) {
  const QString smile = QString::fromUtf8("\U0001F600");  // two UTF-16 units
  struct Case {
    const char* name;
    QString text;
    qreal width;
    std::vector<int> starts;
  };
  const Case cases[] = {
      {"empty text", "", 5, {0}},
      {"fits", "abc", 5, {0}},
      {"exactly fits", "abcde", 5, {0}},
      {"at spaces", "ab cd efghijk", 5, {0, 6, 11}},
      {"spaces hang past the edge", "ab      cd", 4, {0, 8}},
      {"a run without spaces", QString(12, 'x'), 5, {0, 5, 10}},
      {"a run after a word", "ab " + QString(7, 'x'), 5, {0, 3, 8}},
      {"line breaks end lines", "a\nb\n\nc", 5, {0, 2, 4, 5}},
      {"a final break opens an empty line", "ab\n", 5, {0, 3}},
      {"a surrogate pair stays whole", "abc" + smile + "d", 4, {0, 3}},
      {"a tab is eight spaces wide", "a\tb", 5, {0, 1, 2}},
      {"below one counts as one", "abc", 0, {0, 1, 2}},
      {"a cloud", "1001000 1101001 100001", 16, {0, 16}},
  };
  for (const Case& c : cases) {
    const TextStore store(c.text);
    WrapLayout layout(store, unitWidth);
    layout.setWidth(c.width);
    EXPECT_EQ(startsOf(layout), c.starts) << c.name;
    EXPECT_TRUE(layout.complete()) << c.name;
    const WrapLayout::Line& last = layout.line(layout.lineCount() - 1);
    EXPECT_EQ(last.start + last.length, c.text.size()) << c.name;
  }
}

TEST(WrapLayout, WorksOutOnlyTheLinesAskedFor) {
  const TextStore text("1101000 1101001 " + QString(1000, '1'));  // 1 + 1 + 100 lines
  WrapLayout layout(text, unitWidth);
  layout.setWidth(10);
  layout.layoutThroughLine(2);
  EXPECT_EQ(layout.lineCount(), 3);
  EXPECT_FALSE(layout.complete());
  // The bottom of the view asks one line past what it shows, more than once.
  layout.layoutThroughLine(2);
  layout.layoutThroughLine(3);
  EXPECT_EQ(layout.lineCount(), 4);

  EXPECT_EQ(layout.lineOfOffset(16 + 55), 7);
  EXPECT_EQ(layout.lineCount(), 8);
  EXPECT_EQ(layout.lineOfOffset(static_cast<int>(text.size())), 101);  // the end
  EXPECT_TRUE(layout.complete());
}

TEST(WrapLayout, AnEditRedoesTheLinesItTouchesAsAFreshLayoutWould) {
  struct Case {
    const char* name;
    int from;
    int removed;
    QString inserted;
  };
  const Case cases[] = {
      {"a space splits a run", 14, 0, " "},
      {"a run grows in the middle paragraph", 12, 0, "xxxxxxxx"},
      {"a line break joins away", 9, 1, ""},
      {"a new paragraph at the end", 28, 0, "\nnew words"},
      {"the first character goes", 0, 1, ""},
      {"a word shortened fits back on the line before", 16, 6, ""},
      {"a space at a line's start hangs on the line before", 8, 0, " "},
  };
  for (const Case& c : cases) {
    TextStore text("one two\nthree" + QString(10, 'x') + "\nfour five");
    WrapLayout layout(text, unitWidth);
    layout.setWidth(6);
    startsOf(layout);
    text.replace(c.from, c.removed, c.inserted);
    layout.invalidateFrom(c.from);

    WrapLayout fresh(text, unitWidth);
    fresh.setWidth(6);
    EXPECT_EQ(startsOf(layout), startsOf(fresh)) << c.name;
  }

  // Seeded random edits of words, spaces and line breaks, each laid out
  // partly (as a view shows the top) and compared with a fresh layout.
  for (unsigned seed = 1; seed <= 300; ++seed) {
    std::mt19937 random(seed);
    const auto below = [&](int N) { return std::uniform_int_distribution<int>(0, N - 1)(random); };
    TextStore text;
    WrapLayout layout(text, unitWidth);
    layout.setWidth(7);
    for (int step = 0; step < 40; ++step) {
      const int from = below(static_cast<int>(text.size()) + 1);
      const int removed = std::min(below(4), static_cast<int>(text.size()) - from);
      QString inserted;
      for (int n = below(6); n > 0; --n)
        inserted += QStringLiteral("ab \n")[below(4) == 0 ? 2 + below(2) : below(2)];
      layout.layoutThroughLine(below(12));
      text.replace(from, removed, inserted);
      layout.invalidateFrom(from);
      WrapLayout fresh(text, unitWidth);
      fresh.setWidth(7);
      ASSERT_EQ(startsOf(layout), startsOf(fresh)) << "seed " << seed << " step " << step;
    }
  }
}

TEST(WrapLayout, AnotherWidthOrFontLaysOutAgain) {
  const TextStore text(QStringLiteral("ab cd ef"));
  qreal wide = 1;
  WrapLayout layout(text, [&](QChar) { return wide; });
  layout.setWidth(5);
  EXPECT_EQ(startsOf(layout), (std::vector<int>{0, 6}));
  layout.setWidth(3);
  EXPECT_EQ(startsOf(layout), (std::vector<int>{0, 3, 6}));
  wide = 2;
  layout.setCharWidth([&](QChar) { return wide; });
  EXPECT_EQ(layout.advance('a'), 2);
  EXPECT_EQ(layout.advance('\t'), 2 * WrapLayout::kTabColumns);
  EXPECT_EQ(startsOf(layout), (std::vector<int>{0, 1, 3, 4, 6, 7}));
}

}  // namespace
