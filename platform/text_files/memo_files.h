// SPDX-License-Identifier: MIT
// A memo's lines as the engine's ANSI bytes, read from and written to text
// files, as the windows load and save their memos.
#pragma once

#include <QString>
#include <QStringView>
#include <functional>
#include <string>

#include "conversion_engine.h"
#include "lazy_memo.h"
#include "whole_file_write.h"

namespace voskelin::platform {

[[nodiscard]] voskelin::Lines ansiLinesOf(const memo::LazyMemo& Memo);
// Replaces the memo's lines with those of an ANSI text file; CR LF, lone CR
// and lone LF all end a line. Throws FileError "Cannot open file <Path>" and
// then leaves the lines as they were.
void loadFromFile(memo::LazyMemo& Memo, const QString& Path);

// What tells a long reading how far it is (from 0 to 1), and whether to go
// on.
using Going = std::function<bool(double Done)>;

// Calls Take with the runs of Text in order, and Go with how far it is after
// each; stops where Go says so. Whether it read all of it.
bool forEachRun(const memo::ChangedText& Text, const std::function<void(QStringView Run)>& Take,
                const Going& Go);

// The bytes of Text's characters through the code page, line breaks left
// out, as the cloud of Text stands for them; nothing where Go stopped it.
[[nodiscard]] std::string ansiOfText(const memo::ChangedText& Text, const Going& Go);

// The bytes of the cloud Cloud holds (its words read as Binary to Text reads
// them); throws ConversionError for a word that is no binary number, and
// gives nothing where Go stopped it.
[[nodiscard]] std::string bytesOfCloud(const memo::ChangedText& Cloud, const Going& Go);

// Writes every line of Text as ANSI bytes followed by CR LF, a run at a
// time as Text holds it (Latin-1 bytes as bytes, a text made from a source
// through DerivedText::forEachRun, never widened to UTF-16 for it), the Way
// wayToWrite() found, replacing the file only once all is
// written: whether it wrote the file; where Go stopped it, the file stays as
// it was. Throws FileError "Cannot create file <Path>: <why>. <what became
// of the old file>".
bool saveTextToFile(const memo::ChangedText& Text, const QString& Path, const Going& Go,
                    WriteWay Way = WriteWay::NewCopy);

}  // namespace voskelin::platform
