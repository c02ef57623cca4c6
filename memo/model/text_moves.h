// SPDX-License-Identifier: MIT
// Where the cursor's moves by word, by paragraph and to a display line's end
// land in a memo's text: bounds found in the text alone, for the model's
// commands (memo_model.h) to move and delete by. Moves by character are in
// characters.h.
//
// Spaces, tabs and line breaks separate words; a paragraph is the line
// between line breaks. Offsets are clamped to the text.
// Example: in "ab cd", wordEndAfter(Text, 0) is 2 and wordStartBefore(Text,
// 5) is 3.
#pragma once

#include <QtGlobal>

#include "display_line.h"
#include "text_store.h"

namespace voskelin::memo {

// A range of the text: [from, to).
struct TextSpan {
  qsizetype from = 0;
  qsizetype to = 0;
  friend bool operator==(const TextSpan&, const TextSpan&) = default;
};

// The end of the word at or after Offset (past the separators first), and
// the start of the word before it.
[[nodiscard]] qsizetype wordEndAfter(const TextStore& Text, qsizetype Offset);
[[nodiscard]] qsizetype wordStartBefore(const TextStore& Text, qsizetype Offset);
// The word around Offset: the run of characters that are no separators on
// either side of it (empty between two separators).
[[nodiscard]] TextSpan wordAround(const TextStore& Text, qsizetype Offset);

// The paragraph around Offset, without its line break.
[[nodiscard]] TextSpan paragraphAround(const TextStore& Text, qsizetype Offset);

// Where End puts the cursor on Line: after its last character, but before the
// space that hangs past the edge of a line wrapped at a space.
[[nodiscard]] qsizetype displayLineEnd(const TextStore& Text, const DisplayLine& Line);

}  // namespace voskelin::memo
