// SPDX-License-Identifier: MIT
// Any bytes as the text memo's lines (split at line feeds): Text to Binary
// and then Binary to Text give back exactly the bytes of the joined lines.
#include <cstdint>
#include <string>
#include <string_view>

#include "conversion_engine.h"
#include "fuzz_check.h"
#include "memo_lines.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::string_view input(reinterpret_cast<const char*>(Data), Size);
  const voskelin::Lines lines = voskelin::fuzz::memoLines(input);
  const std::string joined = voskelin::fuzz::joinedLines(input);

  voskelin::ConversionEngine engine;
  const std::string cloud = engine.TextToCloud(lines);
  if (joined.empty()) {
    FUZZ_CHECK(cloud.empty());
    return 0;
  }
  FUZZ_CHECK(cloud.find_first_not_of("01 ") == std::string::npos);
  FUZZ_CHECK(engine.CloudToText({cloud}) == joined);
  return 0;
}
