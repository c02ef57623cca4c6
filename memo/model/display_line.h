// SPDX-License-Identifier: MIT
// One display line of a memo's text, as wrapped on screen: what the wrap
// layout works out and what the model's moves by line read.
#pragma once

#include <QtGlobal>

namespace voskelin::memo {

struct DisplayLine {
  qsizetype start;   // its first offset
  qsizetype length;  // characters shown, without a line break
  qsizetype next;    // the next line's first offset; past the text for the last
};

}  // namespace voskelin::memo
