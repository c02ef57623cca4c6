// SPDX-License-Identifier: MIT
#include "memo_files.h"

#include "line_list.h"

namespace voskelin::platform {

voskelin::Lines ansiLinesOf(const memo::LazyMemo& Memo) {
  return ansiLinesOf(Memo.toPlainText());
}

void loadFromFile(memo::LazyMemo& Memo, const QString& Path) {
  Memo.setLines(readAnsiLines(Path));
}

void saveToFile(const memo::LazyMemo& Memo, const QString& Path) {
  writeAnsiLines(Path, ansiLinesOf(Memo));
}

}  // namespace voskelin::platform
