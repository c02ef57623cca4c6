// SPDX-License-Identifier: MIT
// Fuzz input as a memo's lines: split at line feeds, as the memos split their
// text. The engine reads the lines joined, without the breaks.
#pragma once

#include <string>
#include <string_view>

#include "conversion_engine.h"

namespace voskelin::fuzz {

inline Lines memoLines(std::string_view Input) {
  Lines lines;
  size_t start = 0;
  for (size_t end; (end = Input.find('\n', start)) != std::string_view::npos; start = end + 1) {
    lines.emplace_back(Input.substr(start, end - start));
  }
  lines.emplace_back(Input.substr(start));
  return lines;
}

inline std::string joinedLines(std::string_view Input) {
  std::string joined(Input);
  std::erase(joined, '\n');
  return joined;
}

}  // namespace voskelin::fuzz
