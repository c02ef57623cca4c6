// SPDX-License-Identifier: MIT
#include "cloud_form.h"

#include "conversion_engine.h"
#include "utf8_lead.h"

namespace voskelin {

namespace {

// Turns text into bytes and bytes into the words of a cloud, using word and length tables that are
// built on first use and then shared by all calls. cloudOfText() takes its bytes from
// bytesOfText() and looks up each one's word in byteWords(). utf8BreakOf() stands apart: it only
// checks bytes and needs no table.
struct FormWords {
  std::array<std::string, 256> eight;
  std::array<uint8_t, 256> shortestLengths{};
  std::array<uint8_t, 256> eightLengths{};
  FormWords() {
    for (int byte = 0; byte < 256; ++byte) {
      const std::string& shortest = ConversionEngine::ByteWordsInBinary()[byte];
      // Byte 5, "101", gets five zeros in front; byte 0, whose shortest word is empty, gets all
      // eight.
      eight[byte] = std::string(8 - shortest.size(), '0') + shortest;
      shortestLengths[byte] = static_cast<uint8_t>(shortest.size());
      eightLengths[byte] = 8;
    }
  }
};

const FormWords& formWords() {
  static const FormWords words;
  return words;
}

}  // namespace

const std::array<std::string, 256>& byteWords(CloudDigits Digits) {
  return Digits == CloudDigits::Eight ? formWords().eight : ConversionEngine::ByteWordsInBinary();
}

const std::array<uint8_t, 256>& byteWordLengths(CloudDigits Digits) {
  return Digits == CloudDigits::Eight ? formWords().eightLengths : formWords().shortestLengths;
}

std::string bytesOfText(std::u16string_view Text, CloudCodePage CodePage) {
  std::string bytes;
  bytes.reserve(Text.size());
  char16_t before = 0;
  for (size_t at = 0; at < Text.size(); ++at) {
    const char16_t unit = Text[at];
    if (startsWords(before, unit)) {
      const CharacterBytes made =
          bytesOfCharacter(unit, at + 1 < Text.size() ? Text[at + 1] : 0, CodePage);
      bytes.append(reinterpret_cast<const char*>(made.bytes.data()), made.count);
    }
    // Kept for skipped units too: a low surrogate after a line break stands alone and still gets
    // its byte.
    before = unit;
  }
  return bytes;
}

std::string cloudOfText(std::u16string_view Text, CloudForm Form) {
  const std::string bytes = bytesOfText(Text, Form.codePage);
  const auto& words = byteWords(Form.digits);
  std::string cloud;
  // Eight digits and a space are the most a byte takes.
  cloud.reserve(bytes.size() * 9);
  for (size_t i = 0; i < bytes.size(); ++i) {
    // Keyed to the index, not to the word, so an empty word keeps its separators: bytes 65, 0, 66
    // give two spaces in a row.
    if (i > 0) cloud += ' ';
    // Without the cast, bytes from 0x80 could index negatively where char is signed.
    cloud += words[static_cast<uint8_t>(bytes[i])];
  }
  return cloud;
}

std::optional<size_t> utf8BreakOf(std::string_view Bytes) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(Bytes.data());
  const size_t size = Bytes.size();
  size_t at = 0;
  while (at < size) {
    const Utf8Lead lead = utf8Lead(bytes[at]);
    if (lead.length == 1) {
      ++at;
      continue;
    }
    if (lead.length == 0) return at;  // a continuation byte alone, or a byte UTF-8 never uses
    for (size_t i = 1; i < lead.length; ++i) {
      if (at + i == size) return size - 1;  // cut short by the end
      const uint8_t next = bytes[at + i];
      // Only the second byte's range depends on the lead; later ones take 0x80 to 0xBF. E2 82 29
      // passes at 1 and breaks at 2.
      if (next < (i == 1 ? lead.low : 0x80) || next > (i == 1 ? lead.high : 0xBF)) return at + i;
    }
    at += lead.length;
  }
  return std::nullopt;
}

}  // namespace voskelin
