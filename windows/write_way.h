// SPDX-License-Identifier: MIT
// How Save Text As and Export Binary Data write the file the user chose:
// a new copy that takes the old file's place, or, where the folder takes no
// new file, over the file itself once the user agrees
// (platform/text_files/whole_file_write.h).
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

}  // namespace voskelin
