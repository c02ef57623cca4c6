// SPDX-License-Identifier: MIT
// The window's cloud of a text file, and the window's text of a cloud, a
// chunk at a time: the text form of the command-line filter.
//
// The window reads a file as text (text_file.h) and converts its characters:
// a line break makes no word, and a character outside Windows-1252 becomes
// '?' (111111). It opens a cloud file as text the same way, and its Binary to
// Text turns each word's byte back into a Windows-1252 character; a cloud
// with no characters is one empty word, the character 0. These do the same
// in constant memory, for files of any size.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "cloud_stream.h"
#include "conversion_error.h"
#include "text_file.h"

namespace voskelin {

class TextCloudEncoder {
 public:
  // Encoding: the whole file's, as TextEncodingGuess found it.
  explicit TextCloudEncoder(TextEncoding Encoding) : decoder_(Encoding) {}

  // The room encode() needs at Out for each byte, and for each of the few
  // bytes an earlier chunk left unfinished (kUnfinished at most).
  static constexpr size_t kRoomPerByte = CloudEncoder::kRoomPerByte;
  static constexpr size_t kUnfinished = 4;

  // Writes the words of the characters that Bytes completes at Out, which
  // has room for (Bytes.size() + kUnfinished) * kRoomPerByte characters;
  // returns the end of what it wrote.
  char* encode(std::string_view Bytes, char* Out);
  // Ends the cloud: its last words and a line feed, or nothing at all for a
  // cloud without a character (a text of no character but line breaks, or of
  // one character 0, as the window shows it).
  void finish(std::string& Out);

  // The characters outside Windows-1252 that the text holds, each of which
  // became '?'.
  [[nodiscard]] uint64_t lost() const { return lost_ - decoder_.malformed(); }
  // The bytes that are no text in the encoding, each of which became '?' as
  // well, and the first of them.
  [[nodiscard]] uint64_t malformed() const { return decoder_.malformed(); }
  [[nodiscard]] const std::optional<MalformedByte>& firstMalformed() const {
    return decoder_.firstMalformed();
  }

 private:
  // The characters of Units as ANSI bytes in ansi_, line breaks left out,
  // and a last high surrogate left for the next call.
  void toAnsi(std::u16string_view Units, bool AtEnd);

  TextFileDecoder decoder_;
  CloudEncoder cloud_;
  std::u16string units_;
  std::string ansi_;
  char16_t highSurrogate_ = 0;
  uint64_t characters_ = 0;
  bool onlyZero_ = true;  // every character so far was 0
  uint64_t lost_ = 0;
};

// A cloud file whose bytes are not valid in its encoding, where the first
// of them lies in the word being read or before it.
class MalformedCloudError : public std::runtime_error {
 public:
  // Example: what() is "not valid UTF-16: it ends in the middle of a
  // character (an odd byte at offset 11)".
  MalformedCloudError(TextEncoding Encoding, const MalformedByte& First)
      : std::runtime_error(DescribeMalformedText(Encoding, First)) {}
};

class TextCloudDecoder {
 public:
  // Encoding: the whole file's, as TextEncodingGuess found it.
  explicit TextCloudDecoder(TextEncoding Encoding) : encoding_(Encoding), decoder_(Encoding) {}

  // Appends, as UTF-8, the text of the words that the cloud file's Bytes
  // complete to Out. Throws ConversionError as CloudDecoder does, naming a
  // bad character as the file holds it (by its code, U+0085, where it shows
  // nothing), or MalformedCloudError where the bad word holds bytes that are
  // no text; the text of the words before it is in Out by then.
  void decode(std::string_view Bytes, std::string& Out);
  // Ends the cloud: its last word's character, or the character 0 for a
  // cloud without a character. Throws as decode() does.
  void finish(std::string& Out);

  // The 1-based number of the word being read: after an error, the bad one.
  [[nodiscard]] uint64_t wordNumber() const { return cloud_.wordNumber(); }

 private:
  // units_ as the window's cloud memo's ANSI bytes, in ansi_.
  void toAnsi();
  // Reads ansi_, the bytes of the units given last (units_, or the bytes
  // themselves where units_ is empty: ASCII).
  void read(std::string& Out);
  // Names Error's character as the file holds it, or throws
  // MalformedCloudError where the bad word, whose units end before End of
  // units_, holds a malformed byte. Begin: where its units start in units_,
  // 0 where it began before them.
  void explain(ConversionError& Error, size_t Begin, size_t End);
  void appendText(std::string& Out);

  TextEncoding encoding_;
  TextFileDecoder decoder_;
  CloudDecoder cloud_;
  std::u16string units_;  // the characters of the bytes given last; none for ASCII
  std::string ansi_;      // the same as the memo's ANSI bytes
  std::string bytes_;
  uint64_t unitsBefore_ = 0;  // the units of the bytes given before
  std::u16string lastBad_;    // the last character no digit of the word still open
  bool any_ = false;
};

}  // namespace voskelin
