// SPDX-License-Identifier: MIT
// A memo's text as its list of lines, and that list in ANSI text files.
//
// The lines are the text's paragraphs, split at '\n'; a line break at the very
// end opens no further line, so "abc\n" holds the one line "abc". Files hold
// the lines as ANSI bytes (the program's code page); reading takes CR LF, lone
// CR and lone LF as line ends, writing ends every line with CR LF. The bytes
// are the same on every platform, so files and clouds move between systems.
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <Qt>
#include <concepts>

#include "conversion_engine.h"

namespace voskelin::platform {

[[nodiscard]] QStringList linesOf(QStringView Text);
// Every line followed by a line break. Example: {"a", "b"} -> "a\nb\n".
[[nodiscard]] QString textOf(const QStringList& Paragraphs);
[[nodiscard]] voskelin::Lines ansiLinesOf(QStringView Text);

// Reads a regular file only. Throws FileError "Cannot open file <Path>",
// also for a folder, a FIFO or a device.
[[nodiscard]] QStringList readAnsiLines(const QString& Path);
// Replaces the file only once all is written, unless the folder cannot be
// written: then the file is written in place, where it may be. Throws
// FileError "Cannot create file <Path>".
void writeAnsiLines(const QString& Path, const voskelin::Lines& AnsiLines);

// What the windows expect of a memo, whichever widget shows it: the line
// list that writing by the program replaces (and so clears undo), the whole
// text, the lines in the program's code page, files, the clipboard commands,
// and the enter and key-up events (see Memo).
template <typename M>
concept LineListMemo = requires(M& Memo, const M& Shown, const QString& Text,
                                const QStringList& NewLines, int Index) {
  { Shown.lines() } -> std::same_as<QStringList>;
  Memo.setLines(NewLines);
  Memo.clearLines();
  Memo.addLine(Text);
  { Shown.line(Index) } -> std::same_as<QString>;
  { Shown.lineCount() } -> std::same_as<int>;
  { Shown.text() } -> std::same_as<QString>;
  { Shown.ansiLines() } -> std::same_as<voskelin::Lines>;
  { Shown.toPlainText() } -> std::same_as<QString>;
  Memo.setPlainText(Text);
  Memo.loadFromFile(Text);
  Shown.saveToFile(Text);
  Memo.selectAll();
  Memo.copy();
  { Shown.isUndoAvailable() } -> std::same_as<bool>;
  { &M::enter } -> std::same_as<void (M::*)()>;
  { &M::keyUp } -> std::same_as<void (M::*)(int, Qt::KeyboardModifiers)>;
};

// The bodies both memos share, over their own line list.

// Every line followed by a line break. Example: {"a", "b"} -> "a\nb\n".
template <typename M>
[[nodiscard]] QString wholeTextOf(const M& Memo) {
  return textOf(Memo.lines());
}
// Replaces the memo's lines with those of an ANSI text file; CR LF, lone CR
// and lone LF all end a line. Throws FileError "Cannot open file <Path>" and
// then leaves the lines as they were.
template <typename M>
void loadLinesFromFile(M& Memo, const QString& Path) {
  Memo.setLines(readAnsiLines(Path));
}
// Writes every line as ANSI bytes followed by CR LF, replacing the file only
// once all is written. Throws FileError "Cannot create file <Path>".
template <typename M>
void saveLinesToFile(const M& Memo, const QString& Path) {
  writeAnsiLines(Path, Memo.ansiLines());
}

}  // namespace voskelin::platform
