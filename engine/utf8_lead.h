// SPDX-License-Identifier: MIT
// What a byte that leads a UTF-8 sequence says of the sequence, by the table
// of the Unicode standard (no overlong forms, no surrogates, nothing above
// U+10FFFF): shared by the text files' decoding and the UTF-8 cloud's check.
#pragma once

#include <cstddef>
#include <cstdint>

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

}  // namespace voskelin
