// SPDX-License-Identifier: MIT
// The one error the engine raises: a text that is not a signed 32-bit decimal
// integer where one is needed. The message quotes the offending text as ANSI
// bytes and has no full stop; the application's error report adds it.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace voskelin {

class ConversionError : public std::runtime_error {
 public:
  // Example: ConversionError("x").what() == "'x' is not a valid integer value"
  explicit ConversionError(std::string_view element) : std::runtime_error(message(element)) {}

 private:
  static std::string message(std::string_view element) {
    constexpr std::string_view kSuffix = "' is not a valid integer value";
    std::string text;
    text.reserve(element.size() + kSuffix.size() + 1);
    text.push_back('\'');
    text.append(element);
    text.append(kSuffix);
    return text;
  }
};

}  // namespace voskelin
