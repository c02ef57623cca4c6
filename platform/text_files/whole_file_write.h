// SPDX-License-Identifier: MIT
// A file written whole or not at all: the old file stays as it was until
// all is written, and a write that fails part way (a full disk) leaves it so.
#pragma once

#include <QString>
#include <functional>

class QIODevice;

namespace voskelin::platform {

// Calls Write with the file to write into, which returns false where a write
// failed, then puts the file in place. Where the folder cannot take a new
// copy but the file itself may be written, the file is written in place, as
// the memos users know do. Throws FileError "Cannot create file <Path>".
void writeWholeFile(const QString& Path, const std::function<bool(QIODevice&)>& Write);

}  // namespace voskelin::platform
