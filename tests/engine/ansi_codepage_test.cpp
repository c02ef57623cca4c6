// SPDX-License-Identifier: MIT
#include "ansi_codepage.h"

#include <gtest/gtest.h>

namespace {

using voskelin::AnsiToUtf16;
using voskelin::Utf16ToAnsi;

TEST(AnsiCodepage, EveryByteSurvivesTheRoundTrip) {
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  const std::u16string text = AnsiToUtf16(all);
  ASSERT_EQ(text.size(), all.size());
  EXPECT_EQ(Utf16ToAnsi(text), all);
}

TEST(AnsiCodepage, MapsTheWindows1252Characters) {
  struct Case {
    char byte;
    char16_t unit;
  };
  const Case cases[] = {
      {'A', u'A'},         {'\x00', u'\0'},     {'\x7F', u'\x7F'},
      {'\x80', u'\u20AC'},  // euro sign
      {'\x81', u'\x81'},    // unassigned: the control character of the same value
      {'\x8D', u'\x8D'},   {'\x8F', u'\x8F'},   {'\x90', u'\x90'},
      {'\x9D', u'\x9D'},   {'\x85', u'\u2026'}, {'\x99', u'\u2122'},
      {'\x9F', u'\u0178'}, {'\xA0', u'\xA0'},   {'\xE9', u'\xE9'},
      {'\xFF', u'\xFF'},
  };
  for (const Case& c : cases) {
    const std::string byte(1, c.byte);
    EXPECT_EQ(AnsiToUtf16(byte), std::u16string(1, c.unit)) << int(uint8_t(c.byte));
    EXPECT_EQ(Utf16ToAnsi(std::u16string(1, c.unit)), byte) << int(uint8_t(c.byte));
  }
}

TEST(AnsiCodepage, CharactersOutsideTheCodePageBecomeQuestionMarks) {
  EXPECT_EQ(Utf16ToAnsi(u"a\u0101b"), "a?b");              // Latin small a with macron
  EXPECT_EQ(Utf16ToAnsi(u"\u0080"), "?");                  // C1 control that 1252 reassigns
  EXPECT_EQ(Utf16ToAnsi(u"x\U0001F600y"), "x?y");          // a surrogate pair is one character
  EXPECT_EQ(Utf16ToAnsi(std::u16string(1, 0xD800)), "?");  // a lone surrogate
}

}  // namespace
