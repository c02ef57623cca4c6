// SPDX-License-Identifier: MIT
// A small file system of the test's own, that a test fills up: a tmpfs of a
// given size mounted on a temporary folder while a SmallDisk lives, unmounted
// when it ends. Only root with the right to mount can make one; a test
// starts with SKIP_UNLESS_SMALL_DISK_AVAILABLE(), which skips it and says why
// elsewhere.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <string>

#ifdef __linux__
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#endif

namespace voskelin::testing {

class SmallDisk {
 public:
  // A file system of Bytes bytes, read-only where ReadOnly; isMounted() says
  // whether it could be made.
  explicit SmallDisk(qint64 Bytes, bool ReadOnly = false) {
#ifdef __linux__
    if (!folder_.isValid()) return;
    const QByteArray options = "size=" + QByteArray::number(Bytes) + ",mode=0755";
    mounted_ = ::mount("voskelin-test", QFile::encodeName(folder_.path()).constData(), "tmpfs",
                       ReadOnly ? MS_RDONLY : 0, options.constData()) == 0;
    why_ = mounted_ ? std::string()
                    : "a tmpfs cannot be mounted here: " + std::string(std::strerror(errno));
#else
    why_ = "this system mounts no tmpfs";
    static_cast<void>(Bytes);
    static_cast<void>(ReadOnly);
#endif
  }
  ~SmallDisk() {
#ifdef __linux__
    if (mounted_) ::umount2(QFile::encodeName(folder_.path()).constData(), MNT_DETACH);
#endif
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  [[nodiscard]] bool isMounted() const {
    return mounted_;
  }
  // The folder at the file system's root.
  [[nodiscard]] QString path() const {
    return folder_.path();
  }
  [[nodiscard]] QString filePath(const QString& Name) const {
    return folder_.filePath(Name);
  }

  // Why no small file system can be made here, or an empty string when one
  // can.
  static std::string whyNot() {
    return SmallDisk(4096).why_;
  }

 private:
  QTemporaryDir folder_;
  bool mounted_ = false;
  std::string why_ = "no temporary folder";
};

}  // namespace voskelin::testing

#define SKIP_UNLESS_SMALL_DISK_AVAILABLE()                                                       \
  do {                                                                                           \
    const std::string why = ::voskelin::testing::SmallDisk::whyNot();                            \
    if (!why.empty()) GTEST_SKIP() << "this test fills a small file system of its own: " << why; \
  } while (false)
