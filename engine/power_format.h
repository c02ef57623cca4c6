// SPDX-License-Identifier: MIT
// How a power of two is quoted when a binary word holds a 1 beyond the 31
// bits of an integer: the power as a floating-point number in general format
// with 15 significant digits, the way the run-time library prints it before
// trying, and failing, to read it back as an integer.
#pragma once

#include <cstdint>
#include <string>

namespace voskelin {

// The largest exponent whose power of two is still a finite extended-precision
// (80-bit) number; higher powers print as "INF".
inline constexpr uint64_t kLargestFinitePowerOfTwo = 16383;

// 2^Exponent in general format: plain digits while the value has at most 15
// digits, otherwise a mantissa rounded to 15 significant digits without
// trailing zeros, "E" and the decimal exponent.
// Example: 31 -> "2147483648"; 50 -> "1.12589990684262E15"; 20000 -> "INF".
[[nodiscard]] std::string FormatPowerOfTwo(uint64_t Exponent);

}  // namespace voskelin
