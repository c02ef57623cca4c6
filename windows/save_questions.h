// SPDX-License-Identifier: MIT
// The questions before a file is written. How Save Text As and Export
// Binary Data write the file the user chose: a new copy that takes the old
// file's place, or, where the folder takes no new file, over the file itself
// once the user agrees (platform/text_files/whole_file_write.h). And whether
// Save Text As is to write a text whose file's bytes it cannot all keep.
#pragma once

#include <QString>
#include <optional>

#include "whole_file_write.h"

class QWidget;

namespace voskelin {

// The way to write Path. Where only writing in place can, asks the user
// first, in a message box over Parent: nothing where the user declines.
// Throws FileError where Path cannot be written at all.
[[nodiscard]] std::optional<platform::WriteWay> askWayToWrite(QWidget* Parent, const QString& Path);

// Asks, in a message box over Parent, whether to save a text although
// saving it does not keep all the bytes of the file File it was opened from:
// Unkept says what changes (TextFileRead::unkept()). Whether to save.
[[nodiscard]] bool askToSaveUnkept(QWidget* Parent, const QString& File, const QString& Unkept);

}  // namespace voskelin
