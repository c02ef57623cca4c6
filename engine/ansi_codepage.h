// SPDX-License-Identifier: MIT
// The program's ANSI code page, Windows-1252, on every platform. The engine
// works on bytes; the memos, the clipboard and file names hold Unicode. These
// functions are the only bridge between them.
//
// Every byte 0 to 255 survives AnsiToUtf16 followed by Utf16ToAnsi. The five
// bytes that Windows-1252 leaves unassigned (0x81, 0x8D, 0x8F, 0x90, 0x9D) map
// to the control characters of the same value.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace voskelin {

// The halves of a surrogate pair, which together make one character.
[[nodiscard]] constexpr bool isHighSurrogate(char16_t Unit) {
  return Unit >= 0xD800 && Unit <= 0xDBFF;
}
[[nodiscard]] constexpr bool isLowSurrogate(char16_t Unit) {
  return Unit >= 0xDC00 && Unit <= 0xDFFF;
}

// One UTF-16 unit per byte. Example: "\x80" -> u"\u20AC".
[[nodiscard]] std::u16string AnsiToUtf16(std::string_view Ansi);

// The same into Out, which has room for Ansi.size() units.
void AnsiToUtf16(std::string_view Ansi, char16_t* Out);

// One byte per character; a character outside the code page (a surrogate
// pair counts as one character) becomes '?'. Example: u"\u20AC\u0101" -> "\x80?".
[[nodiscard]] std::string Utf16ToAnsi(std::u16string_view Text);
// The same into Out, which has room for Text.size() bytes; returns how many
// it wrote (a surrogate pair makes one '?').
size_t Utf16ToAnsi(std::u16string_view Text, char* Out);

// The byte of every UTF-16 unit standing alone, as Utf16ToAnsi writes it (a
// half of a surrogate pair alone is '?'). Example: [0x20AC] is 0x80.
[[nodiscard]] const std::array<uint8_t, 0x10000>& AnsiBytesOfUnits();

}  // namespace voskelin
