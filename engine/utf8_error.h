// SPDX-License-Identifier: MIT
// The error of reading a cloud's bytes as UTF-8 where they are not: it names
// the word where the bytes stop being UTF-8, in the form of the program's
// other conversion messages, without a full stop (the error report adds it).
// Example: Utf8Error("101001", 2).what() is
// "'101001' (word 2) is not valid UTF-8".
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace voskelin {

class Utf8Error : public std::runtime_error {
 public:
  // Word: the word as the cloud holds it (its digits); Number: its number,
  // from 1.
  Utf8Error(std::string_view Word, uint64_t Number)
      : std::runtime_error("'" + std::string(Word) + "' (word " + std::to_string(Number) +
                           ") is not valid UTF-8"),
        number_(Number) {}

  [[nodiscard]] uint64_t wordNumber() const { return number_; }

 private:
  uint64_t number_;
};

}  // namespace voskelin
