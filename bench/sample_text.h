// SPDX-License-Identifier: MIT
// Benchmark input: ordinary English sentences, repeated to any length.
#pragma once

#include <string>
#include <string_view>

namespace voskelin::bench {

// The sentences the sample repeats.
inline constexpr std::string_view kSentences =
    "The quick brown fox jumps over the lazy dog. A binary cloud writes every "
    "character as its byte code in base two, so each letter becomes a word of "
    "ones and zeros. Typing in the upper memo refreshes the lower one at once; "
    "pasting a whole chapter should feel just as immediate. ";

inline std::string sampleText(size_t Size) {
  std::string text;
  text.reserve(Size);
  while (text.size() < Size) text += kSentences.substr(0, Size - text.size());
  return text;
}

}  // namespace voskelin::bench
