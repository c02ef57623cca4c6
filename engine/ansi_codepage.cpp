// SPDX-License-Identifier: MIT
#include "ansi_codepage.h"

#include <array>
#include <cstdint>

namespace voskelin {

namespace {

// Windows-1252 bytes 0x80 to 0x9F; the rest of the code page is Latin-1.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 0x88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 0x98
};

constexpr char kUnmappable = '?';

char encodeUnit(char16_t unit) {
  if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF)) return static_cast<char>(unit);
  for (size_t i = 0; i < kHighControls.size(); ++i) {
    if (kHighControls[i] == unit) return static_cast<char>(0x80 + i);
  }
  return kUnmappable;
}

}  // namespace

void AnsiToUtf16(std::string_view Ansi, char16_t* Out) {
  // Widening every byte is one loop the compiler vectorises; the few bytes of
  // 0x80 to 0x9F, which map elsewhere, are mended in a second pass. A cloud
  // of tens of millions of characters has none.
  const size_t size = Ansi.size();
  const auto* bytes = reinterpret_cast<const uint8_t*>(Ansi.data());
  uint8_t high = 0;
  for (size_t i = 0; i < size; ++i) {
    Out[i] = bytes[i];
    high |= static_cast<uint8_t>(bytes[i] & 0x80);
  }
  if (high == 0) return;
  for (size_t i = 0; i < size; ++i) {
    if (bytes[i] >= 0x80 && bytes[i] < 0xA0) Out[i] = kHighControls[bytes[i] - 0x80];
  }
}

std::u16string AnsiToUtf16(std::string_view Ansi) {
  std::u16string text(Ansi.size(), u'\0');
  AnsiToUtf16(Ansi, text.data());
  return text;
}

size_t Utf16ToAnsi(std::u16string_view Text, char* Out) {
  size_t out = 0;
  for (size_t i = 0; i < Text.size(); ++i) {
    const char16_t unit = Text[i];
    if (unit < 0x80) {  // the common case, a cloud's only one
      Out[out++] = static_cast<char>(unit);
    } else if (isHighSurrogate(unit) && i + 1 < Text.size() && isLowSurrogate(Text[i + 1])) {
      ++i;
      Out[out++] = kUnmappable;
    } else {
      Out[out++] = encodeUnit(unit);
    }
  }
  return out;
}

std::string Utf16ToAnsi(std::u16string_view Text) {
  std::string ansi(Text.size(), '\0');
  ansi.resize(Utf16ToAnsi(Text, ansi.data()));
  return ansi;
}

const std::array<uint8_t, 0x10000>& AnsiBytesOfUnits() {
  static const auto table = [] {
    std::array<uint8_t, 0x10000> bytes{};
    for (size_t unit = 0; unit < bytes.size(); ++unit) {
      const auto alone = static_cast<char16_t>(unit);
      char byte = 0;
      Utf16ToAnsi(std::u16string_view(&alone, 1), &byte);
      bytes[unit] = static_cast<uint8_t>(byte);
    }
    return bytes;
  }();
  return table;
}

}  // namespace voskelin
