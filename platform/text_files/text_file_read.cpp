// SPDX-License-Identifier: MIT
#include "text_file_read.h"

#include <QFile>
#include <QFileInfo>
#include <string>
#include <utility>

#include "file_error.h"
#include "text_file.h"

namespace voskelin::platform {

TextFileRead::TextFileRead(const QString& Path, ChunkHook AfterChunk)
    : path_(Path), afterChunk_(std::move(AfterChunk)) {
  const QFileInfo info(Path);
  if (!info.exists()) throw FileError::cannotOpen(Path, QStringLiteral("there is no such file"));
  if (info.isDir()) throw FileError::cannotOpen(Path, QStringLiteral("it is a folder"));
  // A FIFO or a device would block the reading or never end.
  if (!info.isFile()) throw FileError::cannotOpen(Path, QStringLiteral("it is not a regular file"));
  size_ = info.size();
  if (size_ > kLargestTextFile) {
    throw FileError::cannotOpen(Path, QStringLiteral("it is larger than 1 GiB"));
  }
  if (!info.isReadable()) throw FileError::cannotOpen(Path, QStringLiteral("access is denied"));
  thread_ = std::thread([this] { read(); });
}

TextFileRead::~TextFileRead() {
  cancel();
  if (thread_.joinable()) thread_.join();
}

double TextFileRead::progress() const {
  return size_ > 0 ? static_cast<double>(bytesRead_.load()) / static_cast<double>(size_) : 1.0;
}

void TextFileRead::read() {
  QFile file(path_);
  std::string bytes;
  if (!file.open(QIODevice::ReadOnly) || file.isSequential()) {
    failed_ = true;
  } else {
    bytes.resize(static_cast<size_t>(size_));
    qint64 read = 0;
    while (read < size_ && !cancelled_) {
      const qint64 got = file.read(bytes.data() + read, std::min(kChunk, size_ - read));
      if (got <= 0) break;  // the file shrank, or an error
      read += got;
      bytesRead_ = read;
      if (afterChunk_) afterChunk_(read);
    }
    failed_ = file.error() != QFileDevice::NoError;
    bytes.resize(static_cast<size_t>(read));
  }
  if (!failed_ && !cancelled_) {
    std::u16string decoded = DecodeTextFile(bytes, &format_);
    std::string().swap(bytes);  // the bytes go before the text's copy is made
    text_ = QString(reinterpret_cast<const QChar*>(decoded.data()),
                    static_cast<qsizetype>(decoded.size()));
  }
  done_ = true;
}

QString TextFileRead::take() {
  if (thread_.joinable()) thread_.join();
  if (failed_) throw FileError::cannotOpen(path_, QStringLiteral("it cannot be read"));
  return std::move(text_);
}

}  // namespace voskelin::platform
