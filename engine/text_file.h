// SPDX-License-Identifier: MIT
// A text file's bytes as the memo's text. The encoding is guessed as Notepad
// guesses it: UTF-8 when the bytes start with its byte order mark or are
// valid UTF-8, UTF-16 when they start with its byte order mark, and
// Windows-1252 otherwise. CR LF, LF and a lone CR all become one line feed.
#pragma once

#include <string>
#include <string_view>

namespace voskelin {

enum class TextEncoding { Utf8, Utf16LittleEndian, Utf16BigEndian, Windows1252 };

// The encoding of Bytes. Empty bytes are UTF-8.
// Examples: "\xC3\xA9t\xC3\xA9" -> Utf8; "\xFF\xFEH\0" -> Utf16LittleEndian;
// "\xE9t\xE9" (not UTF-8) -> Windows1252.
[[nodiscard]] TextEncoding GuessTextEncoding(std::string_view Bytes);

// The text of Bytes in UTF-16, decoded as GuessTextEncoding says, without
// the byte order mark, every line end a '\n'. After a UTF-8 mark, a byte
// that starts no well-formed sequence becomes U+FFFD, as does a last odd byte
// of UTF-16; lone surrogates in UTF-16 stay as they are.
// Example: "a\r\nb\rc" -> u"a\nb\nc".
[[nodiscard]] std::u16string DecodeTextFile(std::string_view Bytes);

}  // namespace voskelin
