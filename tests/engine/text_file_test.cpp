// SPDX-License-Identifier: MIT
// A text file's bytes as the memo's text: the encoding guessed as Notepad
// guesses it, the byte order mark dropped, every line end a line feed.
#include "text_file.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using voskelin::DecodeTextFile;
using voskelin::GuessTextEncoding;
using voskelin::TextEncoding;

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

}  // namespace
