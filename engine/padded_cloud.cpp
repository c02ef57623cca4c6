// SPDX-License-Identifier: MIT
#include "padded_cloud.h"

#include <cstring>

#include "conversion_engine.h"
#include "conversion_error.h"
#include "power_format.h"

namespace voskelin {

PaddedEncoder::PaddedEncoder(PaddedFormat Format) : separated_(Format.separator != '\0') {
  ConversionEngine engine;
  for (int byte = 0; byte < 256; ++byte) {
    std::string word = engine.IntToBinary(byte);
    if (word.size() < Format.width) word.insert(0, Format.width - word.size(), '0');
    if (separated_) word.insert(word.begin(), Format.separator);
    std::memcpy(words_[byte], word.data(), word.size());
    sizes_[byte] = static_cast<uint8_t>(word.size());
  }
}

char* PaddedEncoder::encode(std::string_view Bytes, char* Out) {
  char* out = Out;
  for (const char c : Bytes) {
    const auto byte = static_cast<uint8_t>(c);
    std::memcpy(out, words_[byte], kRoomPerByte);
    out += sizes_[byte];
  }
  if (separated_ && bytes_ == 0 && out != Out) {  // the first word has no separator before it
    std::memmove(Out, Out + 1, static_cast<size_t>(out - Out) - 1);
    --out;
  }
  bytes_ += Bytes.size();
  return out;
}

void PaddedEncoder::finish(std::string& Out) const {
  if (bytes_ > 0) Out.push_back('\n');
}

void PaddedDecoder::decode(std::string_view Chunk, std::string& Out) {
  for (const char c : Chunk) {
    if (c == ' ' || c == '\n' || c == '\r') {
      endWord();
      continue;
    }
    if (start_.size() < kQuoted) start_.push_back(c);
    if (c < '0' || c > '9') throw ConversionError(std::string_view(&c, 1));
    if (c == '1' && width_ - groupDigits_ > 31) {
      // The window's limit: a 1 beyond the 31 bits of an integer.
      throw ConversionError(FormatPowerOfTwo(width_ - groupDigits_ - 1));
    }
    group_ = group_ * 2 + (c == '1' ? 1 : 0);
    ++digits_;
    if (++groupDigits_ == width_) {
      Out.push_back(static_cast<char>(group_ & 0xFF));
      group_ = 0;
      groupDigits_ = 0;
    }
  }
}

void PaddedDecoder::finish() {
  endWord();
}

void PaddedDecoder::endWord() {
  if (digits_ == 0) return;
  if (groupDigits_ != 0) {
    const bool cut = digits_ > start_.size();
    throw WordLengthError("'" + start_ + (cut ? "..." : "") + "' has " + std::to_string(digits_) +
                          " digits, not a multiple of " + std::to_string(width_));
  }
  ++words_;
  digits_ = 0;
  start_.clear();
}

}  // namespace voskelin
