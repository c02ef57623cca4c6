// SPDX-License-Identifier: MIT
// Binary to Text in the cloud's code page: the bytes a text's own cloud
// stands for, and the bytes of any cloud checked as UTF-8, with the word
// where they stop being UTF-8 named as the cloud memo shows it.
#pragma once

#include <QString>
#include <string>

#include "changed_text.h"
#include "cloud_form.h"
#include "memo_files.h"
#include "text_store.h"

namespace voskelin {

// The bytes of Text's characters in CodePage, line breaks left out, as the
// cloud of Text stands for them; nothing where Go stopped it.
[[nodiscard]] std::string bytesOfOwnText(const memo::ChangedText& Text, CloudCodePage CodePage,
                                         const platform::Going& Go);

// Throws Utf8Error where Bytes, the bytes of the cloud Cloud holds (one a
// word), are not UTF-8: the word where they break, as Cloud holds it
// (line breaks joined away; a long word by its start).
void checkUtf8(const std::string& Bytes, const memo::TextStore& Cloud);

}  // namespace voskelin
