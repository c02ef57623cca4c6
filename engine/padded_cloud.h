// SPDX-License-Identifier: MIT
// The common padded binary form, a chunk at a time, for the command-line
// filter: every byte's word padded with leading zeros to a width, words
// separated by a space, a line feed or nothing ("Hi" at width 8:
// "01001000 01101001"). The window keeps its own unpadded cloud
// (cloud_stream.h).
//
// Reading cuts each word into groups of the width, so a stream without
// separators (one long word) reads too; spaces, line feeds and carriage
// returns separate words. Each group is read as the window reads a word:
// digits 2 to 9 are zero bits, and a byte takes the low 8 bits.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace voskelin {

struct PaddedFormat {
  static constexpr unsigned kMaxWidth = 32;
  unsigned width = 8;    // 1 to kMaxWidth digits
  char separator = ' ';  // ' ', '\n', or '\0' for none
};

class PaddedEncoder {
 public:
  // The room encode() needs at Out for each byte.
  static constexpr size_t kRoomPerByte = 48;

  explicit PaddedEncoder(PaddedFormat Format);

  // Writes the words of Bytes at Out, which has room for
  // Bytes.size() * kRoomPerByte characters; returns the end of what it wrote.
  // A word wider than the width keeps all its digits; byte 0 is all zeros.
  char* encode(std::string_view Bytes, char* Out);
  // Ends the output with a line feed; empty input gives nothing at all.
  void finish(std::string& Out) const;

 private:
  char words_[256][kRoomPerByte] = {};  // the separator, then the padded word
  uint8_t sizes_[256] = {};
  bool separated_ = false;
  uint64_t bytes_ = 0;
};

// A word whose digits are not a whole number of groups.
class WordLengthError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class PaddedDecoder {
 public:
  explicit PaddedDecoder(unsigned Width) : width_(Width) {}

  // Appends the bytes of the groups that Chunk completes to Out. Throws
  // ConversionError for a character that is no digit (quoting it) or a 1
  // at bit 31 or higher of a group, and WordLengthError for a word whose
  // length is not a multiple of the width; the bytes before are in Out then.
  void decode(std::string_view Chunk, std::string& Out);
  // Ends the input: its last word.
  void finish();

  // The 1-based number of the word being read: after an error, the bad one.
  [[nodiscard]] uint64_t wordNumber() const { return words_ + 1; }

 private:
  // Ends the word being read, whose characters in the present chunk are
  // Rest (those of earlier chunks are in start_).
  void endWord(std::string_view Rest);
  // Reads the width's characters at Group as one group, when all are '0' or
  // '1' and in range; false leaves them to be read a digit at a time.
  bool readGroup(const char* Group, char& Byte) const;

  static constexpr size_t kQuoted = 40;  // a long word is quoted by its start
  unsigned width_;
  uint64_t words_ = 0;
  uint64_t digits_ = 0;  // of the word being read
  unsigned groupDigits_ = 0;
  uint32_t group_ = 0;
  std::string start_;  // the first characters the word being read had in earlier chunks
};

}  // namespace voskelin
