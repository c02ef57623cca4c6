// SPDX-License-Identifier: MIT
// Binary to Text in the cloud's code page: the bytes a text's own cloud
// stands for, the text it gives back where that is the text's own characters
// (shared, not copied), and the bytes of any cloud checked as UTF-8, with the
// word where they stop being UTF-8 named as the cloud memo shows it.
#pragma once

#include <QString>
#include <memory>
#include <string>

#include "changed_text.h"
#include "cloud_form.h"
#include "joined_lines.h"
#include "memo_files.h"
#include "text_store.h"

namespace voskelin {

// What Binary to Text of Text's own cloud in CodePage gives back, where that
// is Text's characters with the line breaks joined away and one at the end:
// where Text is held as Latin-1 bytes, at least one of them no line break,
// and in Windows-1252 none of them a character of 0x80 to 0x9F (which the
// code page makes other characters). Nothing where it is not so, or where Go
// stopped it.
[[nodiscard]] std::shared_ptr<const memo::JoinedLines> ownTextJoined(const memo::ChangedText& Text,
                                                                     CloudCodePage CodePage,
                                                                     const platform::Going& Go);

// The bytes of Text's characters in CodePage, line breaks left out, as the
// cloud of Text stands for them; nothing where Go stopped it.
[[nodiscard]] std::string bytesOfOwnText(const memo::ChangedText& Text, CloudCodePage CodePage,
                                         const platform::Going& Go);

// The same for a text held as UTF-16 units, where each of its characters
// reads back as itself (in UTF-8, none is half of a surrogate pair alone; in
// Windows-1252, each is one of the code page's characters): made from the
// old text's units, shared. Nothing where that is not so, or where Go
// stopped it.
[[nodiscard]] std::shared_ptr<const memo::JoinedUnits> ownUnitsJoined(const memo::ChangedText& Text,
                                                                      CloudCodePage CodePage,
                                                                      const platform::Going& Go);

// Throws Utf8Error where Bytes, the bytes of the cloud Cloud holds (one a
// word), are not UTF-8: the word where they break, as Cloud holds it
// (line breaks joined away; a long word by its start).
void checkUtf8(const std::string& Bytes, const memo::TextStore& Cloud);

}  // namespace voskelin
