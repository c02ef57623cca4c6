// SPDX-License-Identifier: MIT
// Latin-1 bytes as UTF-16 units: each byte is the unit of the same number.
// A memo keeps an all-Latin-1 text, and reads a text made from a source, as
// such bytes, and widens a run of them where a reader wants units.
// Example: the bytes "\xE9t" widen to u"\u00E9t".
#pragma once

#include <QChar>
#include <QtGlobal>

namespace voskelin::memo {

inline void widenLatin1(const char* From, qsizetype Count, QChar* Out) {
  for (qsizetype i = 0; i < Count; ++i) Out[i] = QChar(static_cast<uchar>(From[i]));
}

}  // namespace voskelin::memo
