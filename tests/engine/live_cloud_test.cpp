// SPDX-License-Identifier: MIT
// The cloud kept edit by edit against the whole conversion of the text.
#include "live_cloud.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <algorithm>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "ansi_codepage.h"
#include "cloud_form.h"
#include "conversion_engine.h"
#include "shrink.h"

namespace {

using voskelin::LiveCloud;
using voskelin::TextUnits;

using voskelin::CloudCodePage;
using voskelin::CloudDigits;
using voskelin::CloudForm;

constexpr CloudForm kForms[] = {
    {CloudDigits::Shortest, CloudCodePage::Windows1252},
    {CloudDigits::Eight, CloudCodePage::Windows1252},
    {CloudDigits::Shortest, CloudCodePage::Utf8},
    {CloudDigits::Eight, CloudCodePage::Utf8},
};

std::string nameOf(CloudForm Form) {
  return std::string(Form.digits == CloudDigits::Eight ? "eight digits" : "shortest digits") +
         (Form.codePage == CloudCodePage::Utf8 ? ", UTF-8" : ", Windows-1252");
}

// The bytes of one character as a UTF-8 encoder writes them: a surrogate
// pair's code point, or '?' for a half alone.
std::string utf8Of(std::u16string_view Character) {
  char32_t code = Character[0];
  if (Character.size() == 2) {
    code = 0x10000 + ((code - 0xD800) << 10) + (Character[1] - 0xDC00);
  } else if (code >= 0xD800 && code <= 0xDFFF) {
    return "?";
  }
  std::string bytes;
  if (code < 0x80) {
    bytes += static_cast<char>(code);
  } else if (code < 0x800) {
    bytes += static_cast<char>(0xC0 | (code >> 6));
    bytes += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    bytes += static_cast<char>(0xE0 | (code >> 12));
    bytes += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    bytes += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    bytes += static_cast<char>(0xF0 | (code >> 18));
    bytes += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    bytes += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    bytes += static_cast<char>(0x80 | (code & 0x3F));
  }
  return bytes;
}

bool startsPair(std::u16string_view Text, size_t At) {
  return At + 1 < Text.size() && Text[At] >= 0xD800 && Text[At] <= 0xDBFF &&
         Text[At + 1] >= 0xDC00 && Text[At + 1] <= 0xDFFF;
}

// The bytes of one character in a code page, and whether it became '?'.
std::string bytesOf(std::u16string_view Character, CloudCodePage Page, bool& Lost) {
  const std::string bytes =
      Page == CloudCodePage::Utf8 ? utf8Of(Character) : voskelin::Utf16ToAnsi(Character);
  Lost = bytes == "?" && Character != u"?";
  return bytes;
}

// A byte's word in a form's digits.
std::string wordOf(uint8_t Byte, CloudDigits Digits) {
  std::string word = voskelin::ConversionEngine::IntToBinary(Byte);
  if (Digits == CloudDigits::Eight) word.insert(0, 8 - word.size(), '0');
  return word;
}

// The whole conversion: in the first form as Text to Binary makes it from the
// memo's lines; in the others each character's bytes, a word each.
std::string wholeCloud(std::u16string_view Text, CloudForm Form = {}) {
  if (Form == CloudForm{}) {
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
  std::string bytes;
  for (size_t unit = 0; unit < Text.size(); ++unit) {
    const size_t units = startsPair(Text, unit) ? 2 : 1;
    bool lost = false;
    if (Text[unit] != u'\n') bytes += bytesOf(Text.substr(unit, units), Form.codePage, lost);
    unit += units - 1;
  }
  std::string cloud;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (i > 0) cloud += ' ';
    cloud += wordOf(static_cast<uint8_t>(bytes[i]), Form.digits);
  }
  return cloud;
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

// Every character with words maps to exactly the run of its words in the
// whole cloud and back (all of them in short texts, some 8 spread over a long
// one), and the characters the code page lacks are counted.
std::optional<std::string> mapsBothWays(const LiveCloud& Live, std::u16string_view Text,
                                        const TextUnits& Held, const std::string& Whole) {
  const CloudForm form = Live.form();
  size_t word = 0;
  size_t start = 0;
  size_t lost = 0;
  size_t outside1252 = 0;
  size_t characters = 0;
  const size_t stride = std::max<size_t>(1, Text.size() / 8);
  for (size_t unit = 0; unit < Text.size(); ++unit) {
    const char16_t c = Text[unit];
    const bool pair = startsPair(Text, unit);
    ++characters;
    if (c == u'\n') continue;
    bool isLost = false;
    const std::string bytes = bytesOf(Text.substr(unit, pair ? 2 : 1), form.codePage, isLost);
    if (isLost) ++lost;
    bool outside = false;
    bytesOf(Text.substr(unit, pair ? 2 : 1), CloudCodePage::Windows1252, outside);
    if (outside) ++outside1252;
    size_t length = bytes.size() - 1;  // the spaces between its words
    for (const char byte : bytes) length += wordOf(static_cast<uint8_t>(byte), form.digits).size();
    if (unit % stride == 0) {
      const LiveCloud::CloudSpan span = Live.cloudOf(Held, unit, unit + (pair ? 2 : 1));
      if (span.from != start || span.to != start + length) {
        return "unit " + std::to_string(unit) + " maps to [" + std::to_string(span.from) + ", " +
               std::to_string(span.to) + "), not to its words at " + std::to_string(start);
      }
      const auto found = Live.wordAt(Held, start);
      if (!found || found->index != word || found->unit != unit ||
          found->units != (pair ? 2u : 1u) || found->ofCharacter != 0 ||
          found->characterBytes != bytes.size() || found->byte != static_cast<uint8_t>(bytes[0])) {
        return "the word at " + std::to_string(start) + " is not unit " + std::to_string(unit) +
               "'s";
      }
      const auto last = Live.wordAt(Held, start + length);
      if (!last || last->index != word + bytes.size() - 1 || last->unit != unit ||
          last->ofCharacter + 1u != bytes.size()) {
        return "the word at " + std::to_string(start + length) + " is not unit " +
               std::to_string(unit) + "'s last";
      }
    }
    start += length + 1;
    word += bytes.size();
    if (pair) ++unit;
  }
  if (start != (word == 0 ? 0 : Whole.size() + 1)) return "the words do not fill the cloud";
  if (Live.words() != word) return std::to_string(Live.words()) + " words counted";
  if (Live.characters() != characters) {
    return std::to_string(Live.characters()) + " characters counted, not " +
           std::to_string(characters);
  }
  if (Live.outsideWindows1252() != outside1252) {
    return std::to_string(Live.outsideWindows1252()) + " counted outside Windows-1252, not " +
           std::to_string(outside1252);
  }
  if (Live.lost() != lost) {
    return std::to_string(Live.lost()) + " counted outside the code page, not " +
           std::to_string(lost);
  }
  return std::nullopt;
}

// Text as a memo hands it over: its units, and, where AsBytes and all of
// them are Latin-1, their bytes too (kept in Bytes), as a memo that holds
// bytes does.
TextUnits heldAs(const std::u16string& Text, bool AsBytes, std::string& Bytes) {
  if (!AsBytes || std::any_of(Text.cbegin(), Text.cend(), [](char16_t U) { return U > 0xFF; })) {
    return Text;
  }
  Bytes.assign(Text.size(), '\0');
  std::transform(Text.cbegin(), Text.cend(), Bytes.begin(),
                 [](char16_t U) { return static_cast<char>(U); });
  return {
      Text.size(),
      [&Text](size_t From, size_t Count) { return std::u16string_view(Text).substr(From, Count); },
      [&Bytes](size_t From, size_t Count) { return std::string_view(Bytes).substr(From, Count); }};
}

// Plays Edits from the empty text, handed over as heldAs() does; the first
// step whose cloud differs from the whole conversion, or nothing.
std::optional<std::string> play(const std::vector<TextEdit>& Edits, CloudForm Form,
                                bool AsBytes = false) {
  LiveCloud live;
  std::u16string text;
  std::string bytes;
  std::string cloud;
  live.reset(heldAs(text, AsBytes, bytes), Form);
  for (size_t i = 0; i < Edits.size(); ++i) {
    const TextEdit& e = Edits[i];
    const size_t position = std::min(e.position, text.size());
    const size_t removed = std::min(e.removed, text.size() - position);
    const std::u16string gone = text.substr(position, removed);
    text.replace(position, removed, e.inserted);
    const TextUnits held = heldAs(text, AsBytes, bytes);
    const LiveCloud::Edit made = live.update(held, position, gone, e.inserted.size());
    if (made.position > cloud.size() || made.removed > cloud.size() - made.position) {
      return "step " + std::to_string(i + 1) + ": the cloud's edit lies outside it";
    }
    if (cloud.compare(made.position, made.removed, made.removedText) != 0) {
      return "step " + std::to_string(i + 1) + ": the edit names \"" + made.removedText +
             "\" as removed, not \"" + cloud.substr(made.position, made.removed) + "\"";
    }
    cloud.replace(made.position, made.removed, made.inserted);
    const std::string whole = wholeCloud(text, Form);
    if (cloud != whole || live.size() != whole.size() || live.units() != text.size()) {
      return "step " + std::to_string(i + 1) + ": text " + show(text) + " has a cloud of " +
             std::to_string(whole.size()) + " characters, the live one of " +
             std::to_string(cloud.size()) +
             (whole.size() < 200 ? " (\"" + whole + "\", \"" + cloud + "\")" : std::string());
    }
    if (const auto fault = mapsBothWays(live, text, held, whole)) {
      return "step " + std::to_string(i + 1) + ": text " + show(text) + ": " + *fault;
    }
    if (!live.isCloudOf(text, voskelin::AnsiToUtf16(whole))) {
      return "step " + std::to_string(i + 1) + ": the whole cloud is not taken for the text's";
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

// Each character after an "A", in the four forms (in kForms' order): the
// cloud, the band over the character's words, and the counts.
TEST(LiveCloud, WritesEachCharacterInEveryForm) {
  const struct {
    const char* name;
    std::u16string character;
    const char* clouds[4];  // the character's words
    size_t lost[4];
  } rows[] = {
      {"ASCII", u"i", {"1101001", "01101001", "1101001", "01101001"}, {0, 0, 0, 0}},
      {"NUL, the empty word",
       std::u16string(1, u'\0'),
       {"", "00000000", "", "00000000"},
       {0, 0, 0, 0}},
      {"e acute",
       u"\u00e9",
       {"11101001", "11101001", "11000011 10101001", "11000011 10101001"},
       {0, 0, 0, 0}},
      {"euro sign",
       u"\u20ac",
       {"10000000", "10000000", "11100010 10000010 10101100", "11100010 10000010 10101100"},
       {0, 0, 0, 0}},
      {"omega",
       u"\u03a9",
       {"111111", "00111111", "11001110 10101001", "11001110 10101001"},
       {1, 1, 0, 0}},
      {"CJK",
       u"\u4e2d",
       {"111111", "00111111", "11100100 10111000 10101101", "11100100 10111000 10101101"},
       {1, 1, 0, 0}},
      {"emoji, a surrogate pair",
       u"\U0001F600",
       {"111111", "00111111", "11110000 10011111 10011000 10000000",
        "11110000 10011111 10011000 10000000"},
       {1, 1, 0, 0}},
      {"a lone surrogate",
       std::u16string(1, char16_t{0xD83D}),
       {"111111", "00111111", "111111", "00111111"},
       {1, 1, 1, 1}},
  };
  for (const auto& row : rows) {
    for (size_t f = 0; f < std::size(kForms); ++f) {
      const CloudForm form = kForms[f];
      const std::u16string text = u"A" + row.character;
      const std::string first = form.digits == CloudDigits::Eight ? "01000001" : "1000001";
      const std::string words = row.clouds[f];
      const std::string cloud = first + ' ' + words;
      SCOPED_TRACE(std::string(row.name) + ", " + nameOf(form));
      LiveCloud live;
      live.reset(text, form);
      EXPECT_EQ(voskelin::cloudOfText(text, form), cloud);
      std::string read(live.size(), '#');
      live.read(text, 0, read.size(), read.data());
      EXPECT_EQ(read, cloud);
      const LiveCloud::CloudSpan band = live.cloudOf(text, 1, text.size());
      EXPECT_EQ(band.from, first.size() + 1);
      EXPECT_EQ(band.to, cloud.size());
      const LiveCloud::TextSpan back = live.textOf(text, cloud.size(), cloud.size());
      EXPECT_EQ(back.from, 1u);
      EXPECT_EQ(back.to, text.size());
      EXPECT_EQ(live.characters(), 2u);
      EXPECT_EQ(live.words(),
                2u + static_cast<size_t>(std::count(words.begin(), words.end(), ' ')));
      EXPECT_EQ(live.digits(), static_cast<size_t>(std::count_if(cloud.begin(), cloud.end(),
                                                                 [](char C) { return C != ' '; })));
      EXPECT_EQ(live.lost(), row.lost[f]);
    }
  }
  // The first form is Text to Binary's conversion of the memo's lines.
  const std::u16string all = u"A\u00e9\n\u20ac\u03a9\U0001F600";
  EXPECT_EQ(voskelin::cloudOfText(all, {}), wholeCloud(all));
}

TEST(CloudForm, FindsWhereBytesStopBeingUtf8) {
  const struct {
    std::string bytes;
    std::optional<size_t> breaksAt;
  } rows[] = {
      {"", std::nullopt},
      {"Hi \xce\xa9 \xe2\x82\xac \xf0\x9f\x98\x80", std::nullopt},
      {"\xce\x29", 1},          // a lead byte followed by no continuation
      {"a\xa9", 1},             // a continuation byte alone
      {"\xe2\x82", 1},          // cut short by the end: its last byte
      {"\xc0\x80", 0},          // overlong
      {"\xe0\x80\x80", 1},      // overlong in three
      {"\xed\xa0\x80", 1},      // a surrogate
      {"\xf4\x90\x80\x80", 1},  // past U+10FFFF
      {"\xff", 0},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(voskelin::utf8BreakOf(row.bytes), row.breaksAt)
        << show(voskelin::AnsiToUtf16(row.bytes));
  }
}

// Seeded random edits of texts made of letters, spaces, line breaks, NUL
// (whose word is empty), characters above 127 and outside the code page,
// and surrogate halves that edits join into pairs and split again.
// The same sequences in every form: 80 of them in the design's form, the
// first 25 of those in the others (VOSKELIN_LIVE_CLOUD_SEQUENCES asks for
// more in each).
// Plays seeded random edits of characters from Alphabet in every form, the
// text handed over as heldAs() does; fails with the shortest failing edits.
void playsRandomEdits(const std::u16string& Alphabet, bool AsBytes) {
  const char* asked = std::getenv("VOSKELIN_LIVE_CLOUD_SEQUENCES");
  const unsigned more = asked ? static_cast<unsigned>(std::strtoul(asked, nullptr, 10)) : 0;
  for (const CloudForm form : kForms) {
    const unsigned sequences = more > 0 ? more : form == kForms[0] && !AsBytes ? 80 : 25;
    for (unsigned seed = 1; seed <= sequences; ++seed) {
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
        for (size_t i = 0; i < inserted; ++i) e.inserted += Alphabet[below(Alphabet.size())];
        length = length - std::min(e.removed, length - std::min(e.position, length)) + inserted;
        edits.push_back(std::move(e));
      }
      if (const auto fault = play(edits, form, AsBytes)) {
        const std::vector<TextEdit> shortest =
            voskelin::testing::shortestFailing(edits, [&](const std::vector<TextEdit>& Fewer) {
              return play(Fewer, form, AsBytes).has_value();
            });
        std::string report = nameOf(form) + (AsBytes ? " (text as bytes)" : "") + ", seed " +
                             std::to_string(seed) + ", " + *fault + "\nshortest failing edits:\n";
        for (const TextEdit& e : shortest) {
          report += "  at " + std::to_string(e.position) + " remove " + std::to_string(e.removed) +
                    " insert " + show(e.inserted) + "\n";
        }
        FAIL() << report << "which fails at "
               << play(shortest, form, AsBytes).value_or("(no longer)");
      }
    }
  }
}

TEST(LiveCloud, FollowsRandomEditsAsTheWholeConversionDoes) {
  playsRandomEdits({u'a', u' ', u'\n', u'\0', u'\u00e9', u'\u20ac', u'\u0101', u'\u03a9', u'\u4e2d',
                    0xD83D, 0xDE00},
                   false);
}

// A text of Latin-1 alone, handed over as bytes as well, as a memo that
// holds bytes hands it: the characters that Windows-1252 lacks or makes
// others among them.
TEST(LiveCloud, FollowsRandomEditsOfALatin1TextReadAsItsBytes) {
  playsRandomEdits(
      {u'a', u' ', u'\n', u'\0', u'?', u'\u00e9', u'\u0080', u'\u0081', u'\u009f', u'\u00ff'},
      true);
}

}  // namespace
