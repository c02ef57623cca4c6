// SPDX-License-Identifier: MIT
#include "cloud_stream.h"

#include <array>
#include <bit>
#include <cstring>

#include "conversion_error.h"
#include "power_format.h"

namespace voskelin {

namespace {

constexpr int kIntegerBits = 31;
constexpr size_t kEntrySize = 16;  // a space and up to 8 digits, padded

// " " followed by the word of each byte, padded so that it copies in one go.
struct SpacedWords {
  std::array<std::array<char, kEntrySize>, 256> text{};
  std::array<uint8_t, 256> size{};
  SpacedWords() {
    for (int byte = 0; byte < 256; ++byte) {
      auto& entry = text[byte];
      size_t n = 0;
      entry[n++] = ' ';
      char digits[8];
      int count = 0;
      for (int v = byte; v > 0; v >>= 1) digits[count++] = static_cast<char>('0' + (v & 1));
      while (count > 0) entry[n++] = digits[--count];
      size[byte] = static_cast<uint8_t>(n);
    }
  }
};

const SpacedWords& spacedWords() {
  static const SpacedWords words;
  return words;
}

}  // namespace

void CloudEncoder::encode(std::string_view Bytes, std::string& Out) {
  if (Bytes.empty()) return;
  const SpacedWords& words = spacedWords();
  const size_t start = Out.size();
  Out.resize(start + Bytes.size() * kEntrySize);
  char* out = Out.data() + start;
  char* const begin = out;
  for (const char c : Bytes) {
    const auto byte = static_cast<uint8_t>(c);
    std::memcpy(out, words.text[byte].data(), kEntrySize);
    out += words.size[byte];
  }
  size_t written = static_cast<size_t>(out - begin);
  if (bytes_ == 0) {  // the first word has no space before it
    std::memmove(begin, begin + 1, written - 1);
    --written;
  }
  Out.resize(start + written);
  bytes_ += Bytes.size();
  lastWasZero_ = Bytes.back() == '\0';
}

void CloudEncoder::finish(std::string& Out) {
  if (bytes_ == 0) return;
  if (bytes_ == 1 && lastWasZero_) Out.push_back('0');
  Out.push_back('\n');
}

namespace {

constexpr uint64_t kEveryByte = 0x0101010101010101;

// How many characters before the first space in the 8 bytes at Word, or 8
// when there is none.
unsigned charactersBeforeSpace(uint64_t Word) {
  const uint64_t spaces = Word ^ (kEveryByte * ' ');  // a zero byte at each space
  const uint64_t found = (spaces - kEveryByte) & ~spaces & (kEveryByte * 0x80);
  return found ? static_cast<unsigned>(std::countr_zero(found)) / 8 : 8;
}

// The value of the first Length characters of Word, if they are all '0' or
// '1': the bits are gathered most significant first by one multiplication.
bool binaryValue(uint64_t Word, unsigned Length, uint32_t& Value) {
  const uint64_t used = Length == 8 ? ~uint64_t{0} : (uint64_t{1} << (8 * Length)) - 1;
  const uint64_t bits = (Word - kEveryByte * '0') & used;
  if (bits & (kEveryByte * 0xFE)) return false;
  const uint64_t gathered = (bits * 0x8040201008040201) >> 56;
  Value = static_cast<uint32_t>(gathered >> (8 - Length));
  return true;
}

}  // namespace

void CloudDecoder::decode(std::string_view Chunk, std::string& Out) {
  const size_t start = Out.size();
  Out.resize(start + Chunk.size());  // every word takes at least its space
  char* out = Out.data() + start;
  const char* p = Chunk.data();
  const char* const end = p + Chunk.size();
  try {
    while (p < end) {
      // Most words are eight characters or fewer of 0 and 1 followed by a
      // space: read each in one go, the rest a character at a time.
      while (length_ == 0 && end - p >= 9) {
        uint64_t word;
        std::memcpy(&word, p, sizeof word);
        unsigned length = charactersBeforeSpace(word);
        if (length == 8 && p[8] != ' ') break;
        uint32_t value = 0;
        if (!binaryValue(word, length, value)) break;
        *out++ = static_cast<char>(value);
        ++words_;
        sawContent_ = true;
        p += length + 1;
      }
      if (p == end) break;
      const char c = *p++;
      if (c == '\n' || c == '\r') continue;
      sawContent_ = true;
      if (c == ' ') {
        *out++ = endWord();
        continue;
      }
      if (recentOnes_ >> 63) {
        evictedOne_ = true;
        evictedOneIndex_ = length_ - 64;
      }
      recentOnes_ = (recentOnes_ << 1) | (c == '1' ? 1u : 0u);
      if (c < '0' || c > '9') {
        nonDigit_ = true;
        nonDigitIndex_ = length_;
        nonDigitChar_ = c;
      }
      ++length_;
    }
  } catch (...) {
    Out.resize(static_cast<size_t>(out - Out.data()));
    throw;
  }
  Out.resize(static_cast<size_t>(out - Out.data()));
}

void CloudDecoder::finish(std::string& Out) {
  if (sawContent_) Out.push_back(endWord());
  sawContent_ = false;
}

char CloudDecoder::endWord() {
  // Read from the right, the first bad character or out-of-range power wins.
  uint64_t badPosition = UINT64_MAX;
  bool badPower = false;
  if (nonDigit_) badPosition = length_ - 1 - nonDigitIndex_;
  uint64_t onePosition = UINT64_MAX;
  if (const uint64_t highOnes = recentOnes_ >> kIntegerBits; highOnes != 0) {
    onePosition = kIntegerBits + static_cast<uint64_t>(std::countr_zero(highOnes));
  } else if (evictedOne_) {
    onePosition = length_ - 1 - evictedOneIndex_;
  }
  if (onePosition < badPosition) {
    badPosition = onePosition;
    badPower = true;
  }
  if (badPosition != UINT64_MAX) {
    if (badPower) throw ConversionError(FormatPowerOfTwo(badPosition));
    throw ConversionError(std::string_view(&nonDigitChar_, 1));
  }
  const char byte = static_cast<char>(recentOnes_ & 0xFF);
  ++words_;
  length_ = 0;
  recentOnes_ = 0;
  evictedOne_ = false;
  nonDigit_ = false;
  return byte;
}

}  // namespace voskelin
