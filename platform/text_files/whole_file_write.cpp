// SPDX-License-Identifier: MIT
#include "whole_file_write.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>
#include <QTemporaryFile>
#include <algorithm>
#include <cerrno>
#include <string>

#include "file_error.h"

#ifndef Q_OS_WIN
#include <unistd.h>
#endif
#ifdef Q_OS_LINUX
#include <fcntl.h>
#endif

namespace voskelin::platform {

namespace {

using Left = FileError::Left;

// Less free than this, after a write failed, is a full disk, where the
// system did not say so itself.
constexpr qint64 kNearlyFull = qint64{1} << 20;

// Why a write ended where Write returned false without a failed write: the
// caller stopped it.
QString stopped() {
  return QStringLiteral("the writing was stopped");
}

// Why Info's file cannot be written, as far as its place tells it; empty
// where nothing does.
QString whyNotWritable(const QFileInfo& Info) {
  const QString folder = Info.absolutePath();
  if (!QFileInfo(folder).isDir()) return QStringLiteral("there is no such folder");
  if (Info.isDir()) return QStringLiteral("it is a folder");
  // A FIFO or a device would block the writing, or never hold the text.
  if (Info.exists() && !Info.isFile()) return QStringLiteral("it is not a regular file");
  const QStorageInfo storage(folder);
  if (storage.isValid() && storage.isReadOnly()) {
    return QStringLiteral("the file system is read-only");
  }
  return {};
}

// The system's error code of the call that just failed, where it keeps one.
int lastSystemError() {
#ifdef Q_OS_WIN
  return 0;  // Qt writes through the Windows API, which sets no errno
#else
  return errno;
#endif
}

// Why File, opened for Path or not, failed; Code is lastSystemError() at the
// failure.
QString whyFailed(const QString& Path, const QFileDevice& File, bool Opened, int Code) {
  const QFileInfo info(Path);
  if (QString why = whyNotWritable(info); !why.isEmpty()) return why;
  switch (Code) {
#ifndef Q_OS_WIN
    case ENOSPC:
    case EDQUOT:
      return QStringLiteral("the disk is full");
    case EFBIG:
      return QStringLiteral("it would be larger than the system allows a file to be");
    case EROFS:
      return QStringLiteral("the file system is read-only");
    case EACCES:
    case EPERM:
      return QStringLiteral("access is denied");
#endif
    default:
      break;
  }
  if (File.error() == QFileDevice::ResourceError) return QStringLiteral("the disk is full");
  if (!Opened) return QStringLiteral("access is denied");
  const QStorageInfo storage(info.absolutePath());
  if (storage.isValid() && storage.bytesAvailable() < kNearlyFull) {
    return QStringLiteral("the disk is full");
  }
  return QStringLiteral("the system refused the writing (%1)")
      .arg(Code != 0 ? qt_error_string(Code) : File.errorString());
}

// What a write that fails leaves of Path, where it touches nothing.
Left leftOf(const QString& Path) {
  return QFileInfo(Path).isFile() ? Left::Unchanged : Left::NoFile;
}

// Counts what is written into it, and keeps nothing.
class Measure : public QIODevice {
 protected:
  qint64 readData(char* /*Data*/, qint64 /*Size*/) override { return -1; }
  qint64 writeData(const char* /*Data*/, qint64 Size) override { return Size; }
};

// Writes into File and remembers the first write that came up short, with
// the system's error code then: a write that the disk cut short is a failed
// write, where its caller looks only for -1.
class Checked : public QIODevice {
 public:
  explicit Checked(QIODevice& File) : file_(File) { open(QIODevice::WriteOnly | Unbuffered); }

  [[nodiscard]] bool failed() const { return failed_; }
  [[nodiscard]] int code() const { return code_; }

 protected:
  qint64 readData(char* /*Data*/, qint64 /*Size*/) override { return -1; }
  qint64 writeData(const char* Data, qint64 Size) override {
    if (failed_) return -1;
    errno = 0;
    const qint64 written = file_.write(Data, Size);
    if (written == Size) {
      startWriteBack(Size);
      return written;
    }
    code_ = lastSystemError();
    failed_ = true;
    return written < 0 ? -1 : written;
  }

 private:
  // Has the system start writing the bytes just written to the disk, a
  // mebibyte or more at a time, without waiting: the wait for all of them at
  // the end (syncToDisk, the commit) is then for the last bytes alone, not
  // for the whole file.
  void startWriteBack([[maybe_unused]] qint64 Size) {
#ifdef Q_OS_LINUX
    constexpr qint64 kWriteBackRun = qint64{1} << 20;
    unstarted_ += Size;
    const auto* file = qobject_cast<QFileDevice*>(&file_);
    if (unstarted_ < kWriteBackRun || !file || file->handle() < 0) return;
    ::sync_file_range(file->handle(), std::max<qint64>(0, file->pos() - unstarted_), unstarted_,
                      SYNC_FILE_RANGE_WRITE);
    unstarted_ = 0;
#endif
  }

  QIODevice& file_;
  bool failed_ = false;
  int code_ = 0;
  qint64 unstarted_ = 0;  // bytes written since the system was last told to write them out
};

// Writes From's bytes over To's from the start; whether all went.
bool copyBytes(QFileDevice& From, QFileDevice& To) {
  constexpr qint64 kRun = qint64{1} << 20;
  if (!From.seek(0) || !To.seek(0)) return false;
  std::string run(static_cast<size_t>(kRun), '\0');
  for (;;) {
    const qint64 got = From.read(run.data(), kRun);
    if (got < 0) return false;
    if (got == 0) return To.flush();
    if (To.write(run.data(), got) != got) return false;
  }
}

// Flushes File and waits until its bytes are on the disk, where the system
// tells that apart: a full disk can show only then.
bool syncToDisk(QFile& File) {
  if (!File.flush()) return false;
#ifdef Q_OS_WIN
  return true;
#else
  return ::fsync(File.handle()) == 0;
#endif
}

// The room Bytes take on a disk of blocks of Block bytes.
qint64 roomOf(qint64 Bytes, qint64 Block) {
  return (Bytes + Block - 1) / Block * Block;
}

void writeNewCopy(const QString& Path, const std::function<bool(QIODevice&)>& Write) {
  const Left left = leftOf(Path);
  QSaveFile file(Path);
  if (!file.open(QIODevice::WriteOnly)) {
    const int code = lastSystemError();
    throw FileError::cannotCreate(Path, whyFailed(Path, file, false, code), left);
  }
  Checked checked(file);
  const bool wrote = Write(checked) && !checked.failed();
  QString why;
  if (!wrote) {
    why = checked.failed() ? whyFailed(Path, file, true, checked.code()) : stopped();
  } else if (errno = 0; !file.flush()) {
    // commit() alone reports success when the disk fills up part way through
    // writing out its buffer; the old file must then stay as it was.
    why = whyFailed(Path, file, true, lastSystemError());
  } else if (errno = 0; !file.commit()) {
    throw FileError::cannotCreate(Path, whyFailed(Path, file, true, lastSystemError()), left);
  } else {
    return;
  }
  file.cancelWriting();
  file.commit();  // removes the partial copy
  throw FileError::cannotCreate(Path, why, left);
}

void writeInPlace(const QString& Path, const std::function<bool(QIODevice&)>& Write) {
  Measure measure;
  measure.open(QIODevice::WriteOnly);
  if (!Write(measure)) throw FileError::cannotCreate(Path, stopped(), leftOf(Path));
  const qint64 size = measure.pos();

  QFile file(Path);
  if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly)) {
    const int code = lastSystemError();
    throw FileError::cannotCreate(Path, whyFailed(Path, file, false, code), leftOf(Path));
  }
  // Written over from the start, the old file's blocks are used again: only
  // what the new content takes beyond them must be free.
  const qint64 old = file.size();
  const QStorageInfo storage(QFileInfo(Path).absolutePath());
  const qint64 block = storage.blockSize() > 0 ? storage.blockSize() : 4096;
  const qint64 more = roomOf(size, block) - roomOf(old, block);
  if (storage.isValid() && more > storage.bytesAvailable()) {
    throw FileError::cannotCreate(
        Path,
        QStringLiteral("the disk is full (it needs %L1 bytes more than are free)")
            .arg(more - storage.bytesAvailable()),
        Left::Unchanged);
  }

  QTemporaryFile copy(QDir(QDir::tempPath()).filePath(QStringLiteral("voskelin-kept-XXXXXX")));
  if (!copy.open() || !copyBytes(file, copy) || !syncToDisk(copy)) {
    throw FileError::cannotCreate(
        Path,
        QStringLiteral("no copy of its old content can be kept in the temporary folder %1")
            .arg(QDir::toNativeSeparators(QDir::tempPath())),
        Left::Unchanged);
  }

  QString why;
  if (!file.seek(0)) {
    why = whyFailed(Path, file, true, lastSystemError());
  } else {
    Checked checked(file);
    const bool wrote = Write(checked) && !checked.failed();
    if (!wrote) {
      why = checked.failed() ? whyFailed(Path, file, true, checked.code()) : stopped();
    } else if (errno = 0; !file.resize(file.pos()) || !syncToDisk(file)) {
      why = whyFailed(Path, file, true, lastSystemError());
    } else {
      return;
    }
  }
  // Opened again, the file has no error from the failed write.
  file.close();
  QFile back(Path);
  if (back.open(QIODevice::ReadWrite | QIODevice::ExistingOnly) && copyBytes(copy, back) &&
      back.resize(old) && syncToDisk(back)) {
    throw FileError::cannotCreate(Path, why, Left::PutBack);
  }
  copy.setAutoRemove(false);
  throw FileError::notPutBack(Path, why, copy.fileName());
}

}  // namespace

WriteWay wayToWrite(const QString& Path) {
  const QFileInfo info(Path);
  if (const QString why = whyNotWritable(info); !why.isEmpty()) {
    throw FileError::cannotCreate(Path, why, leftOf(Path));
  }
  // Whether the folder takes a new file is known by making one.
  QTemporaryFile probe(
      QDir(info.absolutePath()).filePath(info.fileName() + QStringLiteral(".XXXXXX")));
  if (probe.open()) return WriteWay::NewCopy;
  QFile file(Path);
  if (info.exists() && file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly)) {
    return WriteWay::InPlace;
  }
  throw FileError::cannotCreate(Path, QStringLiteral("access is denied"), leftOf(Path));
}

void writeWholeFile(const QString& Path, const std::function<bool(QIODevice&)>& Write,
                    WriteWay Way) {
  if (const QString why = whyNotWritable(QFileInfo(Path)); !why.isEmpty()) {
    throw FileError::cannotCreate(Path, why, leftOf(Path));
  }
  if (Way == WriteWay::InPlace) {
    writeInPlace(Path, Write);
  } else {
    writeNewCopy(Path, Write);
  }
}

}  // namespace voskelin::platform
