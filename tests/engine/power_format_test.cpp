// SPDX-License-Identifier: MIT
#include "power_format.h"

#include <gtest/gtest.h>

namespace {

TEST(PowerFormat, GeneralFormatWithFifteenSignificantDigits) {
  struct Case {
    uint64_t exponent;
    const char* expected;
  };
  const Case cases[] = {
      {31, "2147483648"},
      {49, "562949953421312"},           // 15 digits: still plain
      {50, "1.12589990684262E15"},       // rounded down
      {51, "2.25179981368525E15"},       // rounded up
      {64, "1.84467440737096E19"},       // beyond 64-bit integers
      {133, "1.088903574147E40"},        // trailing zeros dropped
      {1023, "8.98846567431158E307"},    // largest double power
      {16383, "5.94865747678616E4931"},  // largest extended power
      {16384, "INF"},
      {uint64_t{1} << 40, "INF"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(voskelin::FormatPowerOfTwo(c.exponent), c.expected) << c.exponent;
  }
}

}  // namespace
