// SPDX-License-Identifier: MIT
// The gap buffer against a plain QString: the same seeded random edits and
// reads to both, compared after every step.
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "qt_printers.h"
#include "shrink.h"
#include "text_store.h"

namespace {

using voskelin::memo::TextStore;

// One step for play, with numbers drawn without regard to the text's size. play fits them to the
// text it has at that step, so any shorter list of steps can be played too, which the search for a
// shortest failure relies on.
struct Op {
  // describe uses these values as indexes into its names, so both lists must keep the same order.
  enum Kind { Replace, Run, Mid, Find, FindBack, Assign, Take, ReplaceFromItself, Whole } kind;
  int from;
  int count;
  QString with;
};

std::string describe(const Op& O) {
  static const char* const names[] = {"replace",     "run",    "mid",  "indexOf",
                                      "lastIndexOf", "assign", "take", "replace from itself",
                                      "whole"};
  return std::string(names[O.kind]) + "(" + std::to_string(O.from) + ", " +
         std::to_string(O.count) + ", \"" + O.with.toStdString() + "\")";
}

// Plays Ops on a store and a QString; the first difference, if any.
std::optional<std::string> play(const std::vector<Op>& Ops) {
  TextStore store;
  QString plain;
  for (size_t step = 0; step < Ops.size(); ++step) {
    const Op& o = Ops[step];
    const int size = static_cast<int>(plain.size());
    // Brings from into 0..size, the end included. Example: 4999 in a text of 5 is 4999 % 6 = 1.
    const int from = size == 0 ? 0 : o.from % (size + 1);
    // Only the edits use this held count. Run and Mid pass o.count as it is, so reads that reach
    // past the end are compared as well.
    const int count = std::min(o.count, size - from);
    const QChar wanted = o.with.isEmpty() ? QLatin1Char('a') : o.with.front();
    std::optional<std::string> wrong;
    const auto expect = [&](bool Same, const char* What) {
      // Keeps the first difference of a step; later ones may only follow from it.
      if (!Same && !wrong) wrong = "step " + std::to_string(step) + ": " + What + " differs";
    };
    switch (o.kind) {
      case Op::Replace:
        store.replace(from, count, o.with);
        plain.replace(from, count, o.with);
        break;
      case Op::ReplaceFromItself: {
        // With read from the store's own buffer (when it is UTF-16), which
        // the edit moves.
        QString scratch;
        const QStringView own = store.run(0, std::min(size, 3000), scratch);
        // Copied before the edit, since own may point into the buffer that is about to change.
        const QString copy = own.toString();
        store.replace(from, count, own);
        plain.replace(from, count, copy);
        break;
      }
      case Op::Run: {
        QString scratch;
        expect(store.run(from, o.count, scratch) == QStringView(plain).mid(from, o.count), "run");
        break;
      }
      case Op::Whole:
        expect(store.whole().toString() == plain, "whole");
        break;
      case Op::Mid:
        expect(store.mid(from, o.count) == plain.mid(from, o.count), "mid");
        break;
      case Op::Find:
        expect(store.indexOf(wanted, from) == plain.indexOf(wanted, from), "indexOf");
        break;
      case Op::FindBack:
        // When from is 0 the store is asked to search from -1 and must find nothing. QString takes
        // -1 as its last character, so it cannot be asked there.
        expect(store.lastIndexOf(wanted, from - 1) ==
                   (from == 0 ? -1 : plain.lastIndexOf(wanted, from - 1)),
               "lastIndexOf");
        break;
      case Op::Assign:
        store.assign(o.with);
        plain = o.with;
        break;
      case Op::Take:
        expect(store.take() == plain, "take");
        // take leaves the store empty, and the checks below expect the same of the plain string.
        plain.clear();
        break;
    }
    expect(store.size() == plain.size(), "size");
    expect(store.toString() == plain, "text");
    expect(store == plain, "operator==");
    // Looks at every seventh character only, to keep the steps quick; the whole text was compared
    // just above.
    for (int i = 0; i < plain.size() && !wrong; i += 7) expect(store.at(i) == plain[i], "at");
    if (wrong) return wrong;
  }
  return std::nullopt;
}

std::vector<Op> randomOps(unsigned Seed, int Length) {
  // The engine's numbers are fixed by the standard, but those of uniform_int_distribution are not,
  // so a seed may give other steps with another standard library.
  std::mt19937 random(Seed);
  const auto below = [&](int N) { return std::uniform_int_distribution<int>(0, N - 1)(random); };
  std::vector<Op> ops;
  for (int i = 0; i < Length; ++i) {
    // Braces evaluate from left to right, which fixes the order of the draws. The count is below 8
    // three times in four, else below 3000; the kind is set just after.
    Op o{static_cast<Op::Kind>(0), below(5000), below(4) == 0 ? below(3000) : below(8), {}};
    const int kind = below(40);
    // Shares out of 40: 18 replace, 6 run, 4 each for mid and the two searches, 1 for each of the
    // rest. Assign and take are rare, so the text has time to grow between them.
    o.kind = kind < 18   ? Op::Replace
             : kind < 24 ? Op::Run
             : kind < 28 ? Op::Mid
             : kind < 32 ? Op::Find
             : kind < 36 ? Op::FindBack
             : kind < 37 ? Op::Assign
             : kind < 38 ? Op::Take
             : kind < 39 ? Op::Whole
                         : Op::ReplaceFromItself;
    // Mostly short insertions, now and then one longer than any gap.
    const int length = below(10) == 0 ? below(3000) : below(6);
    // Now and then a character beyond Latin-1, which widens the store.
    for (int n = 0; n < length; ++n) {
      o.with += QChar(u"ab\n x\u00e9\u03a9"[below(300) == 0 ? 6 : below(6)]);
    }
    ops.push_back(o);
  }
  return ops;
}

TEST(TextStore, AgreesWithQStringOnSeededRandomEditsAndReads) {
  for (unsigned seed = 1; seed <= 400; ++seed) {
    const std::vector<Op> ops = randomOps(seed, 80);
    if (const auto fault = play(ops)) {
      std::string report = "seed " + std::to_string(seed) + ": " + *fault + "\nshortest:\n";
      // Works because play starts from an empty store each time, so a candidate's result depends
      // on its steps alone.
      const std::vector<Op> shortest = voskelin::testing::shortestFailing(
          ops, [](const std::vector<Op>& Candidate) { return play(Candidate).has_value(); });
      for (const Op& o : shortest) report += "  " + describe(o) + "\n";
      report += "which fails at " + play(shortest).value_or("(no longer)");
      FAIL() << report;
    }
  }
}

TEST(TextStore, TypingAtOnePlaceMovesNothingAndAViewMovesTheGapOnlyOutOfItsRun) {
  const QChar omega(0x3A9);  // UTF-16, where a run is read in place
  TextStore store(QString(100000, omega));
  store.replace(50000, 0, u"a");
  const int gap = store.gapLength();
  EXPECT_GT(gap, 0);
  // Each "b" goes in right where the gap starts: from 50001 after the "a", nine more make 50010.
  for (int i = 1; i < 10; ++i) store.replace(50000 + i, 0, u"b");
  EXPECT_EQ(store.gapStart(), 50010) << "typing fills the gap where it is";
  EXPECT_EQ(store.gapLength(), gap - 9) << "without growing it";

  // A run before the gap needs no move; one across it moves the gap to its
  // nearer end.
  QString scratch;
  // Only the effect on the gap matters here, so the view is dropped.
  static_cast<void>(store.run(100, 200, scratch));
  EXPECT_EQ(store.gapStart(), 50010);
  // Reaches from 50000 to 50020 over the gap at 50010. Both ends are 10 away, and the gap goes to
  // the start.
  EXPECT_EQ(store.run(50000, 20, scratch), QString("abbbbbbbbb" + QString(10, omega)));
  EXPECT_EQ(store.gapStart(), 50000);
  EXPECT_TRUE(scratch.isEmpty()) << "read in place";
}

TEST(TextStore, LatinOneIsHeldInBytesUntilAWiderCharacterComes) {
  TextStore store(QStringLiteral("caf\u00e9 1100001"));
  EXPECT_TRUE(store.isLatin1());
  ASSERT_TRUE(store.whole().latin1Bytes());
  // The space ends the \xe9 escape; a hex digit right after it would be read as part of the
  // number.
  EXPECT_EQ(*store.whole().latin1Bytes(), "caf\xe9 1100001");
  store.replace(4, 0, u"\u03a9");
  EXPECT_FALSE(store.isLatin1());
  EXPECT_EQ(store.toString(), QStringLiteral("caf\u00e9\u03a9 1100001"));
}

TEST(TextStore, AWholeTextHandedOutIsSharedUntilTheNextEdit) {
  // UTF-16: the QString shares the buffer.
  const QString wide(1000, QChar(0x3A9));
  TextStore store(wide);
  EXPECT_TRUE(store.toString().isSharedWith(wide));
  // The buffer is shared with wide at this point, so the edit has to work on a copy of its own.
  store.replace(0, 1, u"y");
  EXPECT_EQ(wide, QString(1000, QChar(0x3A9))) << "the edit leaves the assigned string alone";
  EXPECT_EQ(store.toString(), "y" + QString(999, QChar(0x3A9)));

  // Latin-1: the change's text shares the bytes.
  store.assignLatin1(std::string(1000, 'x'));
  // Taken before the edit, and must still read as the old text after it.
  const auto held = store.whole();
  store.replace(0, 1, u"y");
  EXPECT_EQ(held.toString(), QString(1000, QLatin1Char('x')));
  EXPECT_EQ(store.toString(), "y" + QString(999, QLatin1Char('x')));
}

}  // namespace
