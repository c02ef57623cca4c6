// SPDX-License-Identifier: MIT
// Line breaks: a memo's text breaks lines with '\n' alone; text from outside
// (a paste, a drop, an input method, a file) may break them with CR LF or a
// lone CR too. And the memo's text as its list of lines.
//
// The lines are the text's paragraphs, split at '\n'; a line break at the very
// end opens no further line, so "abc\n" holds the one line "abc".
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

namespace voskelin::memo {

// Calls Take(line) for each line of Whole (a string or byte view). LF ends a
// line; with AnyBreak, CR LF and a lone CR do too. A last line without a
// break counts; an empty one after a final break does not.
template <typename Text, typename Take>
void forEachLine(Text Whole, bool AnyBreak, Take&& take) {
  qsizetype start = 0;
  const qsizetype size = Whole.size();
  for (qsizetype i = 0; i < size; ++i) {
    const auto c = Whole[i];
    const bool lf = c == '\n';
    const bool cr = AnyBreak && c == '\r';
    if (!lf && !cr) continue;
    take(Whole.sliced(start, i - start));
    if (cr && i + 1 < size && Whole[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < size) take(Whole.sliced(start));
}

// CR LF and lone CRs become '\n'. Example: "a\r\nb\rc" -> "a\nb\nc".
[[nodiscard]] QString normalizedLineBreaks(QString Text);

[[nodiscard]] QStringList linesOf(QStringView Text);
// Every line followed by a line break. Example: {"a", "b"} -> "a\nb\n".
[[nodiscard]] QString textOf(const QStringList& Paragraphs);

}  // namespace voskelin::memo
