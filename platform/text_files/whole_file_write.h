// SPDX-License-Identifier: MIT
// A file written whole or not at all: the old file stays as it was until
// all is written, and a write that fails part way (a full disk) leaves it so.
//
// The sound way writes a new copy beside the file, which takes the file's
// place once it is whole. Where the folder takes no new file but the file
// itself may be written, the only way is over the file, in place: the user
// is asked first (wayToWrite() says which way it is), the new content is
// measured and refused where the disk has no room for it, and a copy of the
// old content is kept in the temporary folder and put back where the write
// fails all the same.
#pragma once

#include <QString>
#include <functional>

class QIODevice;

namespace voskelin::platform {

enum class WriteWay {
  NewCopy,  // a new copy beside the file takes its place
  InPlace,  // over the file itself, its old content kept meanwhile
};

// How Path can be written: NewCopy where its folder takes a new file, InPlace
// where only the file itself may be written. Throws FileError "Cannot create
// file <Path>: <why>" where neither can (no such folder, a folder, not a
// regular file, a read-only file system, access denied); nothing is written.
[[nodiscard]] WriteWay wayToWrite(const QString& Path);

// Calls Write with the file to write into, which returns false where a write
// failed (or where it stopped), then puts the file in place. In place, Write
// is called twice: first into nothing, to measure the new content. Throws
// FileError "Cannot create file <Path>: <why>. <what became of the old
// file>", and leaves the file as it was, where it cannot be written whole;
// NewCopy then never writes in place.
void writeWholeFile(const QString& Path, const std::function<bool(QIODevice&)>& Write,
                    WriteWay Way = WriteWay::NewCopy);

}  // namespace voskelin::platform
