// SPDX-License-Identifier: MIT
// A cloud file read as the window opens it, in any encoding it guesses, and
// read back into text as its Binary to Text makes it: the words' text, or
// the error that names the bad character as the file holds it, or the bytes
// that are no text in the file's encoding.
#include "text_cloud_stream.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

using std::string_literals::operator""s;

// What decoding Bytes gives: the text, and the error where there is one.
struct Decoded {
  std::string text;
  std::string error;  // "word N: <message>", or "<what is wrong with the bytes>"

  friend bool operator==(const Decoded&, const Decoded&) = default;
  friend std::ostream& operator<<(std::ostream& Out, const Decoded& D) {
    return Out << "text \"" << D.text << "\", error \"" << D.error << '"';
  }
};

// Decodes Bytes in chunks of Chunk bytes, as the filter reads a file.
Decoded decode(std::string_view Bytes, size_t Chunk) {
  voskelin::TextEncodingGuess guess;
  guess.feed(Bytes);
  voskelin::TextCloudDecoder decoder(guess.result());
  Decoded decoded;
  try {
    for (size_t at = 0; at < Bytes.size(); at += Chunk) {
      decoder.decode(Bytes.substr(at, Chunk), decoded.text);
    }
    decoder.finish(decoded.text);
  } catch (const voskelin::ConversionError& error) {
    const std::string message = voskelin::EncodeTextFile(error.displayMessage(), {});  // UTF-8
    decoded.error = "word " + std::to_string(decoder.wordNumber()) + ": " + message;
  } catch (const voskelin::MalformedCloudError& error) {
    decoded.error = error.what();
  }
  return decoded;
}

// Text as UTF-16 bytes with the mark.
std::string utf16(std::u16string_view Text, bool BigEndian) {
  return voskelin::EncodeTextFile(Text, {BigEndian ? voskelin::TextEncoding::Utf16BigEndian
                                                   : voskelin::TextEncoding::Utf16LittleEndian,
                                         true, std::nullopt});
}

TEST(TextCloudStream, ACloudFileReadsInEveryEncodingAndABadOneIsNamedAsItHoldsIt) {
  const struct {
    const char* name;
    std::string bytes;
    Decoded decoded;
  } cases[] = {
      {"ASCII", "1001000 1101001", {"Hi", ""}},
      {"UTF-8 with its mark, CR LF",
       "\xEF\xBB\xBF"
       "1001000 \r\n1101001\r\n",
       {"Hi", ""}},
      {"UTF-16 LE", utf16(u"1001000 11101001 10000000", false), {"H\xC3\xA9\xE2\x82\xAC", ""}},
      {"UTF-16 BE", utf16(u"1001000 1101001\n", true), {"Hi", ""}},
      {"no characters", "", {"\0"s, ""}},
      {"a UTF-8 character",
       "1100001 \xC3\xA9",
       {"a", "word 2: '\xC3\xA9' is not a valid integer value"}},
      {"a Windows-1252 character",
       "1100001 \xE9",
       {"a", "word 2: '\xC3\xA9' is not a valid integer value"}},
      {"outside the code page, in UTF-16",
       utf16(u"1 1\u0101 1", false),
       {"\x01", "word 2: '\xC4\x81' is not a valid integer value"}},
      {"beyond the first 65,536",
       "10\xF0\x9F\x98\x80 1",
       {"", "word 1: '\xF0\x9F\x98\x80' is not a valid integer value"}},
      {"a C1 control", "1 1\xC2\x85", {"\x01", "word 2: 'U+0085' is not a valid integer value"}},
      {"a question mark", "1 1?1", {"\x01", "word 2: '?' is not a valid integer value"}},
      {"the last bad character of its word",
       "1 \xC4\x81x1\xC4\x80",
       {"\x01", "word 2: '\xC4\x80' is not a valid integer value"}},
      {"a word that ends the cloud",
       "1 \xC4\x81"
       "1",
       {"\x01", "word 2: '\xC4\x81' is not a valid integer value"}},
      {"UTF-16 cut short",
       utf16(u"1 10", false) + "1",
       {"\x01",
        "not valid UTF-16: it ends in the middle of a character (an odd byte at offset 10)"}},
      {"bad UTF-8 after the mark",
       "\xEF\xBB\xBF"
       "1 1\xFF"
       "1 1",
       {"\x01",
        "not valid UTF-8 after its byte order mark: the byte 0xFF at offset 6 begins no "
        "character"}},
      {"a bad word before bad UTF-8",
       "\xEF\xBB\xBF"
       "1x 1\xFF",
       {"", "word 1: 'x' is not a valid integer value"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(decode(c.bytes, c.bytes.size() + 1), c.decoded) << "whole";
    EXPECT_EQ(decode(c.bytes, 1), c.decoded) << "a byte at a time";
    EXPECT_EQ(decode(c.bytes, 3), c.decoded) << "three bytes at a time";
  }
}

}  // namespace
