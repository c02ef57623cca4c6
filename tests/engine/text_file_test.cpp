// SPDX-License-Identifier: MIT
// A text file's bytes as the memo's text: the encoding guessed as Notepad
// guesses it, the byte order mark dropped, every line end a line feed.
#include "text_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "shrink.h"

namespace {

using voskelin::DecodeTextFile;
using voskelin::EncodeTextFile;
using voskelin::GuessTextEncoding;
using voskelin::LineEnd;
using voskelin::TextEncoding;
using voskelin::TextFileFormat;

TEST(TextFile, GuessesTheEncodingAndDecodesIt) {
  using std::string_literals::operator""s;
  const struct {
    const char* name;
    std::string bytes;
    TextEncoding encoding;
    std::u16string text;
  } cases[] = {
      {"empty", "", TextEncoding::Utf8, u""},
      {"ASCII", "Hi", TextEncoding::Utf8, u"Hi"},
      {"UTF-8", "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC", TextEncoding::Utf8, u"\u00E9t\u00E9 \u20AC"},
      {"UTF-8 beyond the BMP", "\xF0\x9F\x98\x80", TextEncoding::Utf8, u"\U0001F600"},
      {"UTF-8 with its mark", "\xEF\xBB\xBFHi", TextEncoding::Utf8, u"Hi"},
      {"the UTF-8 mark before bytes that are not UTF-8", "\xEF\xBB\xBF\xE9t\xC3",
       TextEncoding::Utf8, u"\uFFFDt\uFFFD"},
      {"byte 0 is valid UTF-8", "a\0b"s, TextEncoding::Utf8, u"a\0b"s},
      {"not UTF-8: Windows-1252", "\xE9t\xE9 \x80", TextEncoding::Windows1252,
       u"\u00E9t\u00E9 \u20AC"},
      {"overlong UTF-8", "\xC0\xAF", TextEncoding::Windows1252, u"\u00C0\u00AF"},
      {"a surrogate in UTF-8", "\xED\xA0\x80", TextEncoding::Windows1252, u"\u00ED\u00A0\u20AC"},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", TextEncoding::Windows1252,
       u"\u00F4\u0090\u20AC\u20AC"},
      {"a sequence cut at the end", "ab\xC3", TextEncoding::Windows1252, u"ab\u00C3"},
      {"UTF-16 little-endian", "\xFF\xFEH\0i\0"s, TextEncoding::Utf16LittleEndian, u"Hi"},
      {"UTF-16 big-endian", "\xFE\xFF\0H\0i"s, TextEncoding::Utf16BigEndian, u"Hi"},
      {"UTF-16 with an odd last byte", "\xFF\xFEH\0i"s, TextEncoding::Utf16LittleEndian,
       u"H\uFFFD"},
      {"UTF-16 surrogate pair", "\xFF\xFE=\xD8\0\xDE"s, TextEncoding::Utf16LittleEndian,
       u"\U0001F600"},
      {"line ends", "a\r\nb\rc\nd\r\r\n", TextEncoding::Utf8, u"a\nb\nc\nd\n\n"},
      {"line ends in UTF-16", "\xFF\xFE\r\0\n\0\r\0"s, TextEncoding::Utf16LittleEndian, u"\n\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GuessTextEncoding(c.bytes), c.encoding) << c.name;
    EXPECT_TRUE(DecodeTextFile(c.bytes) == c.text) << c.name;
  }
}

// A file opened and written back in the format it was found in gives its
// bytes again, for every encoding the guess knows and every line end.
TEST(TextFile, WritesATextBackInTheFormatItWasReadIn) {
  using std::string_literals::operator""s;
  const struct {
    const char* name;
    std::string bytes;
    TextFileFormat format;
  } cases[] = {
      {"empty", "", {TextEncoding::Utf8, false, std::nullopt}},
      {"UTF-8, LF",
       "caf\xC3\xA9\n\xE2\x82\xAC \xF0\x9F\x98\x80\n",
       {TextEncoding::Utf8, false, LineEnd::Lf}},
      {"UTF-8 with its mark, CR LF",
       "\xEF\xBB\xBFGr\xC3\xBC\xC3\x9F"
       "e\r\nzwei",
       {TextEncoding::Utf8, true, LineEnd::CrLf}},
      {"UTF-8, CR", "a\rb\r", {TextEncoding::Utf8, false, LineEnd::Cr}},
      {"UTF-8 with byte 0, no line end", "a\0b"s, {TextEncoding::Utf8, false, std::nullopt}},
      {"UTF-16 LE, CR LF",
       "\xFF\xFEH\0\xE9\0\r\0\n\0=\xD8\0\xDE"s,
       {TextEncoding::Utf16LittleEndian, true, LineEnd::CrLf}},
      {"UTF-16 LE, a lone surrogate",
       "\xFF\xFE=\xD8x\0"s,
       {TextEncoding::Utf16LittleEndian, true, std::nullopt}},
      {"UTF-16 BE, LF", "\xFE\xFF\0H\0\n\0i"s, {TextEncoding::Utf16BigEndian, true, LineEnd::Lf}},
      {"Windows-1252, CR LF",
       "caf\xE9 \x80\r\n\x81\x8D\x8F\x90\x9D\xFF\r\n",
       {TextEncoding::Windows1252, false, LineEnd::CrLf}},
      {"Windows-1252, every byte",
       [] {
         std::string all;
         for (int b = 0; b < 256; ++b) {
           if (b != '\r') all.push_back(static_cast<char>(b));
         }
         return all;
       }(),
       {TextEncoding::Windows1252, false, LineEnd::Lf}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TextFileFormat found;
    const std::u16string text = DecodeTextFile(c.bytes, &found);
    EXPECT_EQ(found, c.format);
    EXPECT_EQ(EncodeTextFile(text, found), c.bytes);
  }
  // Another format: the line ends and the encoding asked for; what the code
  // page lacks becomes '?'.
  const std::u16string text = u"\u00E9\u20AC\n\u03A9\U0001F600?";
  EXPECT_EQ(EncodeTextFile(text, {TextEncoding::Windows1252, false, LineEnd::CrLf}),
            "\xE9\x80\r\n???");
  EXPECT_EQ(EncodeTextFile(text, {TextEncoding::Utf8, false, std::nullopt}),
            "\xC3\xA9\xE2\x82\xAC\n\xCE\xA9\xF0\x9F\x98\x80?");
  EXPECT_EQ(EncodeTextFile(u"a\n", {TextEncoding::Utf16BigEndian, true, LineEnd::Cr}),
            "\xFE\xFF\0a\0\r"s);
}

// Bytes given a chunk at a time guess, decode and join their line ends as
// the whole file does:
// seeded random bytes, rich in marks, multi-byte sequences and line ends,
// cut at random places. A failure prints the shortest bytes that still fail.
TEST(TextFile, AChunkAtATimeGivesWhatTheWholeFileGives) {
  const auto chunked = [](const std::string& Bytes, const std::vector<size_t>& Cuts) {
    voskelin::TextEncodingGuess guess;
    for (size_t at = 0, i = 0; at < Bytes.size(); ++i) {
      const size_t size = std::min(Cuts[i % Cuts.size()], Bytes.size() - at);
      guess.feed(std::string_view(Bytes).substr(at, size));
      at += size;
    }
    voskelin::TextFileDecoder decoder(guess.result());
    voskelin::LineEndJoin lineEnds;
    std::u16string text;
    std::u16string chunk;
    for (size_t at = 0, i = 0; at < Bytes.size(); ++i) {
      const size_t size = std::min(Cuts[i % Cuts.size()], Bytes.size() - at);
      decoder.decode(std::string_view(Bytes).substr(at, size), chunk);
      lineEnds.join(chunk);
      text += chunk;
      chunk.clear();
      at += size;
    }
    decoder.finish(chunk);
    lineEnds.join(chunk);
    text += chunk;
    return std::tuple(guess.result(), text, lineEnds.first());
  };
  const auto agrees = [&](const std::string& Bytes, const std::vector<size_t>& Cuts) {
    const auto [encoding, text, lineEnd] = chunked(Bytes, Cuts);
    voskelin::TextFileFormat format;
    const std::u16string whole = DecodeTextFile(Bytes, &format);
    return encoding == GuessTextEncoding(Bytes) && text == whole && lineEnd == format.lineEnd;
  };
  const std::string pieces[] = {
      "\xEF\xBB\xBF", "\xFF\xFE",     "\xFE\xFF",         "a",    "\r",       "\n",
      "\xC3\xA9",     "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\xC3", "\xE2\x82", "\x80",
      "\xED\xA0\x80", "\0",           "\xF4\x90"};
  std::mt19937 random(7);
  for (int run = 0; run < 3000; ++run) {
    std::string bytes;
    for (int n = std::uniform_int_distribution<int>(0, 12)(random); n > 0; --n) {
      bytes += pieces[std::uniform_int_distribution<size_t>(0, std::size(pieces) - 1)(random)];
    }
    std::vector<size_t> cuts;
    for (int n = 0; n < 4; ++n) cuts.push_back(std::uniform_int_distribution<size_t>(1, 5)(random));
    if (agrees(bytes, cuts)) continue;
    bytes = voskelin::testing::shortestFailing(
        bytes, [&](const std::string& Shorter) { return !agrees(Shorter, cuts); });
    std::string shown;
    for (const char c : bytes) shown += " " + std::to_string(static_cast<uint8_t>(c));
    FAIL() << "run " << run << ": bytes" << shown << " in chunks of " << cuts[0] << ", " << cuts[1]
           << ", " << cuts[2] << ", " << cuts[3] << " read otherwise than whole";
  }
}

}  // namespace
