// SPDX-License-Identifier: MIT
#include "conversion_engine.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <stdexcept>
#include <string_view>

#include "binary_digits.h"
#include "power_format.h"

namespace voskelin {

namespace {

// Calls Store(element, index) for every element of a list split at single
// spaces, in one pass, and returns the number of elements (at least one).
template <typename Store>
size_t forEachElement(std::string_view Source, Store&& store) {
  size_t count = 0;
  size_t start = 0;
  for (;;) {
    const size_t space = Source.find(' ', start);
    const size_t end = space == std::string_view::npos ? Source.size() : space;
    store(Source.substr(start, end - start), count);
    ++count;
    if (space == std::string_view::npos) return count;
    start = space + 1;
  }
}

size_t elementCount(std::string_view Source) {
  return static_cast<size_t>(std::count(Source.begin(), Source.end(), ' ')) + 1;
}

// The cursor after a split that found Count elements, or while element
// Count + 1 is being filled.
int32_t cursorAfter(size_t Count) {
  if (Count >= static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
    throw std::length_error("list has too many elements");
  }
  return static_cast<int32_t>(Count + 1);
}

// A signed 32-bit decimal integer: an optional sign, then at least one digit.
bool parseInt32(std::string_view Text, int32_t& Value) {
  size_t i = 0;
  const bool negative = !Text.empty() && Text[0] == '-';
  if (!Text.empty() && (Text[0] == '-' || Text[0] == '+')) i = 1;
  if (i == Text.size()) return false;
  const int64_t limit = negative ? -int64_t{std::numeric_limits<int32_t>::min()}
                                 : int64_t{std::numeric_limits<int32_t>::max()};
  int64_t magnitude = 0;
  for (; i < Text.size(); ++i) {
    const char c = Text[i];
    if (c < '0' || c > '9') return false;
    magnitude = magnitude * 10 + (c - '0');
    if (magnitude > limit) return false;
  }
  Value = static_cast<int32_t>(negative ? -magnitude : magnitude);
  return true;
}

// The split of SplitNumbers, handing each number to Use as it is parsed
// instead of keeping a table: Cursor ends as SplitNumbers leaves it.
template <typename Use>
void forEachNumber(std::string_view Source, int32_t& Cursor, Use&& use) {
  const size_t count = forEachElement(Source, [&](std::string_view element, size_t index) {
    int32_t value = 0;
    if (!parseInt32(element, value)) {
      Cursor = cursorAfter(index);
      throw ConversionError(element);
    }
    use(value);
  });
  Cursor = cursorAfter(count);
}

std::string joinLines(const Lines& MemoLines) {
  size_t size = 0;
  for (const std::string& line : MemoLines) size += line.size();
  std::string joined;
  joined.reserve(size);
  for (const std::string& line : MemoLines) joined += line;
  return joined;
}

void appendBinary(std::string& Out, int32_t Value) {
  if (Value <= 0) return;
  char digits[kIntegerBits];
  int count = 0;
  for (auto v = static_cast<uint32_t>(Value); v > 0; v >>= 1) digits[count++] = '0' + (v & 1);
  while (count > 0) Out.push_back(digits[--count]);
}

// Words as text for the byte codes, which are nearly all the codes a
// conversion meets.
struct ByteWords {
  std::array<std::string, 256> decimal;
  std::array<std::string, 256> binary;
  ByteWords() {
    for (int code = 0; code < 256; ++code) {
      decimal[code] = std::to_string(code);
      appendBinary(binary[code], code);
    }
  }
};

const ByteWords& byteWords() {
  static const ByteWords words;
  return words;
}

void appendDecimal(std::string& Out, int32_t Value) {
  char digits[16];
  const auto result = std::to_chars(digits, digits + sizeof digits, Value);
  Out.append(digits, result.ptr);
}

// The value of a binary word read from the right (see BinaryToInt); Word
// lies at WordOffset of the text read.
int32_t readBinaryWord(std::string_view Word, size_t WordOffset = 0) {
  int32_t result = 0;
  uint64_t position = 0;
  for (auto it = Word.rbegin(); it != Word.rend(); ++it, ++position) {
    const char c = *it;
    if (c < '0' || c > '9') {
      throw ConversionError(std::string_view(&c, 1), WordOffset + Word.size() - 1 - position);
    }
    if (c != '1') continue;
    if (position >= kIntegerBits) throw ConversionError(FormatPowerOfTwo(position));
    result += int32_t{1} << position;
  }
  return result;
}

}  // namespace

void ConversionEngine::SplitWords(const std::string& Source, WordTable& Table) {
  WordTable words;
  words.reserve(elementCount(Source));
  const size_t count =
      forEachElement(Source, [&](std::string_view word, size_t) { words.emplace_back(word); });
  TokenCursor = cursorAfter(count);
  Table = std::move(words);
}

void ConversionEngine::SplitNumbers(const std::string& Source, CodeTable& Table) {
  CodeTable codes;
  codes.reserve(elementCount(Source));
  forEachNumber(Source, TokenCursor, [&](int32_t value) { codes.push_back(value); });
  Table = std::move(codes);
}

std::string ConversionEngine::TextToCodes(const Lines& MemoLines) {
  const ByteWords& words = byteWords();
  std::string codes;
  size_t size = 0;
  for (const std::string& line : MemoLines) size += line.size();
  codes.reserve(size * 4);
  for (const std::string& line : MemoLines) {
    for (const char c : line) {
      codes += words.decimal[static_cast<uint8_t>(c)];
      codes.push_back(' ');
    }
  }
  if (!codes.empty()) codes.pop_back();
  return codes;
}

const std::array<std::string, 256>& ConversionEngine::ByteWordsInBinary() {
  return byteWords().binary;
}

std::string ConversionEngine::IntToBinary(int32_t Value) {
  std::string binary;
  appendBinary(binary, Value);
  return binary;
}

// CodesToBinary and CodesToText read each code as SplitNumbers parses it: a
// text of millions of characters need not pass through a table first.
std::string ConversionEngine::CodesToBinary(const std::string& Codes) {
  const ByteWords& words = byteWords();
  std::string cloud;
  cloud.reserve(Codes.size() * 3);  // "72 " becomes "1001000 "
  forEachNumber(Codes, TokenCursor, [&](int32_t code) {
    if (code >= 0 && code < 256) {
      cloud += words.binary[code];
    } else {
      appendBinary(cloud, code);
    }
    cloud.push_back(' ');
  });
  cloud.pop_back();
  return cloud;
}

int32_t ConversionEngine::BinaryToInt(const std::string& Word) {
  return readBinaryWord(Word);
}

std::string ConversionEngine::BinaryToCodes(const Lines& MemoLines) {
  // The same walk as SplitWords, reading each word where it lies instead of
  // copying it into a table first: a cloud holds millions of short words.
  // A cloud of one line, as the window writes it, is read where it lies.
  const std::string joined = MemoLines.size() == 1 ? std::string() : joinLines(MemoLines);
  return BinaryLineToCodes(MemoLines.size() == 1 ? std::string_view(MemoLines[0]) : joined);
}

std::string ConversionEngine::BinaryLineToCodes(std::string_view Cloud) {
  const ByteWords& words = byteWords();
  std::string codes;
  codes.reserve(Cloud.size() / 2 + 4);
  const size_t count = forEachElement(Cloud, [&](std::string_view word, size_t) {
    const int32_t code = readBinaryWord(word, static_cast<size_t>(word.data() - Cloud.data()));
    if (code < 256) {
      codes += words.decimal[code];
    } else {
      appendDecimal(codes, code);
    }
    codes.push_back(' ');
  });
  TokenCursor = cursorAfter(count);
  codes.pop_back();
  return codes;
}

std::string ConversionEngine::CodesToText(const std::string& Codes) {
  std::string text;
  text.reserve(Codes.size() / 2);
  forEachNumber(Codes, TokenCursor,
                [&](int32_t code) { text.push_back(static_cast<char>(code & 0xFF)); });
  return text;
}

std::string ConversionEngine::TextToCloud(const Lines& MemoLines) {
  const std::string codes = TextToCodes(MemoLines);
  if (codes.empty()) return {};
  return CodesToBinary(codes);
}

std::string ConversionEngine::CloudToText(const Lines& MemoLines) {
  return CodesToText(BinaryToCodes(MemoLines));
}

}  // namespace voskelin
