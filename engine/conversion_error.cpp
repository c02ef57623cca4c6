// SPDX-License-Identifier: MIT
#include "conversion_error.h"

#include "ansi_codepage.h"

namespace voskelin {

// Quotes the text given to showAs() if set, else the decoded element, then swaps control
// characters in place, one for one.
std::u16string ConversionError::displayMessage() const {
  std::u16string text =
      u"'" + shown_.value_or(AnsiToUtf16(element_)) + u"' is not a valid integer value";
  for (char16_t& unit : text) {
    if (unit < 0x20) {
      unit = static_cast<char16_t>(0x2400 + unit);
    } else if (unit == 0x7F) {
      // The sum above would give U+247F here, not the symbol for delete.
      unit = u'\u2421';
    }
  }
  return text;
}

}  // namespace voskelin
