// SPDX-License-Identifier: MIT
// Binary digits: how many a word may hold, and eight characters of a binary
// cloud read at once, as one 64-bit number: the streaming decoders read most
// words this way and fall back to a digit at a time only where these fail.
#pragma once

#include <cstdint>
#include <cstring>

namespace voskelin {

// A '1' at this position of a word or higher is beyond a signed 32-bit code.
inline constexpr int kIntegerBits = 31;

}  // namespace voskelin

namespace voskelin::detail {

inline constexpr uint64_t kEveryByte = 0x0101010101010101;

// The 8 characters at Text as one number, the first in the lowest byte.
inline uint64_t eightAt(const char* Text) {
  uint64_t eight = 0;
  std::memcpy(&eight, Text, sizeof eight);
  return eight;
}

// The value of the first Length (1 to 8) characters of Eight, if they are all
// '0' or '1', the first the highest bit; false otherwise. The bits are
// gathered by one multiplication.
// Example: binaryValue(eightAt("01001000"), 8, v) gives v == 72.
inline bool binaryValue(uint64_t Eight, unsigned Length, uint32_t& Value) {
  const uint64_t used = Length == 8 ? ~uint64_t{0} : (uint64_t{1} << (8 * Length)) - 1;
  const uint64_t bits = (Eight - kEveryByte * '0') & used;
  if (bits & (kEveryByte * 0xFE)) return false;
  const uint64_t gathered = (bits * 0x8040201008040201) >> 56;
  Value = static_cast<uint32_t>(gathered >> (8 - Length));
  return true;
}

}  // namespace voskelin::detail
