// SPDX-License-Identifier: MIT
// What a key's move or edit does to the model: the model's commands, with the
// display lines of the geometry for moves by line and by page. A page move
// scrolls the view by a page first, as the text boxes users know do, then
// moves the cursor as many lines.
#pragma once

#include "key_bindings.h"
#include "memo_geometry.h"
#include "memo_model.h"

namespace voskelin::memo {

void runMove(MemoModel& Model, MemoGeometry& Lines, keys::MoveKey Key);
void runEdit(MemoModel& Model, keys::Edit What);

}  // namespace voskelin::memo
