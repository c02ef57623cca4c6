// SPDX-License-Identifier: MIT
#include "text_file.h"

#include <cstdint>

#include "ansi_codepage.h"

namespace voskelin {

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LittleEndianMark = "\xFF\xFE";
constexpr std::string_view kUtf16BigEndianMark = "\xFE\xFF";

uint8_t byteAt(std::string_view Bytes, size_t At) {
  return static_cast<uint8_t>(Bytes[At]);
}

// The length of the well-formed UTF-8 sequence at At (the table of the
// Unicode standard: no overlong forms, no surrogates, nothing above
// U+10FFFF), or 0 where there is none.
size_t sequenceAt(std::string_view Bytes, size_t At) {
  const uint8_t lead = byteAt(Bytes, At);
  if (lead < 0x80) return 1;
  size_t length = 0;
  uint8_t low = 0x80;
  uint8_t high = 0xBF;  // the range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (At + length > Bytes.size()) return 0;
  if (byteAt(Bytes, At + 1) < low || byteAt(Bytes, At + 1) > high) return 0;
  for (size_t i = 2; i < length; ++i) {
    if (byteAt(Bytes, At + i) < 0x80 || byteAt(Bytes, At + i) > 0xBF) return 0;
  }
  return length;
}

bool isUtf8(std::string_view Bytes) {
  for (size_t at = 0; at < Bytes.size();) {
    const size_t length = sequenceAt(Bytes, at);
    if (length == 0) return false;
    at += length;
  }
  return true;
}

// UTF-8 into UTF-16; a byte that starts no well-formed sequence becomes
// U+FFFD.
std::u16string fromUtf8(std::string_view Bytes) {
  std::u16string text;
  text.reserve(Bytes.size());
  for (size_t at = 0; at < Bytes.size();) {
    const size_t length = sequenceAt(Bytes, at);
    if (length == 0) {
      text.push_back(u'\uFFFD');
      ++at;
      continue;
    }
    uint32_t code = byteAt(Bytes, at) & (length == 1 ? 0x7F : 0x7F >> length);
    for (size_t i = 1; i < length; ++i) code = (code << 6) | (byteAt(Bytes, at + i) & 0x3F);
    if (code >= 0x10000) {
      code -= 0x10000;
      text.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
      text.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
    } else {
      text.push_back(static_cast<char16_t>(code));
    }
    at += length;
  }
  return text;
}

std::u16string fromUtf16(std::string_view Bytes, bool BigEndian) {
  std::u16string text;
  text.reserve(Bytes.size() / 2 + 1);
  for (size_t at = 0; at + 1 < Bytes.size(); at += 2) {
    const uint8_t first = byteAt(Bytes, at);
    const uint8_t second = byteAt(Bytes, at + 1);
    text.push_back(
        static_cast<char16_t>(BigEndian ? (first << 8) | second : (second << 8) | first));
  }
  if (Bytes.size() % 2 != 0) text.push_back(u'\uFFFD');
  return text;
}

// CR LF and a lone CR become LF, in place.
void joinLineEnds(std::u16string& Text) {
  size_t kept = 0;
  for (size_t at = 0; at < Text.size(); ++at) {
    if (Text[at] == u'\r') {
      if (at + 1 < Text.size() && Text[at + 1] == u'\n') ++at;
      Text[kept++] = u'\n';
    } else {
      Text[kept++] = Text[at];
    }
  }
  Text.resize(kept);
}

}  // namespace

TextEncoding GuessTextEncoding(std::string_view Bytes) {
  if (Bytes.starts_with(kUtf8Mark)) return TextEncoding::Utf8;
  if (Bytes.starts_with(kUtf16LittleEndianMark)) return TextEncoding::Utf16LittleEndian;
  if (Bytes.starts_with(kUtf16BigEndianMark)) return TextEncoding::Utf16BigEndian;
  return isUtf8(Bytes) ? TextEncoding::Utf8 : TextEncoding::Windows1252;
}

std::u16string DecodeTextFile(std::string_view Bytes) {
  std::u16string text;
  switch (GuessTextEncoding(Bytes)) {
    case TextEncoding::Utf8:
      if (Bytes.starts_with(kUtf8Mark)) Bytes.remove_prefix(kUtf8Mark.size());
      text = fromUtf8(Bytes);
      break;
    case TextEncoding::Utf16LittleEndian:
      text = fromUtf16(Bytes.substr(kUtf16LittleEndianMark.size()), false);
      break;
    case TextEncoding::Utf16BigEndian:
      text = fromUtf16(Bytes.substr(kUtf16BigEndianMark.size()), true);
      break;
    case TextEncoding::Windows1252:
      text = AnsiToUtf16(Bytes);
      break;
  }
  joinLineEnds(text);
  return text;
}

}  // namespace voskelin
