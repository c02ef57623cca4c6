// SPDX-License-Identifier: MIT
// A text of Latin-1 bytes with its line breaks joined away, read where the
// bytes lie, against the same text joined by hand: a table of texts whose
// breaks fall at the index's block edges, and seeded random texts read at
// random places, the shortest failing text printed. Then a text made from it
// in a memo: edited, undone and redone as the same text held whole is.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "derived_text.h"
#include "joined_lines.h"
#include "memo_model.h"
#include "qt_printers.h"
#include "shrink.h"

namespace {

using voskelin::memo::JoinedLines;

constexpr qsizetype kBlock = JoinedLines::kBlock;

std::string joinedByHand(std::string Text) {
  std::erase(Text, '\n');
  return Text + '\n';
}

std::shared_ptr<const JoinedLines> joinedOf(const std::string& Text) {
  return JoinedLines::of(std::make_shared<const std::string>(Text),
                         [](qsizetype, qsizetype) { return true; });
}

std::string readOf(const JoinedLines& Joined, qsizetype From, qsizetype Count) {
  std::string out(static_cast<size_t>(Count), '\x7F');
  Joined.read(From, Count, out.data());
  return out;
}

// The first read of Text's joined text that differs from the text joined by
// hand: the whole, each character, and Reads (from, count) pairs.
std::optional<std::string> firstDifference(
    const std::string& Text, const std::vector<std::pair<qsizetype, qsizetype>>& Reads) {
  const auto joined = joinedOf(Text);
  const std::string expected = joinedByHand(Text);
  const auto size = static_cast<qsizetype>(expected.size());
  if (joined->size() != size) return "size " + std::to_string(joined->size());
  if (joined->joined() != size - 1) return "joined " + std::to_string(joined->joined());
  if (readOf(*joined, 0, size) != expected) return std::string("the whole");
  for (qsizetype at = 0; at < size; ++at) {
    if (readOf(*joined, at, 1)[0] != expected[static_cast<size_t>(at)]) {
      return "the character at " + std::to_string(at);
    }
  }
  for (const auto& [from, count] : Reads) {
    const qsizetype start = from % size;
    const qsizetype length = std::min(count, size - start);
    if (readOf(*joined, start, length) !=
        expected.substr(static_cast<size_t>(start), static_cast<size_t>(length))) {
      return "[" + std::to_string(start) + ", +" + std::to_string(length) + ")";
    }
  }
  return std::nullopt;
}

TEST(JoinedLines, ReadsTheTextWithoutItsLineBreaksAndOneAtTheEnd) {
  const std::string block(static_cast<size_t>(kBlock), 'a');
  const std::string breaks(static_cast<size_t>(kBlock), '\n');
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"no character", ""},
      {"line breaks only", "\n\n\n"},
      {"no line break", "abc"},
      {"lines", "ab\ncd\n\ne"},
      {"a break first and last", "\nab\n"},
      {"every byte",
       [] {
         std::string all;
         for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
         return all;
       }()},
      {"a break ending the first block", block.substr(1) + "\n" + "bc\nd"},
      {"a break starting the second block", block + "\nbc"},
      {"a block of breaks between text", "ab" + breaks + "cd" + breaks + breaks + "e"},
      {"blocks of breaks, then text", breaks + breaks + "xyz"},
      {"text, then blocks of breaks", "xyz" + breaks + breaks},
      {"lines across many blocks",
       [&] {
         std::string lines;
         for (int i = 0; lines.size() < static_cast<size_t>(5 * kBlock); ++i) {
           lines += std::string(static_cast<size_t>(i % 97), static_cast<char>('a' + i % 26));
           lines += '\n';
         }
         return lines;
       }()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<std::string> wrong = firstDifference(c.text, {});
    EXPECT_FALSE(wrong) << *wrong;
  }
}

TEST(JoinedLines, ReadsSeededRandomTextsAtRandomPlaces) {
  for (unsigned seed = 1; seed <= 60; ++seed) {
    std::mt19937 random(seed);
    // From no line break to nearly all line breaks, in up to three blocks.
    const double breakShare = std::uniform_real_distribution<double>(0, 0.98)(random);
    const auto length = std::uniform_int_distribution<size_t>(0, 3 * kBlock)(random);
    std::string text;
    for (size_t i = 0; i < length; ++i) {
      text.push_back(std::bernoulli_distribution(breakShare)(random)
                         ? '\n'
                         : static_cast<char>(std::uniform_int_distribution<int>(0, 255)(random)));
    }
    std::vector<std::pair<qsizetype, qsizetype>> reads;
    for (int i = 0; i < 40; ++i) {
      reads.emplace_back(std::uniform_int_distribution<qsizetype>(0, 4 * kBlock)(random),
                         std::uniform_int_distribution<qsizetype>(0, 2 * kBlock)(random));
    }
    if (const std::optional<std::string> wrong = firstDifference(text, reads)) {
      const std::string shortest =
          voskelin::testing::shortestFailing(text, [&](const std::string& Candidate) {
            return firstDifference(Candidate, reads).has_value();
          });
      std::string shown;
      for (const char c : shortest) shown += c == '\n' ? std::string("\\n") : std::string(1, c);
      FAIL() << "seed " << seed << ": " << *wrong << "\nshortest failing text (" << shortest.size()
             << " bytes): \"" << shown << "\"";
    }
  }
}

TEST(JoinedLines, HearsOfEachRunInOrderAndStopsWhereTold) {
  const auto bytes =
      std::make_shared<const std::string>(static_cast<size_t>(2 * JoinedLines::kRun + 5), 'x');
  std::vector<std::pair<qsizetype, qsizetype>> heard;
  const auto all = JoinedLines::of(bytes, [&](qsizetype From, qsizetype To) {
    heard.emplace_back(From, To);
    return true;
  });
  ASSERT_TRUE(all);
  const qsizetype run = JoinedLines::kRun;
  EXPECT_EQ(heard, (std::vector<std::pair<qsizetype, qsizetype>>{
                       {0, run}, {run, 2 * run}, {2 * run, 2 * run + 5}}));
  EXPECT_EQ(all->frozen().get(), all.get()) << "it never changes: its frozen copy is itself";

  int runs = 0;
  EXPECT_FALSE(JoinedLines::of(bytes, [&](qsizetype, qsizetype) { return ++runs < 2; }));
  EXPECT_EQ(runs, 2) << "no run is read after the one that stopped it";
}

// A memo's text made from the joined text, as Binary to Text writes it: the
// user's edits, undo and redo, and a whole replacement, compared with the
// same text held whole after each step.
TEST(JoinedLines, AMemoTextMadeFromItEditsUndoesAndRedoesAsAWholeText) {
  voskelin::memo::MemoModel memo;
  voskelin::memo::MemoModel whole;
  const std::string old = "line one\nline two\n\n\xE9t\xE9\n";
  memo.write(std::string(old));
  whole.write(std::string(old));
  // Made from the memo's own bytes, as the window makes it.
  const auto oldBytes = memo.text().whole().latin1Bytes();
  ASSERT_TRUE(oldBytes);
  const auto joined = JoinedLines::of(oldBytes, [](qsizetype, qsizetype) { return true; });
  const auto made = std::make_shared<voskelin::memo::DerivedText>(joined)->frozen();
  memo.write(voskelin::memo::ChangedText::derived(made), voskelin::memo::Undoable::Yes);
  whole.write(QString::fromLatin1(joinedByHand(old)), voskelin::memo::Undoable::Yes);
  ASSERT_EQ(memo.toString(), whole.toString());
  EXPECT_FALSE(memo.text().isSource()) << "no source that changes";

  const std::vector<std::function<void(voskelin::memo::MemoModel&)>> steps = {
      [](auto& M) { M.insertTyped("a"); },
      [](auto& M) { M.insertTyped("b"); },
      [](auto& M) { M.replace(2, 6, QString::fromUtf8("\xE2\x82\xAC")); },
      [](auto& M) { M.undo(); },
      [](auto& M) { M.undo(); },
      [](auto& M) { M.redo(); },
      [](auto& M) { M.select(0, 4); },
      [](auto& M) { M.deleteSelection(); },
      [](auto& M) { M.undo(); },
      [](auto& M) { M.undo(); },  // Binary to Text taken back
      [](auto& M) { M.redo(); },
      [](auto& M) { M.undo(); },
      [](auto& M) { M.insertTyped("z"); },
      [](auto& M) { M.undo(); },
      [](auto& M) { M.undo(); },  // nothing more to take back
  };
  // Ctrl+Z gives the old bytes back as they are, shared with the text made
  // from them: no copy of them until an edit.
  memo.undo();
  whole.undo();
  ASSERT_EQ(memo.toString(), whole.toString());
  EXPECT_EQ(memo.text().whole().latin1Bytes().get(), oldBytes.get());
  memo.redo();
  whole.redo();
  for (size_t i = 0; i < steps.size(); ++i) {
    steps[i](memo);
    steps[i](whole);
    ASSERT_EQ(memo.toString(), whole.toString()) << "after step " << i + 1;
    ASSERT_EQ(memo.cursor(), whole.cursor()) << "after step " << i + 1;
    ASSERT_EQ(memo.isUndoAvailable(), whole.isUndoAvailable()) << "after step " << i + 1;
    ASSERT_EQ(memo.isRedoAvailable(), whole.isRedoAvailable()) << "after step " << i + 1;
  }
}

// A text of UTF-16 units joined the same way, where it lies: read whole and
// at random places, and as a memo's text made from it hands it out, before
// an edit and after one, on seeded random texts of characters beyond
// Latin-1 and surrogate pairs, the shortest failing text printed.
std::optional<std::string> unitsDifference(const QString& Text, unsigned Seed) {
  using voskelin::memo::JoinedUnits;
  const auto joined = JoinedUnits::of(Text, [](qsizetype, qsizetype) { return true; });
  const QString expected = QString(Text).remove(QLatin1Char('\n')) + QLatin1Char('\n');
  const qsizetype size = expected.size();
  if (!joined || joined->size() != size) return std::string("its size");
  if (joined->isLatin1()) return std::string("taken for Latin-1");
  const auto unitsOf = [&](qsizetype From, qsizetype Count) {
    QString out(Count, QLatin1Char('#'));
    joined->readUnits(From, Count, out.data());
    return out;
  };
  if (unitsOf(0, size) != expected) return std::string("the whole");
  std::mt19937 random(Seed);
  for (int i = 0; i < 40; ++i) {
    const qsizetype from = std::uniform_int_distribution<qsizetype>(0, size - 1)(random);
    const qsizetype count = std::uniform_int_distribution<qsizetype>(0, size - from)(random);
    if (unitsOf(from, count) != expected.mid(from, count)) {
      return "[" + std::to_string(from) + ", +" + std::to_string(count) + ")";
    }
  }
  voskelin::memo::DerivedText made(joined);
  const auto handedOut = [&](QString& Out) {
    Out.clear();
    return made.forEachRun([](std::string_view) { return false; },
                           [&](QStringView Units) {
                             Out += Units;
                             return true;
                           });
  };
  QString handed;
  if (!handedOut(handed) || handed != expected) return std::string("handed out whole");
  made.replace(size / 2, std::min<qsizetype>(3, size / 2), u"x\u20ac");
  QString edited = expected;
  edited.replace(size / 2, std::min<qsizetype>(3, size / 2), QString::fromUtf16(u"x\u20ac"));
  QString read(made.size(), QLatin1Char('#'));
  made.read(0, made.size(), read.data());
  if (read != edited) return std::string("read after an edit");
  if (!handedOut(handed) || handed != edited) return std::string("handed out after an edit");
  return std::nullopt;
}

TEST(JoinedLines, UnitsBeyondLatin1AreJoinedAndReadWhereTheyLie) {
  const char16_t alphabet[] = {u'a', u'\n', u'\u00e9', u'\u20ac', u'\u4e2d', 0xD83D, 0xDE00};
  for (unsigned seed = 1; seed <= 30; ++seed) {
    std::mt19937 random(seed);
    const auto length = std::uniform_int_distribution<qsizetype>(0, 3 * kBlock)(random);
    QString text;
    for (qsizetype i = 0; i < length; ++i) {
      text += QChar(alphabet[std::uniform_int_distribution<size_t>(0, 6)(random)]);
    }
    if (const std::optional<std::string> wrong = unitsDifference(text, seed)) {
      const std::u16string shortest = voskelin::testing::shortestFailing(
          text.toStdU16String(), [&](const std::u16string& Fewer) {
            return unitsDifference(QString::fromStdU16String(Fewer), seed).has_value();
          });
      FAIL() << "seed " << seed << ": " << *wrong << "\nshortest failing text: \""
             << QString::fromStdU16String(shortest).toStdString() << "\"";
    }
  }
}

}  // namespace
