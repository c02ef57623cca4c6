// SPDX-License-Identifier: MIT
// A memo's list of lines as ANSI bytes and in ANSI text files.
//
// The lines are the text's paragraphs (memo::linesOf). Files hold
// the lines as ANSI bytes (the program's code page); reading takes CR LF, lone
// CR and lone LF as line ends. The bytes are the same on every platform, so
// files and clouds move between systems.
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include "conversion_engine.h"

namespace voskelin::platform {

[[nodiscard]] voskelin::Lines ansiLinesOf(QStringView Text);

// Reads a regular file only. Throws FileError "Cannot open file <Path>",
// also for a folder, a FIFO or a device.
[[nodiscard]] QStringList readAnsiLines(const QString& Path);

}  // namespace voskelin::platform
