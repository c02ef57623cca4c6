// SPDX-License-Identifier: MIT
#include "cloud_stream.h"

#include <array>
#include <bit>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define VOSKELIN_HAVE_SSE2 1
#endif

#include "binary_digits.h"
#include "conversion_engine.h"
#include "conversion_error.h"
#include "power_format.h"

namespace voskelin {

namespace {

constexpr size_t kEntrySize = CloudEncoder::kRoomPerByte;  // a space, up to 8 digits, padding

// " " followed by the window's word for each byte, padded so that it copies
// in one go.
struct SpacedWords {
  std::array<std::array<char, kEntrySize>, 256> text{};
  std::array<uint8_t, 256> size{};
  SpacedWords() {
    for (int byte = 0; byte < 256; ++byte) {
      const std::string& word = ConversionEngine::ByteWordsInBinary()[byte];
      text[byte][0] = ' ';
      std::memcpy(text[byte].data() + 1, word.data(), word.size());
      size[byte] = static_cast<uint8_t>(word.size() + 1);
    }
  }
};

const SpacedWords& spacedWords() {
  static const SpacedWords words;
  return words;
}

}  // namespace

char* CloudEncoder::encode(std::string_view Bytes, char* Out) {
  if (Bytes.empty()) return Out;
  const SpacedWords& words = spacedWords();
  char* out = Out;
  for (const char c : Bytes) {
    const auto byte = static_cast<uint8_t>(c);
    std::memcpy(out, words.text[byte].data(), kEntrySize);
    out += words.size[byte];
  }
  if (bytes_ == 0) {  // the first word has no space before it
    std::memmove(Out, Out + 1, static_cast<size_t>(out - Out) - 1);
    --out;
  }
  bytes_ += Bytes.size();
  lastWasZero_ = Bytes.back() == '\0';
  return out;
}

void CloudEncoder::encode(std::string_view Bytes, std::string& Out) {
  const size_t start = Out.size();
  Out.resize(start + Bytes.size() * kRoomPerByte);
  char* const end = encode(Bytes, Out.data() + start);
  Out.resize(static_cast<size_t>(end - Out.data()));
}

void CloudEncoder::finish(std::string& Out) {
  if (bytes_ == 0) return;
  if (bytes_ == 1 && lastWasZero_) Out.push_back('0');
  Out.push_back('\n');
}

namespace {

using detail::binaryValue;
using detail::eightAt;
using detail::kEveryByte;

// How many characters before the first space in the 8 bytes at Word, or 8
// when there is none.
unsigned charactersBeforeSpace(uint64_t Word) {
  const uint64_t spaces = Word ^ (kEveryByte * ' ');  // a zero byte at each space
  const uint64_t found = (spaces - kEveryByte) & ~spaces & (kEveryByte * 0x80);
  return found ? static_cast<unsigned>(std::countr_zero(found)) / 8 : 8;
}

// Where the 64 characters at Text are spaces, zeros and ones: bit i for
// character i.
struct BlockMasks {
  uint64_t spaces = 0;
  uint64_t zeros = 0;
  uint64_t ones = 0;
};

BlockMasks classify(const char* Text) {
  BlockMasks masks;
#ifdef VOSKELIN_HAVE_SSE2
  const __m128i space = _mm_set1_epi8(' ');
  const __m128i zero = _mm_set1_epi8('0');
  const __m128i one = _mm_set1_epi8('1');
  for (ptrdiff_t part = 0; part < 4; ++part) {
    const __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Text + 16 * part));
    const auto bits = [&](__m128i same) {
      return static_cast<uint64_t>(static_cast<uint16_t>(_mm_movemask_epi8(same))) << (16 * part);
    };
    masks.spaces |= bits(_mm_cmpeq_epi8(chars, space));
    masks.zeros |= bits(_mm_cmpeq_epi8(chars, zero));
    masks.ones |= bits(_mm_cmpeq_epi8(chars, one));
  }
#else
  for (int i = 0; i < 64; ++i) {
    const uint64_t bit = uint64_t{1} << i;
    masks.spaces |= Text[i] == ' ' ? bit : 0;
    masks.zeros |= Text[i] == '0' ? bit : 0;
    masks.ones |= Text[i] == '1' ? bit : 0;
  }
#endif
  return masks;
}

// The bits of a byte in reverse order.
struct ReversedBytes {
  std::array<uint8_t, 256> table{};
  ReversedBytes() {
    for (int b = 0; b < 256; ++b) {
      int reversed = 0;
      for (int i = 0; i < 8; ++i) reversed |= ((b >> i) & 1) << (7 - i);
      table[b] = static_cast<uint8_t>(reversed);
    }
  }
};

const ReversedBytes& reversedBytes() {
  static const ReversedBytes reversed;
  return reversed;
}

}  // namespace

// Reads the words that lie whole within blocks of 64 characters of nothing
// but 0, 1 and spaces, from a word's start; returns where it stopped: at a
// word's start, before the first block it cannot read this way.
const char* CloudDecoder::decodeBlocks(const char* Text, const char* End, std::string& Out) {
  const auto& reversed = reversedBytes().table;
  while (End - Text >= 64) {
    const BlockMasks masks = classify(Text);
    if ((masks.spaces | masks.zeros | masks.ones) != ~uint64_t{0}) break;
    uint64_t spaces = masks.spaces;
    if (spaces == 0) break;  // one word longer than the block
    char bytes[64];
    unsigned count = 0;
    const auto flush = [&] {
      Out.append(bytes, count);
      words_ += count;
      sawContent_ = true;
    };
    unsigned start = 0;
    while (spaces != 0) {
      const auto space = static_cast<unsigned>(std::countr_zero(spaces));
      spaces &= spaces - 1;
      const unsigned length = space - start;
      // A 1 before the last 31 characters is out of range: the careful reading
      // reports it.
      if (length > kIntegerBits &&
          ((masks.ones >> start) & ((uint64_t{1} << (length - kIntegerBits)) - 1)) != 0) {
        flush();
        return Text + start;
      }
      const unsigned last = length < 8 ? length : 8;  // the characters of the low byte
      const auto bits = static_cast<unsigned>((masks.ones >> (space - last)) & ((1u << last) - 1));
      bytes[count++] = static_cast<char>(reversed[bits] >> (8 - last));
      start = space + 1;
    }
    flush();
    Text += start;
  }
  return Text;
}

void CloudDecoder::decode(std::string_view Chunk, std::string& Out) {
  Out.reserve(Out.size() + Chunk.size() / 2 + 1);  // room for words of a digit or more
  const char* p = Chunk.data();
  const char* const end = p + Chunk.size();
  while (p < end) {
    if (length_ == 0) p = decodeBlocks(p, end, Out);
    // Most words are eight characters or fewer of 0 and 1 followed by a
    // space: read each in one go, the rest a character at a time.
    while (length_ == 0 && end - p >= 9) {
      const uint64_t word = eightAt(p);
      unsigned length = charactersBeforeSpace(word);
      if (length == 8 && p[8] != ' ') break;
      uint32_t value = 0;
      if (!binaryValue(word, length, value)) break;
      Out.push_back(static_cast<char>(value));
      ++words_;
      sawContent_ = true;
      p += length + 1;
    }
    if (p == end) break;
    const char c = *p++;
    if (c == '\n' || c == '\r') continue;
    sawContent_ = true;
    if (c == ' ') {
      Out.push_back(endWord());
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
