// SPDX-License-Identifier: MIT
// A memo's text saved as a text file, in the format it was opened in or
// another: its encoding, byte order mark and line ends (engine/text_file.h).
#pragma once

#include <QString>

#include "text_file.h"
#include "text_store.h"
#include "whole_file_write.h"

namespace voskelin::platform {

// The line end of text files on this platform: CR LF on Windows, LF elsewhere.
[[nodiscard]] LineEnd platformLineEnd();

// Writes Text (line breaks '\n') in Format, whole or not at all, a run of the
// text at a time, the Way wayToWrite() found. Throws FileError "Cannot create
// file <Path>: <why>. <what became of the old file>".
void writeTextFile(const QString& Path, const memo::TextStore& Text, const TextFileFormat& Format,
                   WriteWay Way = WriteWay::NewCopy);

}  // namespace voskelin::platform
