// SPDX-License-Identifier: MIT
// Any UTF-16 (the input read as little-endian units, lone surrogates
// included) through the code page: its bytes, turned back into UTF-16 and
// into bytes again, are the same bytes, one per character.
#include <cstdint>
#include <string>

#include "ansi_codepage.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  std::u16string text(Size / 2, u'\0');
  for (size_t i = 0; i < text.size(); ++i) {
    text[i] = static_cast<char16_t>(Data[2 * i] | (Data[2 * i + 1] << 8));
  }
  size_t characters = text.size();
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] >= 0xD800 && text[i] <= 0xDBFF && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      --characters;
      ++i;
    }
  }

  const std::string bytes = voskelin::Utf16ToAnsi(text);
  FUZZ_CHECK(bytes.size() == characters);
  const std::u16string back = voskelin::AnsiToUtf16(bytes);
  FUZZ_CHECK(back.size() == bytes.size());
  FUZZ_CHECK(voskelin::Utf16ToAnsi(back) == bytes);
  return 0;
}
