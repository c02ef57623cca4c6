// SPDX-License-Identifier: MIT
#include "power_format.h"

#include <vector>

namespace voskelin {

namespace {

constexpr uint32_t kLimbBase = 1'000'000'000;
constexpr int kLimbDigits = 9;
constexpr int kSignificantDigits = 15;

// The exact decimal digits of 2^Exponent, most significant first.
std::string exactDecimalPowerOfTwo(uint64_t Exponent) {
  std::vector<uint32_t> limbs{1};  // little-endian, base 10^9
  uint64_t remaining = Exponent;
  while (remaining > 0) {
    const unsigned shift = remaining >= 29 ? 29 : static_cast<unsigned>(remaining);
    remaining -= shift;
    uint64_t carry = 0;
    for (uint32_t& limb : limbs) {
      const uint64_t value = (static_cast<uint64_t>(limb) << shift) + carry;
      limb = static_cast<uint32_t>(value % kLimbBase);
      carry = value / kLimbBase;
    }
    while (carry > 0) {
      limbs.push_back(static_cast<uint32_t>(carry % kLimbBase));
      carry /= kLimbBase;
    }
  }
  std::string digits = std::to_string(limbs.back());
  for (auto it = limbs.rbegin() + 1; it != limbs.rend(); ++it) {
    const std::string limb = std::to_string(*it);
    digits.append(kLimbDigits - limb.size(), '0');
    digits += limb;
  }
  return digits;
}

}  // namespace

std::string FormatPowerOfTwo(uint64_t Exponent) {
  if (Exponent > kLargestFinitePowerOfTwo) return "INF";
  std::string digits = exactDecimalPowerOfTwo(Exponent);
  if (digits.size() <= kSignificantDigits) return digits;

  // Round to 15 significant digits. A power of two never ends in 5, so the
  // digit after the last kept one decides alone and there are no ties.
  std::string mantissa = digits.substr(0, kSignificantDigits);
  size_t decimalExponent = digits.size() - 1;
  if (digits[kSignificantDigits] >= '5') {
    int i = kSignificantDigits - 1;
    while (i >= 0 && mantissa[i] == '9') mantissa[i--] = '0';
    if (i >= 0) {
      ++mantissa[i];
    } else {
      mantissa.insert(mantissa.begin(), '1');
      mantissa.pop_back();
      ++decimalExponent;
    }
  }
  while (mantissa.size() > 1 && mantissa.back() == '0') mantissa.pop_back();

  std::string result(1, mantissa[0]);
  if (mantissa.size() > 1) result += "." + mantissa.substr(1);
  return result + "E" + std::to_string(decimalExponent);
}

}  // namespace voskelin
