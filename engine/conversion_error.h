// SPDX-License-Identifier: MIT
// The one error the engine raises: a text that is not a signed 32-bit decimal
// integer where one is needed. The message quotes the offending text as ANSI
// bytes and has no full stop; the application's error report adds it.
#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace voskelin {

class ConversionError : public std::runtime_error {
 public:
  // Offset: where the quoted character lies in the text read, for an error
  // about one character.
  // Example: ConversionError("x").what() == "'x' is not a valid integer value"
  explicit ConversionError(std::string_view Element, std::optional<size_t> Offset = {})
      : std::runtime_error(message(Element)), element_(Element), offset_(Offset) {}

  // The quoted text, whole: what() ends early at a quoted byte 0.
  [[nodiscard]] const std::string& element() const { return element_; }
  // Where the quoted character lies in the text read (a cloud's joined
  // lines), where the error is about one character of it.
  [[nodiscard]] std::optional<size_t> offset() const { return offset_; }
  // Quotes Shown in displayMessage() instead: the character as the user
  // sees it, where the code page has none (the element is then '?').
  void showAs(std::u16string Shown) { shown_ = std::move(Shown); }

  // The message for people to read, in UTF-16: a quoted control character
  // (byte 0 to 31 or 127) is shown by its visible symbol (U+2400 to U+241F,
  // U+2421), so that a byte 0 or a tab does not vanish from the report.
  // Example: element "\t" -> u"'\u2409' is not a valid integer value".
  [[nodiscard]] std::u16string displayMessage() const;

 private:
  static std::string message(std::string_view Element) {
    constexpr std::string_view kSuffix = "' is not a valid integer value";
    std::string text;
    text.reserve(Element.size() + kSuffix.size() + 1);
    text.push_back('\'');
    text.append(Element);
    text.append(kSuffix);
    return text;
  }

  std::string element_;
  std::optional<size_t> offset_;
  std::optional<std::u16string> shown_;
};

}  // namespace voskelin
