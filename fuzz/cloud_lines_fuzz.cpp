// SPDX-License-Identifier: MIT
// Any bytes as the binary memo's lines (split at line feeds): Binary to Text
// either gives one character per word, or raises the integer conversion
// error quoting a character of the input or a power of two. Nothing else may
// happen: no other exception, no crash, no hang.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "conversion_engine.h"
#include "conversion_error.h"
#include "fuzz_check.h"
#include "memo_lines.h"
#include "power_format.h"

namespace {

constexpr std::u16string_view kShownEnd = u"' is not a valid integer value";

// Whether Quote is how a power of two at a bit position of 31 or more, that
// a word of at most LongestWord characters can reach, is written.
bool quotesPowerOfTwo(const std::string& Quote, size_t LongestWord) {
  if (Quote == "INF") return LongestWord > voskelin::kLargestFinitePowerOfTwo + 1;
  // Estimate the exponent from the quoted mantissa and decimal exponent (the
  // value itself may not fit a double), then demand the exact text.
  const size_t e = Quote.find('E');
  const double mantissa = std::strtod(Quote.substr(0, e).c_str(), nullptr);
  const long decimalExponent = e == std::string::npos ? 0 : std::strtol(&Quote[e + 1], nullptr, 10);
  if (!(mantissa > 0) || decimalExponent < 0 || decimalExponent > 5000) return false;
  const double estimate =
      std::log2(mantissa) + static_cast<double>(decimalExponent) * std::log2(10.0);
  const auto exponent = static_cast<uint64_t>(std::llround(estimate));
  return exponent >= 31 && exponent < LongestWord && voskelin::FormatPowerOfTwo(exponent) == Quote;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::string_view input(reinterpret_cast<const char*>(Data), Size);
  const voskelin::Lines lines = voskelin::fuzz::memoLines(input);
  const std::string joined = voskelin::fuzz::joinedLines(input);
  const size_t words = static_cast<size_t>(std::count(joined.begin(), joined.end(), ' ')) + 1;
  size_t longestWord = 0;
  for (size_t begin = 0; begin <= joined.size();) {
    const size_t end = std::min(joined.find(' ', begin), joined.size());
    longestWord = std::max(longestWord, end - begin);
    begin = end + 1;
  }

  voskelin::ConversionEngine engine;
  try {
    const std::string text = engine.CloudToText(lines);
    FUZZ_CHECK(text.size() == words);
  } catch (const voskelin::ConversionError& error) {
    const std::u16string shown = error.displayMessage();
    FUZZ_CHECK(shown.ends_with(kShownEnd));
    FUZZ_CHECK(std::none_of(shown.begin(), shown.end(), [](char16_t c) { return c < 0x20; }));
    const std::string& quote = error.element();
    const bool quotesCharacter = quote.size() == 1 && (quote[0] < '0' || quote[0] > '9') &&
                                 quote[0] != ' ' && joined.find(quote[0]) != std::string::npos;
    FUZZ_CHECK(quotesCharacter || quotesPowerOfTwo(quote, longestWord));
  }
  return 0;
}
