// SPDX-License-Identifier: MIT
// The cloud kept edit by edit against the whole conversion of the text.
#include "live_cloud.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "ansi_codepage.h"
#include "conversion_engine.h"
#include "shrink.h"

namespace {

using voskelin::LiveCloud;

// The whole conversion, as Text to Binary makes it from the memo's lines.
std::string wholeCloud(std::u16string_view Text) {
  voskelin::Lines lines;
  size_t start = 0;
  for (;;) {
    const size_t end = Text.find(u'\n', start);
    lines.push_back(voskelin::Utf16ToAnsi(Text.substr(start, end - start)));
    if (end == std::u16string_view::npos) break;
    start = end + 1;
  }
  return voskelin::ConversionEngine().TextToCloud(lines);
}

struct TextEdit {
  size_t position;
  size_t removed;
  std::u16string inserted;
};

// Text as C escapes, cut short after 80 units.
std::string show(std::u16string_view Text) {
  std::string shown;
  for (const char16_t unit : Text.substr(0, 80)) {
    if (unit >= 0x20 && unit < 0x7F) {
      shown += static_cast<char>(unit);
    } else {
      char code[8];
      std::snprintf(code, sizeof code, "\\u%04x", static_cast<unsigned>(unit));
      shown += code;
    }
  }
  if (Text.size() > 80) shown += "... (" + std::to_string(Text.size()) + " units)";
  return '"' + shown + '"';
}

// Every character with a word maps to exactly that word of the whole cloud
// and back (all of them in short texts, some 8 spread over a long one), and
// the characters outside the code page are counted.
std::optional<std::string> mapsBothWays(const LiveCloud& Live, std::u16string_view Text,
                                        const std::string& Whole) {
  size_t word = 0;
  size_t start = 0;
  size_t lost = 0;
  size_t characters = 0;
  const size_t stride = std::max<size_t>(1, Text.size() / 8);
  for (size_t unit = 0; unit < Text.size(); ++unit) {
    const char16_t c = Text[unit];
    const bool pair = unit + 1 < Text.size() && c >= 0xD800 && c <= 0xDBFF &&
                      Text[unit + 1] >= 0xDC00 && Text[unit + 1] <= 0xDFFF;
    ++characters;
    if (c == u'\n') continue;
    const std::string byte = voskelin::Utf16ToAnsi(Text.substr(unit, pair ? 2 : 1));
    if (byte == "?" && c != u'?') ++lost;
    const std::string binary =
        voskelin::ConversionEngine::IntToBinary(static_cast<uint8_t>(byte[0]));
    if (unit % stride == 0) {
      const LiveCloud::CloudSpan span = Live.cloudOf(Text, unit, unit + (pair ? 2 : 1));
      if (span.from != start || span.to != start + binary.size()) {
        return "unit " + std::to_string(unit) + " maps to [" + std::to_string(span.from) + ", " +
               std::to_string(span.to) + "), not to its word at " + std::to_string(start);
      }
      const auto found = Live.wordAt(Text, start);
      if (!found || found->index != word || found->unit != unit ||
          found->units != (pair ? 2u : 1u)) {
        return "the word at " + std::to_string(start) + " is not unit " + std::to_string(unit) +
               "'s";
      }
    }
    start += binary.size() + 1;
    ++word;
    if (pair) ++unit;
  }
  if (start != (word == 0 ? 0 : Whole.size() + 1)) return "the words do not fill the cloud";
  if (Live.characters() != characters) {
    return std::to_string(Live.characters()) + " characters counted, not " +
           std::to_string(characters);
  }
  if (Live.lost() != lost) {
    return std::to_string(Live.lost()) + " counted outside the code page, not " +
           std::to_string(lost);
  }
  return std::nullopt;
}

// Plays Edits from the empty text; the first step whose cloud differs from
// the whole conversion, or nothing.
std::optional<std::string> play(const std::vector<TextEdit>& Edits) {
  LiveCloud live;
  std::u16string text;
  std::string cloud;
  live.reset(text);
  for (size_t i = 0; i < Edits.size(); ++i) {
    const TextEdit& e = Edits[i];
    const size_t position = std::min(e.position, text.size());
    const size_t removed = std::min(e.removed, text.size() - position);
    const std::u16string gone = text.substr(position, removed);
    text.replace(position, removed, e.inserted);
    const LiveCloud::Edit made = live.update(text, position, gone, e.inserted.size());
    if (made.position > cloud.size() || made.removed > cloud.size() - made.position) {
      return "step " + std::to_string(i + 1) + ": the cloud's edit lies outside it";
    }
    if (cloud.compare(made.position, made.removed, made.removedText) != 0) {
      return "step " + std::to_string(i + 1) + ": the edit names \"" + made.removedText +
             "\" as removed, not \"" + cloud.substr(made.position, made.removed) + "\"";
    }
    cloud.replace(made.position, made.removed, made.inserted);
    const std::string whole = wholeCloud(text);
    if (cloud != whole || live.size() != whole.size() || live.units() != text.size()) {
      return "step " + std::to_string(i + 1) + ": text " + show(text) + " has a cloud of " +
             std::to_string(whole.size()) + " characters, the live one of " +
             std::to_string(cloud.size()) +
             (whole.size() < 200 ? " (\"" + whole + "\", \"" + cloud + "\")" : std::string());
    }
    if (const auto fault = mapsBothWays(live, text, whole)) {
      return "step " + std::to_string(i + 1) + ": text " + show(text) + ": " + *fault;
    }
    // Reads of ranges of the cloud: one anywhere, then one on from it.
    if (!whole.empty()) {
      const size_t from = (i * 7919) % whole.size();
      for (const size_t start : {from, std::min(whole.size(), from + 5)}) {
        const size_t count = std::min<size_t>(whole.size() - start, 1 + (i * 31) % 20);
        std::string read(count, '#');
        live.read(text, start, count, read.data());
        if (read != whole.substr(start, count)) {
          return "step " + std::to_string(i + 1) + ": reading " + std::to_string(count) +
                 " characters at " + std::to_string(start) + " gives \"" + read + "\", not \"" +
                 whole.substr(start, count) + "\"";
        }
      }
    }
  }
  return std::nullopt;
}

TEST(LiveCloud, AnEditReplacesTheWordsOfWhatItChanged) {
  LiveCloud live;
  live.reset(u"Hi");
  EXPECT_EQ(live.size(), 15u);
  const LiveCloud::Edit typed = live.update(u"Hoi", 1, u"", 1);
  EXPECT_EQ(typed.position, 8u);
  EXPECT_EQ(typed.removed, 0u);
  EXPECT_EQ(typed.inserted, "1101111 ");
  const LiveCloud::Edit last = live.update(u"Ho", 2, u"i", 0);
  EXPECT_EQ(last.position, 15u) << "the last word goes with the space before it";
  EXPECT_EQ(last.removed, 8u);
  const LiveCloud::Edit lineBreak = live.update(u"H\no", 1, u"", 1);
  EXPECT_EQ(lineBreak.removed + lineBreak.inserted.size(), 0u) << "a line break has no word";
}

TEST(LiveCloud, LinksTheTextAndTheCloudBothWays) {
  // "H\n\u03a9i": the cloud "1001000 111111 1101001", the omega lost as '?'.
  const std::u16string text = u"H\n\u03a9i";
  LiveCloud live;
  live.reset(text);
  EXPECT_EQ(live.lost(), 1u);
  EXPECT_EQ(live.characters(), 4u);
  EXPECT_EQ(live.digits(), 20u);
  const struct {
    size_t from, to;
    size_t cloudFrom, cloudTo;
  } spans[] = {
      {0, 1, 0, 7},    // H
      {1, 2, 8, 8},    // the line break has no word: an empty span before the next
      {0, 4, 0, 22},   // all words, not the spaces around them
      {2, 4, 8, 22},   // the omega and i
      {4, 4, 22, 22},  // past the end
  };
  for (const auto& c : spans) {
    const LiveCloud::CloudSpan span = live.cloudOf(text, c.from, c.to);
    EXPECT_EQ(span.from, c.cloudFrom) << c.from << ".." << c.to;
    EXPECT_EQ(span.to, c.cloudTo) << c.from << ".." << c.to;
  }
  const struct {
    size_t cloudFrom, cloudTo;
    size_t from, to;
  } back[] = {
      {0, 0, 0, 1},    // a caret before the first word
      {7, 7, 0, 1},    // right after it
      {8, 8, 2, 3},    // at the second word
      {3, 10, 0, 3},   // a selection over two words
      {0, 8, 0, 1},    // a word and the space after it
      {22, 22, 3, 4},  // the caret at the end: the last word
      {23, 23, 3, 4},  // after the memo's final line break
  };
  for (const auto& c : back) {
    const LiveCloud::TextSpan span = live.textOf(text, c.cloudFrom, c.cloudTo);
    EXPECT_EQ(span.from, c.from) << c.cloudFrom << ".." << c.cloudTo;
    EXPECT_EQ(span.to, c.to) << c.cloudFrom << ".." << c.cloudTo;
  }
  const auto word = live.wordAt(text, 10);
  ASSERT_TRUE(word);
  EXPECT_EQ(word->index, 1u);
  EXPECT_EQ(word->byte, '?');
  EXPECT_TRUE(live.isCloudOf(text, u"1001000 111111 1101001"));
  for (const std::u16string_view other : {u"1001000 111111 1101000", u"01001000 111111 1101001",
                                          u"1001000  111111 1101001", u"1001000 111111", u""}) {
    EXPECT_FALSE(live.isCloudOf(text, other)) << show(other);
  }
  LiveCloud none;
  none.reset(u"\n");
  EXPECT_FALSE(none.wordAt(u"\n", 0)) << "a text without words has none to link";
}

// Seeded random edits of texts made of letters, spaces, line breaks, NUL
// (whose word is empty), characters above 127 and outside the code page,
// and surrogate halves that edits join into pairs and split again.
TEST(LiveCloud, FollowsRandomEditsAsTheWholeConversionDoes) {
  static const char16_t alphabet[] = {u'a',      u' ',      u'\n',  u'\0', u'\u00e9',
                                      u'\u20ac', u'\u0101', 0xD83D, 0xDE00};
  for (unsigned seed = 1; seed <= 200; ++seed) {
    std::mt19937 random(seed);
    const auto below = [&](size_t N) {
      return std::uniform_int_distribution<size_t>(0, N - 1)(random);
    };
    std::vector<TextEdit> edits;
    size_t length = 0;
    for (int step = 0; step < 60; ++step) {
      TextEdit e{below(length + 1), below(4) == 0 ? below(12) : below(2), {}};
      // Now and then a paste long enough to span blocks.
      const size_t inserted = below(40) == 0 ? below(2 * LiveCloud::kBlock + 2) : below(4);
      for (size_t i = 0; i < inserted; ++i) e.inserted += alphabet[below(std::size(alphabet))];
      length = length - std::min(e.removed, length - std::min(e.position, length)) + inserted;
      edits.push_back(std::move(e));
    }
    if (const auto fault = play(edits)) {
      const std::vector<TextEdit> shortest = voskelin::testing::shortestFailing(
          edits, [&](const std::vector<TextEdit>& Fewer) { return play(Fewer).has_value(); });
      std::string report =
          "seed " + std::to_string(seed) + ", " + *fault + "\nshortest failing edits:\n";
      for (const TextEdit& e : shortest) {
        report += "  at " + std::to_string(e.position) + " remove " + std::to_string(e.removed) +
                  " insert " + show(e.inserted) + "\n";
      }
      FAIL() << report << "which fails at " << play(shortest).value_or("(no longer)");
    }
  }
}

}  // namespace
