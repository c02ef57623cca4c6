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
    cloud.replace(made.position, made.removed, made.inserted);
    const std::string whole = wholeCloud(text);
    if (cloud != whole || live.size() != whole.size() || live.units() != text.size()) {
      return "step " + std::to_string(i + 1) + ": text " + show(text) + " has a cloud of " +
             std::to_string(whole.size()) + " characters, the live one of " +
             std::to_string(cloud.size()) +
             (whole.size() < 200 ? " (\"" + whole + "\", \"" + cloud + "\")" : std::string());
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
      // The shortest failing sequence: drop edits one at a time while it fails.
      std::vector<TextEdit> shortest = edits;
      for (size_t i = shortest.size(); i-- > 0;) {
        std::vector<TextEdit> fewer = shortest;
        fewer.erase(fewer.begin() + static_cast<std::ptrdiff_t>(i));
        if (play(fewer)) shortest = std::move(fewer);
      }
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
