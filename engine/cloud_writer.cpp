// SPDX-License-Identifier: MIT
#include "cloud_writer.h"

#include <cstring>

namespace voskelin {

CloudWriter::CloudWriter(CloudForm Form) : form_(Form) {
  const auto& words = byteWords(Form.digits);
  for (int byte = 0; byte < 256; ++byte) {
    words_[byte][0] = ' ';
    std::memcpy(words_[byte] + 1, words[byte].data(), words[byte].size());
    sizes_[byte] = static_cast<uint8_t>(words[byte].size() + 1);
  }
  for (int unit = 0; unit < 256; ++unit) {
    if (unit == '\n') continue;  // no word
    const char* end =
        put(bytesOfCharacter(static_cast<char16_t>(unit), 0, Form.codePage), latin1_[unit]);
    latin1Sizes_[unit] = static_cast<uint8_t>(end - latin1_[unit]);
  }
}

char* CloudWriter::put(const CharacterBytes& Character, char* Out) const {
  for (uint8_t i = 0; i < Character.count; ++i) {
    const uint8_t byte = Character.bytes[i];
    std::memcpy(Out, words_[byte], kEntry);  // whole: a copy of a fixed size is fast
    Out += sizes_[byte];
  }
  return Out;
}

std::string_view CloudWriter::made(const char* End) {
  std::string_view run(out_.data(), static_cast<size_t>(End - out_.data()));
  if (!started_ && !run.empty()) {
    run.remove_prefix(1);  // no space before the first word
    started_ = true;
  }
  size_ += run.size();
  return run;
}

std::string_view CloudWriter::write(std::string_view Latin1) {
  // Room for the entries copied whole, the last one too.
  out_.resize(Latin1.size() * kLatin1Entry + kEntry * 4);
  char* out = out_.data();
  if (waiting_ != 0) {
    out = put(bytesOfCharacter(waiting_, 0, form_.codePage), out);  // no pair: a byte is no half
    waiting_ = 0;
  }
  for (const char c : Latin1) {
    const auto unit = static_cast<uint8_t>(c);
    std::memcpy(out, latin1_[unit], kEntry);
    if (latin1Sizes_[unit] > kEntry) std::memcpy(out + kEntry, latin1_[unit] + kEntry, kEntry);
    out += latin1Sizes_[unit];
  }
  if (!Latin1.empty()) before_ = static_cast<uint8_t>(Latin1.back());
  return made(out);
}

std::string_view CloudWriter::write(std::u16string_view Units) {
  out_.resize((Units.size() + 1) * 4 * kEntry);
  char* out = out_.data();
  const size_t size = Units.size();
  if (size == 0) return made(out);
  if (waiting_ != 0) {
    out = put(bytesOfCharacter(waiting_, Units[0], form_.codePage), out);
    before_ = waiting_;
    waiting_ = 0;
  }
  char16_t before = before_;
  for (size_t at = 0; at < size; ++at) {
    const char16_t unit = Units[at];
    if (unit < 0x100) {
      std::memcpy(out, latin1_[unit], kEntry);
      if (latin1Sizes_[unit] > kEntry) std::memcpy(out + kEntry, latin1_[unit] + kEntry, kEntry);
      out += latin1Sizes_[unit];
    } else if (startsWords(before, unit)) {
      if (at + 1 == size && isHighSurrogate(unit)) {
        waiting_ = unit;  // its pair, if any, comes with the next run
        break;
      }
      out = put(bytesOfCharacter(unit, at + 1 < size ? Units[at + 1] : 0, form_.codePage), out);
    }
    before = unit;
  }
  before_ = before;
  return made(out);
}

std::string_view CloudWriter::finish(std::string_view LineEnd) {
  out_.resize(4 * kEntry + LineEnd.size());
  char* out = out_.data();
  if (waiting_ != 0) {
    out = put(bytesOfCharacter(waiting_, 0, form_.codePage), out);
    waiting_ = 0;
  }
  std::string_view rest = made(out);
  if (size_ == 0) return rest;
  // The words' end and the line end, in one run.
  std::memmove(out_.data(), rest.data(), rest.size());
  std::memcpy(out_.data() + rest.size(), LineEnd.data(), LineEnd.size());
  return {out_.data(), rest.size() + LineEnd.size()};
}

}  // namespace voskelin
