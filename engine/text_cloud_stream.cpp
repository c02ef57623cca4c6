// SPDX-License-Identifier: MIT
#include "text_cloud_stream.h"

#include <array>
#include <utility>

#include "ansi_codepage.h"
#include "utf8_error.h"

namespace voskelin {

char* TextCloudEncoder::words(char* Out) {
  return form_.digits == CloudDigits::Eight ? padded_.encode(ansi_, Out)
                                            : cloud_.encode(ansi_, Out);
}

char* TextCloudEncoder::encode(std::string_view Bytes, char* Out) {
  units_.clear();
  decoder_.decode(Bytes, units_);
  toAnsi(units_, false);
  return words(Out);
}

void TextCloudEncoder::finish(std::string& Out) {
  units_.clear();
  decoder_.finish(units_);
  toAnsi(units_, true);
  std::string last((ansi_.size() + 1) * kRoomPerByte, '\0');
  last.resize(static_cast<size_t>(words(last.data()) - last.data()));
  Out += last;
  if (characters_ == 0) return;
  if (form_.digits == CloudDigits::Eight) {
    padded_.finish(Out);
  } else if (characters_ > 1 || !onlyZero_) {
    cloud_.finish(Out);
  }
}

void TextCloudEncoder::toAnsi(std::u16string_view Units, bool AtEnd) {
  std::u16string joined;
  if (highSurrogate_ != 0) {  // the first half of a pair the last chunk cut
    joined.push_back(std::exchange(highSurrogate_, char16_t{0}));
    joined.append(Units);
    Units = joined;
  }
  if (!AtEnd && !Units.empty() && isHighSurrogate(Units.back())) {
    highSurrogate_ = Units.back();
    Units.remove_suffix(1);
  }
  ansi_.resize(Units.size() * 3);
  size_t made = 0;
  for (size_t at = 0; at < Units.size(); ++at) {
    const char16_t unit = Units[at];
    if (unit == u'\n' || unit == u'\r') continue;  // a line break makes no word
    const char16_t next = at + 1 < Units.size() ? Units[at + 1] : 0;
    const CharacterBytes character = bytesOfCharacter(unit, next, form_.codePage);
    if (isHighSurrogate(unit) && isLowSurrogate(next)) ++at;  // a pair is one character
    if (character.lost) ++lost_;
    onlyZero_ = onlyZero_ && character.count == 1 && character.bytes[0] == 0;
    for (uint8_t i = 0; i < character.count; ++i) {
      ansi_[made++] = static_cast<char>(character.bytes[i]);
    }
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
  if (!any_ && bytes_.empty() && unfinished_.empty()) bytes_.push_back('\0');
  if (codePage_ == CloudCodePage::Utf8) {
    any_ = any_ || !bytes_.empty();
    appendUtf8(Out, true);
    return;
  }
  appendText(Out);
}

namespace {

// The end of Bytes' last whole character: a character cut short has its lead
// byte among the last three, and needs more bytes than follow it.
size_t wholeCharactersEnd(std::string_view Bytes) {
  for (size_t back = 1; back <= 3 && back <= Bytes.size(); ++back) {
    const auto byte = static_cast<uint8_t>(Bytes[Bytes.size() - back]);
    if ((byte & 0xC0) == 0x80) continue;  // a byte after the first
    const size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
    return length > back ? Bytes.size() - back : Bytes.size();
  }
  return Bytes.size();
}

}  // namespace

void TextCloudDecoder::appendUtf8(std::string& Out, bool AtEnd) {
  std::string bytes = std::move(unfinished_);
  unfinished_.clear();
  bytes += bytes_;
  const size_t whole = AtEnd ? bytes.size() : wholeCharactersEnd(bytes);
  const std::string_view checked(bytes.data(), whole);
  if (const std::optional<size_t> at = utf8BreakOf(checked)) {
    // The characters before the one that breaks.
    Out.append(bytes.data(), wholeCharactersEnd(checked.substr(0, *at)));
    throw Utf8Error(byteWords(CloudDigits::Eight)[static_cast<uint8_t>(bytes[*at])],
                    bytesBefore_ + *at + 1);
  }
  Out.append(checked);
  bytesBefore_ += whole;
  unfinished_.assign(bytes, whole, std::string::npos);
}

void TextCloudDecoder::appendText(std::string& Out) {
  if (codePage_ == CloudCodePage::Utf8) {
    any_ = any_ || !bytes_.empty();
    appendUtf8(Out, false);
    return;
  }
  const std::array<std::string, 256>& text = utf8OfBytes();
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
