// SPDX-License-Identifier: MIT
// Binary clouds of any size, a chunk at a time: the fast path behind the
// command-line filter. The cloud is the window's: one base-2 word per byte,
// without padding (byte 0 is the empty word), single spaces between words;
// reading follows the window's rules too (line breaks are joined away, every
// single space separates, digits 2 to 9 are zero bits, the empty word is 0).
// Memory stays constant: a word that straddles two chunks is carried over in
// a few counters, whatever its length.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace voskelin {

class CloudEncoder {
 public:
  // The room encode() needs at Out for each byte: a word is written with a
  // padded copy of this size.
  static constexpr size_t kRoomPerByte = 16;

  // Writes the words of Bytes at Out, which has room for
  // Bytes.size() * kRoomPerByte characters; returns the end of what it wrote.
  char* encode(std::string_view Bytes, char* Out);
  // Appends the words of Bytes to Out.
  void encode(std::string_view Bytes, std::string& Out);
  // Ends the cloud with a line feed; empty input gives nothing at all. A lone
  // byte 0, whose cloud would be empty, is written as "0".
  void finish(std::string& Out);

 private:
  uint64_t bytes_ = 0;
  bool lastWasZero_ = false;
};

class CloudDecoder {
 public:
  // Appends the bytes of the words that Chunk completes to Out. Throws
  // ConversionError, with the window's message, for a word that is no binary
  // number; the bytes of the words before it are in Out by then.
  void decode(std::string_view Chunk, std::string& Out);
  // Ends the cloud: its last word. Input with no characters but line breaks
  // gives no bytes.
  void finish(std::string& Out);

  // The 1-based number of the word being read: after an error, the bad one.
  [[nodiscard]] uint64_t wordNumber() const { return words_ + 1; }

 private:
  const char* decodeBlocks(const char* Text, const char* End, std::string& Out);
  // The byte of the word just ended; resets the word.
  char endWord();

  uint64_t words_ = 0;
  bool sawContent_ = false;
  // The word being read.
  uint64_t length_ = 0;
  uint64_t recentOnes_ = 0;  // bit i: a '1' at i characters from the end
  bool evictedOne_ = false;  // a '1' more than 63 characters from the end
  uint64_t evictedOneIndex_ = 0;
  bool nonDigit_ = false;
  uint64_t nonDigitIndex_ = 0;
  char nonDigitChar_ = 0;
};

}  // namespace voskelin
