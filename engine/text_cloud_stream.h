// SPDX-License-Identifier: MIT
// The window's cloud of a text file, and the window's text of a cloud, a
// chunk at a time: the text form of the command-line filter.
//
// The window reads a file as text (text_file.h) and converts its characters:
// a line break makes no word, and a character outside Windows-1252 becomes
// '?' (111111). Its Binary to Text turns each word's byte back into a
// Windows-1252 character; a cloud with no characters is one empty word, the
// character 0. These do the same in constant memory, for files of any size.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "cloud_stream.h"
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

  // The characters outside Windows-1252, each of which became '?'.
  [[nodiscard]] uint64_t lost() const { return lost_; }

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

class TextCloudDecoder {
 public:
  // Appends, as UTF-8, the text of the words that Chunk completes to Out.
  // Throws ConversionError as CloudDecoder does.
  void decode(std::string_view Chunk, std::string& Out);
  // Ends the cloud: its last word's character, or the character 0 for a
  // cloud without a character.
  void finish(std::string& Out);

  // The 1-based number of the word being read: after an error, the bad one.
  [[nodiscard]] uint64_t wordNumber() const { return cloud_.wordNumber(); }

 private:
  void appendText(std::string& Out);

  CloudDecoder cloud_;
  std::string bytes_;
  bool any_ = false;
};

}  // namespace voskelin
