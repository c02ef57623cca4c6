// SPDX-License-Identifier: MIT
// The window's cloud of a text, made a run at a time for writing it out
// whole: the words of the text's characters in the cloud's form, as the
// cloud memo shows them (LiveCloud::read from the start), without the
// counts a live cloud keeps per block. An export writes these runs straight
// into its file, as the command-line filter writes its cloud.
//
// The text comes as runs of UTF-16 units or of Latin-1 bytes (a memo holds
// either), in order; a line break makes no word, a surrogate pair is one
// character even where two runs part it.
// Example: write(u"H") gives "1001000", then write(u"i") " 1101001", then
// finish("\r\n") "\r\n".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "cloud_form.h"

namespace voskelin {

class CloudWriter {
 public:
  explicit CloudWriter(CloudForm Form);

  // The cloud of the next run of the text, valid until the next call. A
  // high surrogate at the end of Units waits for the unit after it.
  [[nodiscard]] std::string_view write(std::u16string_view Units);
  [[nodiscard]] std::string_view write(std::string_view Latin1);
  // The end of the cloud: the words of a high surrogate still waiting, then
  // LineEnd where the cloud has a character (it has none for a text without
  // a word, nor, in the shortest digits, for one lone character 0).
  [[nodiscard]] std::string_view finish(std::string_view LineEnd);

  // The cloud's characters so far, without its line end.
  [[nodiscard]] uint64_t size() const { return size_; }

 private:
  // Room for a space and a word of eight digits, copied whole.
  static constexpr size_t kEntry = 16;
  // A Latin-1 byte makes two words at most (in UTF-8).
  static constexpr size_t kLatin1Entry = 2 * kEntry;

  // Puts the words of Character's bytes at Out, which has room for
  // kEntry characters past the last; returns their end.
  char* put(const CharacterBytes& Character, char* Out) const;
  // What was made into out_ up to End, its first space dropped where it
  // starts the cloud.
  std::string_view made(const char* End);

  CloudForm form_;
  char words_[256][kEntry] = {};  // " " and the byte's word
  uint8_t sizes_[256] = {};
  char latin1_[256][kLatin1Entry] = {};  // the words of a Latin-1 character
  uint8_t latin1Sizes_[256] = {};
  std::string out_;
  char16_t before_ = 0;   // the unit before the next run
  char16_t waiting_ = 0;  // a high surrogate that ended the last run
  bool started_ = false;  // a word was made: the next one has a space before it
  uint64_t size_ = 0;
};

}  // namespace voskelin
