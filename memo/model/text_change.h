// SPDX-License-Identifier: MIT
// One change of a memo's text, and who made it.
//
// Every change replaces a range: at position, removed gave way to inserted.
// Its origin says what the view and the memo's followers make of it: the
// user's edit (it can be undone, and the view brings the cursor into sight),
// the program's write of the whole text (the view starts again from the top),
// or the program's write of a range, as a live result follows its source (the
// view stays where it is).
// Example: typing "i" after "H" is {1, "", "i", Origin::UserEdit}.
#pragma once

#include "changed_text.h"

namespace voskelin::memo {

struct TextChange {
  enum class Origin { UserEdit, WholeWrite, RangeWrite };

  qsizetype position = 0;
  ChangedText removed;
  ChangedText inserted;
  Origin origin = Origin::UserEdit;

  [[nodiscard]] bool isUserEdit() const { return origin == Origin::UserEdit; }
};

}  // namespace voskelin::memo
