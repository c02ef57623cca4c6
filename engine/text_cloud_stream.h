// SPDX-License-Identifier: MIT
// The window's cloud of a text file, and the window's text of a cloud, a
// chunk at a time: the text form of the command-line filter.
//
// The window reads a file as text (text_file.h) and converts its characters
// in the cloud's form (cloud_form.h): a line break makes no word, and in the
// first form a character outside Windows-1252 becomes '?' (111111). Its
// Binary to Text turns each word's byte back into a Windows-1252 character,
// or, in UTF-8, puts the bytes together as UTF-8; a cloud with no characters
// is one empty word, the character 0. These do the same in constant memory,
// for files of any size.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "cloud_form.h"
#include "cloud_stream.h"
#include "padded_cloud.h"
#include "text_file.h"

namespace voskelin {

class TextCloudEncoder {
 public:
  // Encoding: the whole file's, as TextEncodingGuess found it; Form: the
  // cloud's.
  explicit TextCloudEncoder(TextEncoding Encoding, CloudForm Form = {})
      : decoder_(Encoding), form_(Form), padded_({8, ' '}) {}

  // The room encode() needs at Out for each byte, and for each of the few
  // bytes an earlier chunk left unfinished (kUnfinished at most): a byte of
  // the file makes a character of up to three bytes in UTF-8.
  static constexpr size_t kRoomPerByte = 3 * PaddedEncoder::kRoomPerByte;
  static constexpr size_t kUnfinished = 4;

  // Writes the words of the characters that Bytes completes at Out, which
  // has room for (Bytes.size() + kUnfinished) * kRoomPerByte characters;
  // returns the end of what it wrote.
  char* encode(std::string_view Bytes, char* Out);
  // Ends the cloud: its last words and a line feed, or nothing at all for a
  // cloud without a character (a text of no character but line breaks, or,
  // in the shortest digits, of one character 0, as the window shows it).
  void finish(std::string& Out);

  // The characters the code page lacks, each of which became '?'.
  [[nodiscard]] uint64_t lost() const { return lost_; }

 private:
  // The characters of Units as bytes of the code page in ansi_, line breaks
  // left out, and a last high surrogate left for the next call.
  void toAnsi(std::u16string_view Units, bool AtEnd);
  char* words(char* Out);

  TextFileDecoder decoder_;
  CloudForm form_;
  CloudEncoder cloud_;
  PaddedEncoder padded_;
  std::u16string units_;
  std::string ansi_;
  char16_t highSurrogate_ = 0;
  uint64_t characters_ = 0;
  bool onlyZero_ = true;  // every character so far was 0
  uint64_t lost_ = 0;
};

class TextCloudDecoder {
 public:
  // CodePage: the one the cloud's bytes are read in. Words of any width
  // read, as the window reads them.
  explicit TextCloudDecoder(CloudCodePage CodePage = CloudCodePage::Windows1252)
      : codePage_(CodePage) {}

  // Appends, as UTF-8, the text of the words that Chunk completes to Out.
  // Throws ConversionError as CloudDecoder does, and, in UTF-8, Utf8Error
  // naming the word where the bytes stop being UTF-8 (by its byte in eight
  // digits); the text of the words before is in Out then.
  void decode(std::string_view Chunk, std::string& Out);
  // Ends the cloud: its last word's character, or the character 0 for a
  // cloud without a character; in UTF-8, throws Utf8Error for a character
  // cut short.
  void finish(std::string& Out);

  // The 1-based number of the word being read: after an error, the bad one.
  [[nodiscard]] uint64_t wordNumber() const { return cloud_.wordNumber(); }

 private:
  void appendText(std::string& Out);
  // In UTF-8: the bytes that complete characters, checked; a character not
  // yet complete is kept for the next chunk, unless AtEnd.
  void appendUtf8(std::string& Out, bool AtEnd);

  CloudCodePage codePage_;
  CloudDecoder cloud_;
  std::string bytes_;
  std::string unfinished_;    // the first bytes of a UTF-8 character
  uint64_t bytesBefore_ = 0;  // of bytes_, checked and written
  bool any_ = false;
};

}  // namespace voskelin
