// SPDX-License-Identifier: MIT
// UTF-8 by the table of the Unicode standard (no overlong forms, no
// surrogates, nothing above U+10FFFF): what a byte that leads a sequence says
// of it, shared by the text files' decoding and the UTF-8 cloud's check; and
// a character's bytes, shared by the text files' encoding and the filter.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace voskelin {

// The sequence's length in bytes (1 to 4; 0 where Lead starts none: a
// continuation byte, or a byte UTF-8 never uses), and the range the second
// byte must lie in; the bytes after it lie in 0x80 to 0xBF.
// Example: utf8Lead(0xE0) is {3, 0xA0, 0xBF}.
struct Utf8Lead {
  size_t length = 0;
  uint8_t low = 0x80;
  uint8_t high = 0xBF;
};

[[nodiscard]] constexpr Utf8Lead utf8Lead(uint8_t Lead) {
  if (Lead < 0x80) return {1};
  if (Lead >= 0xC2 && Lead <= 0xDF) return {2};
  if (Lead >= 0xE0 && Lead <= 0xEF) {
    return {3, uint8_t(Lead == 0xE0 ? 0xA0 : 0x80), uint8_t(Lead == 0xED ? 0x9F : 0xBF)};
  }
  if (Lead >= 0xF0 && Lead <= 0xF4) {
    return {4, uint8_t(Lead == 0xF0 ? 0x90 : 0x80), uint8_t(Lead == 0xF4 ? 0x8F : 0xBF)};
  }
  return {0};
}

// Writes the UTF-8 bytes of Code (up to U+10FFFF) at Out, which has room
// for four; returns the end of what it wrote.
// Example: writeUtf8(U'\u20ac', Out) writes "\xE2\x82\xAC" and returns Out + 3.
inline char* writeUtf8(char32_t Code, char* Out) {
  if (Code < 0x80) {
    *Out++ = static_cast<char>(Code);
  } else if (Code < 0x800) {
    *Out++ = static_cast<char>(0xC0 | (Code >> 6));
    *Out++ = static_cast<char>(0x80 | (Code & 0x3F));
  } else if (Code < 0x10000) {
    *Out++ = static_cast<char>(0xE0 | (Code >> 12));
    *Out++ = static_cast<char>(0x80 | ((Code >> 6) & 0x3F));
    *Out++ = static_cast<char>(0x80 | (Code & 0x3F));
  } else {
    *Out++ = static_cast<char>(0xF0 | (Code >> 18));
    *Out++ = static_cast<char>(0x80 | ((Code >> 12) & 0x3F));
    *Out++ = static_cast<char>(0x80 | ((Code >> 6) & 0x3F));
    *Out++ = static_cast<char>(0x80 | (Code & 0x3F));
  }
  return Out;
}

// Appends the UTF-8 bytes of Code (up to U+10FFFF) to Out.
// Example: appendUtf8(U'\u20ac', Out) appends "\xE2\x82\xAC".
inline void appendUtf8(char32_t Code, std::string& Out) {
  char bytes[4];
  Out.append(bytes, static_cast<size_t>(writeUtf8(Code, bytes) - bytes));
}

}  // namespace voskelin
