// SPDX-License-Identifier: MIT
#include "memo_files.h"

#include "ansi.h"
#include "line_list.h"

namespace voskelin::platform {

voskelin::Lines ansiLinesOf(const memo::LazyMemo& Memo) {
  const memo::ChangedText whole = Memo.model().text().whole();
  const auto& latin1 = whole.latin1Bytes();
  if (!latin1) return ansiLinesOf(whole.toString());
  // A text of Latin-1 bytes (a cloud) is read where it lies, not widened.
  voskelin::Lines lines;
  memo::forEachLine(QByteArrayView(*latin1), false, [&](QByteArrayView Line) {
    lines.push_back(latin1ToAnsi(std::string_view(Line.data(), static_cast<size_t>(Line.size()))));
  });
  return lines;
}

void loadFromFile(memo::LazyMemo& Memo, const QString& Path) {
  Memo.setLines(readAnsiLines(Path));
}

void saveToFile(const memo::LazyMemo& Memo, const QString& Path) {
  writeAnsiLines(Path, ansiLinesOf(Memo));
}

}  // namespace voskelin::platform
