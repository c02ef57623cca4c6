// SPDX-License-Identifier: MIT
// The conversion engine: text to binary cloud and back, in the stages the
// window runs.
//
// Text to cloud: TextToCodes joins the memo's lines and writes every byte as a
// decimal code ("Hi" -> "72 105"); CodesToBinary reads that code list as
// SplitNumbers parses it and writes each code in base 2 ("1001000 1101001").
// Cloud to text: BinaryToCodes joins the lines and reads each space-separated
// word where it lies, by BinaryToInt's rule, without a table of words;
// CodesToText reads the code list as SplitNumbers parses it and turns each
// code into a byte. SplitWords, SplitNumbers and BinaryToInt remain the
// stages' rules, and their tests say what the conversions must do.
//
// Lists are split at every single space, so "a  b" holds an empty element.
// Each split records how many elements it found in TokenCursor (count + 1),
// which the caller reads straight afterwards. Tables grow, so lists of any
// length convert. Strings are ANSI bytes (see ansi_codepage.h).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "conversion_error.h"

namespace voskelin {

// A memo's lines as ANSI byte strings, without line breaks.
using Lines = std::vector<std::string>;
// The elements of a split list: element i - 1 holds slot i.
using WordTable = std::vector<std::string>;
using CodeTable = std::vector<int32_t>;

class ConversionEngine {
 public:
  // After a split that found n elements: n + 1. While a split fails, the slot
  // of the element that failed. 0 before the first split.
  [[nodiscard]] int32_t tokenCursor() const { return TokenCursor; }

  // Splits Source at every space (code 32) and stores each element unchanged:
  // k spaces give k + 1 elements, "" gives one empty element.
  // Example: "101 " -> {"101", ""}, tokenCursor() == 3.
  void SplitWords(const std::string& Source, WordTable& Table);

  // Splits like SplitWords and parses each element as a signed 32-bit decimal
  // integer (optional sign, then digits). An element that does not parse, the
  // empty one included, throws ConversionError and leaves Table untouched.
  // Example: "72 105" -> {72, 105}; "65 x" throws "'x' is not a valid integer value".
  void SplitNumbers(const std::string& Source, CodeTable& Table);

  // The decimal codes of every byte of the joined lines, separated by single
  // spaces. Example: {"a", "b"} -> "97 98"; no characters at all -> "".
  [[nodiscard]] std::string TextToCodes(const Lines& MemoLines);

  // The base-2 digits of Value, most significant first, without padding.
  // Example: 65 -> "1000001"; 0 and negative values -> "".
  [[nodiscard]] static std::string IntToBinary(int32_t Value);
  // IntToBinary's words for the bytes 0 to 255, made once.
  [[nodiscard]] static const std::array<std::string, 256>& ByteWordsInBinary();

  // The binary cloud of a code list: each code through IntToBinary, separated
  // by single spaces. Throws ConversionError for a non-integer element.
  // Example: "72 105" -> "1001000 1101001".
  [[nodiscard]] std::string CodesToBinary(const std::string& Codes);

  // Reads a word from the right: a '1' at position p adds 2^p, the digits 0
  // and 2 to 9 are zero bits, the empty word is 0. Throws ConversionError for
  // the first non-digit met from the right (quoting it) or for a '1' at
  // position 31 or higher (quoting the power, "2147483648" for 31,
  // "1.12589990684262E15" for 50).
  // Example: "01000001" -> 65; "12" -> 2.
  [[nodiscard]] int32_t BinaryToInt(const std::string& Word);

  // The code list of a binary cloud given as lines: joins them and reads each
  // word as BinaryToInt does, where it lies in the joined text. A word's bad
  // character is thrown with its offset in the joined text.
  // Example: {"1100001 11", "00010"} -> "97 98".
  [[nodiscard]] std::string BinaryToCodes(const Lines& MemoLines);
  // The same for a cloud of one line, read where it lies.
  [[nodiscard]] std::string BinaryLineToCodes(std::string_view Cloud);

  // The text of a code list: one byte per code, its low 8 bits.
  // Example: "72 105" -> "Hi"; "257" -> "\x01".
  [[nodiscard]] std::string CodesToText(const std::string& Codes);

  // The whole Text to Binary command's conversion: TextToCodes, then
  // CodesToBinary. A text with no characters gives an empty cloud.
  [[nodiscard]] std::string TextToCloud(const Lines& MemoLines);

  // The whole Binary to Text command's conversion: BinaryToCodes, then
  // CodesToText. A cloud with no characters is one empty word: the text "\0".
  [[nodiscard]] std::string CloudToText(const Lines& MemoLines);

 private:
  int32_t TokenCursor = 0;
};

}  // namespace voskelin
