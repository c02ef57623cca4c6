// SPDX-License-Identifier: MIT
// Drops files on a memo as a file manager does.
#pragma once

#include <QStringList>

namespace voskelin::memo {
class LazyMemo;
}

namespace voskelin::testing {

// Drops the files at Paths on Memo: their URLs, and their names as text.
void dropFiles(memo::LazyMemo* Memo, const QStringList& Paths);

}  // namespace voskelin::testing
