// SPDX-License-Identifier: MIT
// The forms of a binary cloud: how many digits a byte's word has, and which
// code page turns a character into bytes. The window's first form is the
// shortest digits of each character's Windows-1252 byte ("Hi" ->
// "1001000 1101001", a character the code page lacks -> "?", 111111); the
// others pad every word to eight digits ("01001000 01101001"), or write each
// character's UTF-8 bytes, one word a byte ("\u03a9" -> "11001110 10101001").
//
// In every form a line break has no word, and a surrogate pair is one
// character. A half of a pair standing alone is no character UTF-8 can
// write either: it becomes "?" in both code pages, and counts as lost.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ansi_codepage.h"

namespace voskelin {

enum class CloudDigits : uint8_t { Shortest, Eight };
enum class CloudCodePage : uint8_t { Windows1252, Utf8 };

struct CloudForm {
  CloudDigits digits = CloudDigits::Shortest;
  CloudCodePage codePage = CloudCodePage::Windows1252;
  friend bool operator==(const CloudForm&, const CloudForm&) = default;
};

// The words of the bytes 0 to 255 in Digits, and their lengths. Example:
// Shortest gives "" for 0 and "1000001" for 65; Eight gives "00000000" and
// "01000001".
[[nodiscard]] const std::array<std::string, 256>& byteWords(CloudDigits Digits);
[[nodiscard]] const std::array<uint8_t, 256>& byteWordLengths(CloudDigits Digits);

// The bytes of one character, one word each.
struct CharacterBytes {
  std::array<uint8_t, 4> bytes{};
  uint8_t count = 0;
  bool lost = false;  // it became '?', which it was not
};

// Whether Unit, after Before, starts a character that has words: a line
// break has none, nor has the second half of a surrogate pair.
[[nodiscard]] constexpr bool startsWords(char16_t Before, char16_t Unit) {
  return Unit != u'\n' && !(isLowSurrogate(Unit) && isHighSurrogate(Before));
}

// The bytes of the character that starts at Unit, in CodePage; Next is the
// unit after it (0 at the text's end), which a high surrogate pairs with.
// Example: (u'\u20ac', 0, Windows1252) is {0x80}; in Utf8, {0xE2, 0x82, 0xAC}.
[[nodiscard]] inline CharacterBytes bytesOfCharacter(char16_t Unit, char16_t Next,
                                                     CloudCodePage CodePage) {
  CharacterBytes made;
  if (CodePage == CloudCodePage::Windows1252 || Unit < 0x80) {
    const uint8_t byte = Unit < 0x80 ? static_cast<uint8_t>(Unit) : AnsiBytesOfUnits()[Unit];
    made.bytes[0] = byte;
    made.count = 1;
    made.lost = byte == '?' && Unit != u'?';
  } else if (Unit < 0x800) {
    made.bytes = {static_cast<uint8_t>(0xC0 | (Unit >> 6)),
                  static_cast<uint8_t>(0x80 | (Unit & 0x3F))};
    made.count = 2;
  } else if (isHighSurrogate(Unit) && isLowSurrogate(Next)) {
    const char32_t code = 0x10000 + ((char32_t{Unit} - 0xD800) << 10) + (char32_t{Next} - 0xDC00);
    made.bytes = {static_cast<uint8_t>(0xF0 | (code >> 18)),
                  static_cast<uint8_t>(0x80 | ((code >> 12) & 0x3F)),
                  static_cast<uint8_t>(0x80 | ((code >> 6) & 0x3F)),
                  static_cast<uint8_t>(0x80 | (code & 0x3F))};
    made.count = 4;
  } else if (isHighSurrogate(Unit) || isLowSurrogate(Unit)) {
    made.bytes[0] = '?';
    made.count = 1;
    made.lost = true;
  } else {
    made.bytes = {static_cast<uint8_t>(0xE0 | (Unit >> 12)),
                  static_cast<uint8_t>(0x80 | ((Unit >> 6) & 0x3F)),
                  static_cast<uint8_t>(0x80 | (Unit & 0x3F))};
    made.count = 3;
  }
  return made;
}

// The bytes of Text's characters in CodePage, line breaks left out: what its
// cloud stands for. Example: u"H\ni" gives "Hi".
[[nodiscard]] std::string bytesOfText(std::u16string_view Text, CloudCodePage CodePage);

// The whole cloud of Text in Form: the words of bytesOfText(), joined by
// single spaces. For the first form it is ConversionEngine::TextToCloud of
// Text's lines. Example: u"Hi" in {Eight, Windows1252} is
// "01001000 01101001".
[[nodiscard]] std::string cloudOfText(std::u16string_view Text, CloudForm Form);

// Where a run of bytes is not UTF-8: the index of the byte at which it
// breaks (a byte that cannot come there, or the last byte of a sequence cut
// short), or nothing where all of it is. Overlong forms and surrogates are
// not UTF-8. Example: "\xce\xa9" is; "\xce\x29" breaks at 1, "\xce" at 0.
[[nodiscard]] std::optional<size_t> utf8BreakOf(std::string_view Bytes);

}  // namespace voskelin
