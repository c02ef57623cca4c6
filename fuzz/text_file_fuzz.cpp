// SPDX-License-Identifier: MIT
// Any bytes as a text file: decoding ends, leaves no CR, and loses nothing
// it can read. UTF-8 without a mark encodes back to the bytes, and
// Windows-1252 maps back to them, once their line ends are LF; with line
// feeds alone, writing the text in the format read gives the bytes again.
// (After a UTF-8 mark, bytes that are not UTF-8 become U+FFFD.) Read a chunk
// at a time, the bytes guess and decode as they do whole.
#include <cstdint>
#include <string>
#include <string_view>

#include "ansi_codepage.h"
#include "fuzz_check.h"
#include "text_file.h"

namespace {

// CR LF and a lone CR as one LF.
template <typename Char>
std::basic_string<Char> joinedLineEnds(std::basic_string_view<Char> Bytes) {
  std::basic_string<Char> joined;
  for (size_t at = 0; at < Bytes.size(); ++at) {
    if (Bytes[at] == '\r') {
      if (at + 1 < Bytes.size() && Bytes[at + 1] == '\n') ++at;
      joined.push_back(Char('\n'));
    } else {
      joined.push_back(Bytes[at]);
    }
  }
  return joined;
}

std::string toUtf8(std::u16string_view Text) {
  std::string bytes;
  for (size_t at = 0; at < Text.size(); ++at) {
    uint32_t code = Text[at];
    if (code >= 0xD800 && code <= 0xDBFF && at + 1 < Text.size()) {
      code = 0x10000 + ((code - 0xD800) << 10) + (Text[++at] - 0xDC00);
    }
    if (code < 0x80) {
      bytes.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
      bytes.push_back(static_cast<char>(0xC0 | (code >> 6)));
      bytes.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
      bytes.push_back(static_cast<char>(0xE0 | (code >> 12)));
      bytes.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
      bytes.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
      bytes.push_back(static_cast<char>(0xF0 | (code >> 18)));
      bytes.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
      bytes.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
      bytes.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
  }
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::string_view bytes(reinterpret_cast<const char*>(Data), Size);
  const voskelin::TextEncoding encoding = voskelin::GuessTextEncoding(bytes);
  voskelin::TextFileFormat format;
  const std::u16string text = voskelin::DecodeTextFile(bytes, &format);
  FUZZ_CHECK(format.encoding == encoding);
  FUZZ_CHECK(text.find(u'\r') == std::u16string::npos);
  if (encoding == voskelin::TextEncoding::Utf8 && !bytes.starts_with("\xEF\xBB\xBF")) {
    FUZZ_CHECK(toUtf8(text) == joinedLineEnds(bytes));
    // Written back as it was read: the same bytes, each line end as it was.
    FUZZ_CHECK(voskelin::EncodeTextFile(text, format) == bytes);
  } else if (encoding == voskelin::TextEncoding::Windows1252) {
    FUZZ_CHECK(voskelin::Utf16ToAnsi(text) == joinedLineEnds(bytes));
    FUZZ_CHECK(voskelin::EncodeTextFile(text, format) == bytes);
  }
  // A chunk at a time, in chunks as long as the first byte says: the same.
  const size_t chunk = Size > 0 ? Data[0] % 7 + 1 : 1;
  voskelin::TextEncodingGuess guess;
  for (size_t at = 0; at < Size; at += chunk) guess.feed(bytes.substr(at, chunk));
  FUZZ_CHECK(guess.result() == encoding);
  voskelin::TextFileDecoder decoder(encoding);
  std::u16string chunked;
  for (size_t at = 0; at < Size; at += chunk) decoder.decode(bytes.substr(at, chunk), chunked);
  decoder.finish(chunked);
  FUZZ_CHECK(joinedLineEnds(std::u16string_view(chunked)) == text);
  FUZZ_CHECK(decoder.hadMark() == format.mark);
  return 0;
}
