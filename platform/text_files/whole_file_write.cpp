// SPDX-License-Identifier: MIT
#include "whole_file_write.h"

#include <QSaveFile>

#include "file_error.h"

namespace voskelin::platform {

void writeWholeFile(const QString& Path, const std::function<bool(QIODevice&)>& Write) {
  QSaveFile file(Path);
  file.setDirectWriteFallback(true);
  if (!file.open(QIODevice::WriteOnly)) throw FileError::cannotCreate(Path);
  // commit() alone reports success when the disk fills up part way through
  // writing out its buffer; the old file must then stay as it was.
  if (!Write(file) || !file.flush()) {
    file.cancelWriting();
    file.commit();  // removes the partial copy
    throw FileError::cannotCreate(Path);
  }
  if (!file.commit()) throw FileError::cannotCreate(Path);
}

}  // namespace voskelin::platform
