// SPDX-License-Identifier: MIT
#include "text_cloud_stream.h"

#include <array>
#include <utility>

#include "ansi_codepage.h"

namespace voskelin {

// Carries text to a binary cloud and back a chunk at a time. Encoding runs file bytes through
// decoder_ into units_, toAnsi() into ansi_, and cloud_ to the output; decoding runs words through
// cloud_ into bytes_ and a UTF-8 table. Those three buffers are refilled on each call, while cut
// sequences and the character counts live on between calls, so finish() must follow the last
// chunk.
char* TextCloudEncoder::encode(std::string_view Bytes, char* Out) {
  units_.clear();
  decoder_.decode(Bytes, units_);
  toAnsi(units_, false);
  return cloud_.encode(ansi_, Out);
}

void TextCloudEncoder::finish(std::string& Out) {
  units_.clear();
  decoder_.finish(units_);
  toAnsi(units_, true);
  cloud_.encode(ansi_, Out);
  if (characters_ == 0 || (characters_ == 1 && onlyZero_)) return;
  cloud_.finish(Out);
}

void TextCloudEncoder::toAnsi(std::u16string_view Units, bool AtEnd) {
  std::u16string joined;
  if (highSurrogate_ != 0) {  // the first half of a pair the last chunk cut
    joined.push_back(std::exchange(highSurrogate_, char16_t{0}));
    joined.append(Units);
    Units = joined;
  }
  // Held back so that a pair cut between chunks counts once: D83D, then DE00 in the next chunk,
  // are joined again above and, where the table has '?', make one '?' and one lost character.
  if (!AtEnd && !Units.empty() && isHighSurrogate(Units.back())) {
    highSurrogate_ = Units.back();
    Units.remove_suffix(1);
  }
  const std::array<uint8_t, 0x10000>& bytes = AnsiBytesOfUnits();
  ansi_.resize(Units.size());
  size_t made = 0;
  for (size_t at = 0; at < Units.size(); ++at) {
    const char16_t unit = Units[at];
    char byte = static_cast<char>(bytes[unit]);
    if (byte == '?' && unit != u'?') {
      ++lost_;
      if (isHighSurrogate(unit) && at + 1 < Units.size() && isLowSurrogate(Units[at + 1])) {
        ++at;  // a pair is one character
      }
    } else if (unit == u'\n' || unit == u'\r') {
      continue;  // a line break makes no word
    }
    onlyZero_ = onlyZero_ && byte == '\0';
    ansi_[made++] = byte;
  }
  ansi_.resize(made);
  characters_ += made;
}

namespace {

// Each byte's Windows-1252 character in UTF-8.
const std::array<std::string, 256>& utf8OfBytes() {
  static const auto table = [] {
    std::array<std::string, 256> text;
    for (int byte = 0; byte < 256; ++byte) {
      const char one = static_cast<char>(byte);
      text[byte] = EncodeTextFile(AnsiToUtf16(std::string_view(&one, 1)), {});
    }
    return text;
  }();
  return table;
}

}  // namespace

void TextCloudDecoder::decode(std::string_view Chunk, std::string& Out) {
  bytes_.clear();
  try {
    cloud_.decode(Chunk, bytes_);
  } catch (...) {
    appendText(Out);  // the words before the bad one
    throw;
  }
  appendText(Out);
}

void TextCloudDecoder::finish(std::string& Out) {
  bytes_.clear();
  cloud_.finish(bytes_);
  // any_ speaks for the earlier chunks and bytes_ for the last word, so both must be empty before
  // the zero is added.
  if (!any_ && bytes_.empty()) bytes_.push_back('\0');
  appendText(Out);
}

void TextCloudDecoder::appendText(std::string& Out) {
  const std::array<std::string, 256>& text = utf8OfBytes();
  // A Windows-1252 character takes at most three bytes in UTF-8, as the euro sign does (E2 82 AC).
  Out.reserve(Out.size() + bytes_.size() * 3);
  for (const char byte : bytes_) {
    if (static_cast<uint8_t>(byte) < 0x80) {
      Out.push_back(byte);
    } else {
      Out += text[static_cast<uint8_t>(byte)];
    }
  }
  any_ = any_ || !bytes_.empty();
}

}  // namespace voskelin
