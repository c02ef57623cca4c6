// SPDX-License-Identifier: MIT
// Where texts break into display lines: all at once, only where asked, and
// again after an edit; and in a paragraph too long to lay out from its start.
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

// The lines from the first to the last, as the layout walks them.
std::vector<WrapLayout::Line> linesOf(WrapLayout& Layout) {
  std::vector<WrapLayout::Line> lines{Layout.lineAt(0)};
  while (const std::optional<WrapLayout::Line> next = Layout.lineAfter(lines.back())) {
    lines.push_back(*next);
  }
  return lines;
}

std::vector<qsizetype> startsOf(WrapLayout& Layout) {
  std::vector<qsizetype> starts;
  for (const WrapLayout::Line& line : linesOf(Layout)) starts.push_back(line.start);
  return starts;
}

TEST(WrapLayout, BreaksAfterTheLastSpaceThatFitsOrInsideALongWord) {
  const QString smile = QString::fromUtf8("\U0001F600");  // two UTF-16 units
  struct Case {
    const char* name;
    QString text;
    qreal width;
    std::vector<qsizetype> starts;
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
      {"spaces hang no further than the longest line",
       "ab" + QString(2 * WrapLayout::kLongestLine, ' ') + "cd",
       4,
       {0, WrapLayout::kLongestLine, 2 * WrapLayout::kLongestLine}},
  };
  for (const Case& c : cases) {
    const TextStore store(c.text);
    WrapLayout layout(store, unitWidth);
    layout.setWidth(c.width);
    EXPECT_EQ(startsOf(layout), c.starts) << c.name;
    EXPECT_TRUE(layout.complete()) << c.name;
    const WrapLayout::Line last = linesOf(layout).back();
    EXPECT_EQ(last.start + last.length, c.text.size()) << c.name;
    EXPECT_EQ(layout.lineAt(c.text.size()).start, last.start) << c.name << ": the end is on it";
    EXPECT_FALSE(layout.lineBefore(layout.lineAt(0))) << c.name;
  }
}

TEST(WrapLayout, CharactersOfNoWidthFillNoLineBeyondTheLongest) {
  // A file of NUL bytes: characters the font draws with no width.
  const auto width = [](QChar Character) { return Character.unicode() == 0 ? 0.0 : 1.0; };
  const qsizetype longest = WrapLayout::kLongestLine;
  const QString smile = QString::fromUtf8("\U0001F600");
  struct Case {
    const char* name;
    QString text;
    std::vector<qsizetype> starts;
  };
  const Case cases[] = {
      {"NULs",
       QString(2 * longest + 1, QChar(0)) + "\nab",
       {0, longest, 2 * longest, 2 * longest + 2}},
      {"a pair stays whole", QString(longest - 1, QChar(0)) + smile + "d", {0, longest - 1}},
  };
  for (const Case& c : cases) {
    const TextStore store(c.text);
    WrapLayout layout(store, width);
    layout.setWidth(5);
    EXPECT_EQ(startsOf(layout), c.starts) << c.name;
    // Found where asked, as when laid out from the start.
    WrapLayout asked(store, width);
    asked.setWidth(5);
    EXPECT_EQ(asked.lineAt(c.starts[1] + 1).start, c.starts[1]) << c.name;
  }
}

TEST(WrapLayout, FindsALineWithoutLayingOutTheTextBeforeIt) {
  QString text;
  for (int i = 0; i < 1000; ++i) text += "paragraph " + QString::number(i) + " of words\n";
  const TextStore store(text);
  WrapLayout layout(store, unitWidth);
  layout.setWidth(12);
  WrapLayout whole(store, unitWidth);
  whole.setWidth(12);
  const std::vector<WrapLayout::Line> all = linesOf(whole);
  const auto sameAs = [](const WrapLayout::Line& A, const WrapLayout::Line& B) {
    return A.start == B.start && A.length == B.length && A.next == B.next;
  };

  const WrapLayout::Line last = layout.lineAt(store.size() - 2);  // in the last paragraph
  EXPECT_TRUE(sameAs(last, all[all.size() - 2]));
  EXPECT_FALSE(layout.indexOf(last)) << "nothing from the start is laid out";
  EXPECT_FALSE(layout.complete());
  // Walking up from it finds the lines a layout from the start makes.
  const std::optional<WrapLayout::Line> before = layout.lineBefore(last);
  ASSERT_TRUE(before);
  EXPECT_TRUE(sameAs(*before, all[all.size() - 3]));
  EXPECT_TRUE(sameAs(layout.lineNumber(3), all[3]));
  EXPECT_EQ(layout.indexOf(layout.lineNumber(3)), 3);
}

TEST(WrapLayout, AnEditRedoesTheLinesItTouchesAsAFreshLayoutWould) {
  struct Case {
    const char* name;
    qsizetype from;
    qsizetype removed;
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
    layout.textChanged(c.from, c.removed, c.inserted.size());

    WrapLayout fresh(text, unitWidth);
    fresh.setWidth(6);
    EXPECT_EQ(startsOf(layout), startsOf(fresh)) << c.name;
  }

  // Seeded random edits of words, spaces and line breaks, with lines looked
  // up at random places between them (as views here and there show them),
  // each compared with a fresh layout.
  for (unsigned seed = 1; seed <= 300; ++seed) {
    std::mt19937 random(seed);
    const auto below = [&](qsizetype N) {
      return std::uniform_int_distribution<qsizetype>(0, N - 1)(random);
    };
    TextStore text;
    WrapLayout layout(text, unitWidth);
    layout.setWidth(7);
    for (int step = 0; step < 40; ++step) {
      const qsizetype from = below(text.size() + 1);
      const qsizetype removed = std::min(below(4), text.size() - from);
      QString inserted;
      for (qsizetype n = below(6); n > 0; --n)
        inserted += QStringLiteral("ab \n")[below(4) == 0 ? 2 + below(2) : below(2)];
      for (qsizetype n = below(3); n > 0; --n)
        static_cast<void>(layout.lineAt(below(text.size() + 1)));
      text.replace(from, removed, inserted);
      layout.textChanged(from, removed, inserted.size());
      WrapLayout fresh(text, unitWidth);
      fresh.setWidth(7);
      ASSERT_EQ(startsOf(layout), startsOf(fresh)) << "seed " << seed << " step " << step;
    }
  }
}

// A paragraph longer than the layout looks back is laid out from breaks near
// where it is asked for: the lines stay contiguous, each within the width,
// and the same whichever way they are walked.
TEST(WrapLayout, ALongParagraphIsLaidOutWhereAskedAndMeetsWithoutAGap) {
  QString words;
  std::mt19937 random(11);
  while (words.size() < 3 * WrapLayout::kReach) {
    words += QString(std::uniform_int_distribution<int>(1, 8)(random), '1') + ' ';
  }
  const TextStore text(words);
  WrapLayout layout(text, unitWidth);
  layout.setWidth(20);
  // Looked up at the end first, then in the middle, then from the start.
  const WrapLayout::Line end = layout.lineAt(text.size());
  EXPECT_GT(end.next, text.size()) << "the last line";
  EXPECT_FALSE(layout.indexOf(end));
  static_cast<void>(layout.lineAt(text.size() / 2));
  const std::vector<WrapLayout::Line> forward = linesOf(layout);
  std::vector<WrapLayout::Line> backward{layout.lineAt(text.size())};
  while (const std::optional<WrapLayout::Line> before = layout.lineBefore(backward.back())) {
    backward.push_back(*before);
  }
  std::reverse(backward.begin(), backward.end());
  ASSERT_EQ(forward.size(), backward.size());
  for (size_t i = 0; i < forward.size(); ++i) {
    EXPECT_EQ(forward[i].start, backward[i].start) << i;
    if (i + 1 < forward.size()) {
      ASSERT_EQ(forward[i].next, forward[i + 1].start) << i;
    }
    // What does not hang past the edge fits.
    qsizetype shown = forward[i].length;
    while (shown > 0 && text[forward[i].start + shown - 1] == ' ') --shown;
    EXPECT_LE(shown, 20) << i;
    EXPECT_GT(forward[i].length, 0) << i;
  }
  EXPECT_TRUE(layout.complete());
}

// Far into a paragraph longer than the layout looks back, the lines around
// the place asked for and the lines walked up from there are full: where two
// runs meet, a line ends short, and that comes seldom, not every few lines.
TEST(WrapLayout, FarIntoALongParagraphTheLinesWalkedUpAreFull) {
  QString words;
  for (int i = 0; words.size() < 4 * WrapLayout::kReach; ++i) {
    words += QStringLiteral("w%1 ").arg(i % 1000000, 6, 10, QLatin1Char('0'));
  }
  const TextStore text(words);
  WrapLayout layout(text, unitWidth);
  layout.setWidth(96);  // twelve words of eight
  for (const qsizetype place : {text.size(), text.size() / 2}) {
    WrapLayout::Line line = layout.lineAt(place);
    for (int up = 0; up < 150; ++up) {
      const std::optional<WrapLayout::Line> before = layout.lineBefore(line);
      ASSERT_TRUE(before);
      EXPECT_EQ(before->length, 96) << place << ", " << up + 1 << " lines up";
      line = *before;
    }
  }
}

TEST(WrapLayout, AnotherWidthOrFontLaysOutAgain) {
  const TextStore text(QStringLiteral("ab cd ef"));
  qreal wide = 1;
  WrapLayout layout(text, [&](QChar) { return wide; });
  layout.setWidth(5);
  EXPECT_EQ(startsOf(layout), (std::vector<qsizetype>{0, 6}));
  layout.setWidth(3);
  EXPECT_EQ(startsOf(layout), (std::vector<qsizetype>{0, 3, 6}));
  wide = 2;
  layout.setCharWidth([&](QChar) { return wide; });
  EXPECT_EQ(layout.advance('a'), 2);
  EXPECT_EQ(layout.advance('\t'), 2 * WrapLayout::kTabColumns);
  EXPECT_EQ(startsOf(layout), (std::vector<qsizetype>{0, 1, 3, 4, 6, 7}));
}

}  // namespace
