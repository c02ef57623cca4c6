// SPDX-License-Identifier: MIT
// The window's cloud of a text file, and the window's text of a cloud, a
// chunk at a time: the text form of the command-line filter.
//
// The window reads a file as text (text_file.h) and converts its characters
// in the cloud's form (cloud_form.h): a line break makes no word, and in the
// first form a character outside Windows-1252 becomes '?' (111111). It opens
// a cloud file as text the same way, and its Binary to Text turns each word's
// byte back into a Windows-1252 character, or, in UTF-8, puts the bytes
// together as UTF-8; a cloud with no characters is one empty word, the
// character 0. These do the same in constant memory, for files of any size.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "cloud_form.h"
#include "cloud_stream.h"
#include "conversion_error.h"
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

  // The characters the code page lacks that the text holds, each of which
  // became '?' (in UTF-8, a malformed byte's U+FFFD is no such character).
  [[nodiscard]] uint64_t lost() const {
    return form_.codePage == CloudCodePage::Utf8 ? lost_ : lost_ - decoder_.malformed();
  }
  // The bytes that are no text in the encoding, each of which became '?' as
  // well, and the first of them.
  [[nodiscard]] uint64_t malformed() const { return decoder_.malformed(); }
  [[nodiscard]] const std::optional<MalformedByte>& firstMalformed() const {
    return decoder_.firstMalformed();
  }

 private:
  // The characters of Units as bytes of the code page in ansi_, line breaks
  // left out, and a last high surrogate left for the next call.
  void toAnsi(std::u16string_view Units, bool AtEnd);
  // The words of ansi_ at Out, in the form's digits.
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
  // Encoding: the whole file's, as TextEncodingGuess found it; CodePage: the
  // one the cloud's bytes are read in. Words of any width read, as the
  // window reads them.
  explicit TextCloudDecoder(TextEncoding Encoding,
                            CloudCodePage CodePage = CloudCodePage::Windows1252)
      : encoding_(Encoding), codePage_(CodePage), decoder_(Encoding) {}

  // Appends, as UTF-8, the text of the words that the cloud file's Bytes
  // complete to Out. Throws ConversionError as CloudDecoder does, naming a
  // bad character as the file holds it (by its code, U+0085, where it shows
  // nothing), or MalformedCloudError where the bad word holds bytes that are
  // no text, and, in UTF-8, Utf8Error naming the word where the bytes stop
  // being UTF-8 (by its byte in eight digits); the text of the words before
  // it is in Out by then.
  void decode(std::string_view Bytes, std::string& Out);
  // Ends the cloud: its last word's character, or the character 0 for a
  // cloud without a character. Throws as decode() does, and Utf8Error for a
  // character cut short.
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
  // bytes_ as text at Out: in UTF-8 the bytes that complete characters,
  // checked, a character not yet complete kept for the next call, unless
  // AtEnd.
  void appendText(std::string& Out, bool AtEnd = false);
  void appendUtf8(std::string& Out, bool AtEnd);

  TextEncoding encoding_;
  CloudCodePage codePage_;
  TextFileDecoder decoder_;
  CloudDecoder cloud_;
  std::u16string units_;  // the characters of the bytes given last; none for ASCII
  std::string ansi_;      // the same as the memo's ANSI bytes
  std::string bytes_;
  uint64_t unitsBefore_ = 0;  // the units of the bytes given before
  std::u16string lastBad_;    // the last character no digit of the word still open
  std::string unfinished_;    // the first bytes of a UTF-8 character
  uint64_t bytesBefore_ = 0;  // of bytes_, checked and written
  bool any_ = false;
};

}  // namespace voskelin
