// SPDX-License-Identifier: MIT
// One change of a memo's text, and who made it.
//
// Every change replaces a range: at position, removed gave way to inserted.
// Its origin says what the view and the memo's followers make of it: the
// user's edit (it can be undone, and the view brings the cursor into sight),
// the program's write of the whole text (the view starts again from the top),
// or the program's write of a range, as a live result follows its source (the
// view stays where it is). Its author, where the writer names one, says who
// wrote it: a follower tells its own writes, or a kind of write it treats
// apart, from everyone else's, without asking anyone whether they are writing
// just now. The memo itself passes the author on untouched.
// Example: typing "i" after "H" is {1, "", "i", Origin::UserEdit}.
#pragma once

#include "changed_text.h"

namespace voskelin::memo {

// Who wrote a change, as its writer names itself: one object the writer
// defines once and passes with its writes; followers compare addresses.
// Example: `static constexpr Author kLive{"the live cloud"};` and then
// `model.writeRange(0, 1, "x", &kLive)`.
struct Author {
  const char* name;
};

struct TextChange {
  enum class Origin { UserEdit, WholeWrite, RangeWrite };

  qsizetype position = 0;
  ChangedText removed;
  ChangedText inserted;
  Origin origin = Origin::UserEdit;
  // The writer's name for itself; none for the user's edits (undo and redo
  // among them) and for writes that name none.
  const Author* author = nullptr;

  [[nodiscard]] bool isUserEdit() const { return origin == Origin::UserEdit; }
};

}  // namespace voskelin::memo
