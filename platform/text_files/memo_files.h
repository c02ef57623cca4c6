// SPDX-License-Identifier: MIT
// A memo's lines as the engine's ANSI bytes, read from and written to text
// files, as the windows load and save their memos.
#pragma once

#include <QString>

#include "conversion_engine.h"
#include "lazy_memo.h"

namespace voskelin::platform {

[[nodiscard]] voskelin::Lines ansiLinesOf(const memo::LazyMemo& Memo);
// Replaces the memo's lines with those of an ANSI text file; CR LF, lone CR
// and lone LF all end a line. Throws FileError "Cannot open file <Path>" and
// then leaves the lines as they were.
void loadFromFile(memo::LazyMemo& Memo, const QString& Path);
// Writes every line as ANSI bytes followed by CR LF, replacing the file only
// once all is written. Throws FileError "Cannot create file <Path>".
void saveToFile(const memo::LazyMemo& Memo, const QString& Path);

}  // namespace voskelin::platform
