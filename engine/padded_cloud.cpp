// SPDX-License-Identifier: MIT
#include "padded_cloud.h"

#include <algorithm>
#include <cstring>

#include "binary_digits.h"
#include "conversion_engine.h"
#include "conversion_error.h"
#include "power_format.h"

namespace voskelin {

PaddedEncoder::PaddedEncoder(PaddedFormat Format) : separated_(Format.separator != '\0') {
  for (int byte = 0; byte < 256; ++byte) {
    std::string word = ConversionEngine::ByteWordsInBinary()[byte];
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

using detail::binaryValue;
using detail::eightAt;

bool PaddedDecoder::readGroup(const char* Group, char& Byte) const {
  uint32_t value = 0;
  if (width_ == 8) {  // the common width, in one load
    if (!binaryValue(eightAt(Group), 8, value)) return false;
    Byte = static_cast<char>(value);
    return true;
  }
  unsigned i = 0;
  for (; i + 8 <= width_; i += 8) {
    if (!binaryValue(eightAt(Group + i), 8, value)) return false;
  }
  for (; i < width_; ++i) {
    if ((Group[i] & 0xFE) != '0') return false;
    value = value * 2 + (Group[i] & 1);  // the bits after the last 8 read in one go
  }
  // A 1 beyond the 31 bits of an integer: the careful reading reports it.
  if (width_ > 31 && Group[0] == '1') return false;
  Byte = static_cast<char>(value & 0xFF);
  return true;
}

void PaddedDecoder::decode(std::string_view Chunk, std::string& Out) {
  const char* p = Chunk.data();
  const char* const end = p + Chunk.size();
  const size_t before = Out.size();
  Out.resize(before + Chunk.size() / width_ + 1);  // a byte for each group at most
  char* out = Out.data() + before;
  // Where the word being read starts in this chunk (or the chunk's start,
  // for a word carried over).
  const char* word = p;
  const auto separates = [](char C) { return C == ' ' || C == '\n' || C == '\r'; };
  try {
    while (p < end) {
      // Most words are one group and a separator: read each in one go.
      while (digits_ == 0 && static_cast<size_t>(end - p) > width_ && separates(p[width_]) &&
             readGroup(p, *out)) {
        ++out;
        ++words_;
        p += width_ + 1;
      }
      if (p == end) break;
      const char c = *p;
      if (separates(c)) {
        endWord(std::string_view(word, static_cast<size_t>(p - word)));
        ++p;
        continue;
      }
      if (digits_ == 0) word = p;
      // Most groups are all 0 and 1: read whole; the rest a digit at a time.
      if (groupDigits_ == 0 && static_cast<size_t>(end - p) >= width_ && readGroup(p, *out)) {
        ++out;
        p += width_;
        digits_ += width_;
        continue;
      }
      if (c < '0' || c > '9') throw ConversionError(std::string_view(&c, 1));
      if (c == '1' && width_ - groupDigits_ > 31) {
        // The window's limit: a 1 beyond the 31 bits of an integer.
        throw ConversionError(FormatPowerOfTwo(width_ - groupDigits_ - 1));
      }
      group_ = group_ * 2 + (c == '1' ? 1 : 0);
      ++digits_;
      ++p;
      if (++groupDigits_ == width_) {
        *out++ = static_cast<char>(group_ & 0xFF);
        group_ = 0;
        groupDigits_ = 0;
      }
    }
  } catch (...) {
    Out.resize(static_cast<size_t>(out - Out.data()));
    throw;
  }
  Out.resize(static_cast<size_t>(out - Out.data()));
  // The word goes on in the next chunk: keep its start, to name it.
  if (digits_ > 0 && start_.size() < kQuoted) {
    start_.append(word, std::min(static_cast<size_t>(end - word), kQuoted - start_.size()));
  }
}

void PaddedDecoder::finish() {
  endWord({});
}

void PaddedDecoder::endWord(std::string_view Rest) {
  if (digits_ == 0) return;
  if (groupDigits_ != 0) {
    std::string quoted = start_;
    quoted.append(Rest.substr(0, kQuoted - std::min(kQuoted, quoted.size())));
    const bool cut = digits_ > quoted.size();
    throw WordLengthError("'" + quoted + (cut ? "..." : "") + "' has " + std::to_string(digits_) +
                          " digits, not a multiple of " + std::to_string(width_));
  }
  ++words_;
  digits_ = 0;
  start_.clear();
}

}  // namespace voskelin
