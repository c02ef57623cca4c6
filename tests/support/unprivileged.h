// SPDX-License-Identifier: MIT
// File permissions do not bind root, and CI runs the tests as root. While an
// AsUnprivilegedUser lives, a root process acts as the user "nobody", so a
// read-only folder or an unreadable file refuses it as it would any user.
// Any other user is bound by permissions already and stays as it is.
//
// "nobody" may not be able to enter the folder the tests were started in
// (a checkout under root's home, or under any folder only its owner may
// enter), nor the home folder. While it lives, both are a folder of the
// test's that "nobody" may read, so that no dialog lists a folder it
// cannot read.
//
// A test that needs it starts with SKIP_UNLESS_UNPRIVILEGED_USER_AVAILABLE():
// where root cannot become "nobody" (no CAP_SETUID, or a user namespace that
// maps only root), the test is skipped and says why.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include "working_folder.h"

#if defined(__unix__) || defined(__APPLE__)
#include <unistd.h>

#include <cerrno>
#include <cstring>
#endif

namespace voskelin::testing {

class AsUnprivilegedUser {
 public:
  // Acts as "nobody", working in Folder, a folder "nobody" may read.
  explicit AsUnprivilegedUser(const QString& Folder) : previousHome_(qgetenv("HOME")) {
    QDir::setCurrent(Folder);
    qputenv("HOME", QFile::encodeName(Folder));
#if defined(__unix__) || defined(__APPLE__)
    if (geteuid() == 0) {
      switched_ = seteuid(kNobody) == 0;
      if (!switched_) ADD_FAILURE() << "cannot act as nobody: " << whyNot();
    }
#endif
  }
  ~AsUnprivilegedUser() {
#if defined(__unix__) || defined(__APPLE__)
    if (switched_) static_cast<void>(seteuid(0));
#endif
    qputenv("HOME", previousHome_);
  }
  AsUnprivilegedUser(const AsUnprivilegedUser&) = delete;
  AsUnprivilegedUser& operator=(const AsUnprivilegedUser&) = delete;

  // Why this process cannot act as an unprivileged user, or an empty string
  // when it can.
  static std::string whyNot() {
#if defined(__unix__) || defined(__APPLE__)
    if (geteuid() != 0) return {};
    if (seteuid(kNobody) != 0) {
      return std::string("running as root, and seteuid(nobody) failed: ") + std::strerror(errno);
    }
    static_cast<void>(seteuid(0));
    return {};
#else
    return "this system has no user ids";
#endif
  }

  // Lets others into a folder of root's own, such as a temporary one, that
  // the test then works in as "nobody": read and enter, not write.
  static bool letIn(const QString& Folder) {
    return QFile::setPermissions(Folder, readableByAll() | QFile::WriteOwner);
  }

  // Read, and enter for a folder, for everyone, the group too, since
  // "nobody" keeps root's group; write for no one.
  static QFile::Permissions readableByAll() {
    return QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup |
           QFile::ReadOther | QFile::ExeOther;
  }

 private:
  static constexpr unsigned kNobody = 65534;
  WorkingFolderKept folder_;  // first made, last ended: after root is back
  QByteArray previousHome_;
  bool switched_ = false;
};

}  // namespace voskelin::testing

#define SKIP_UNLESS_UNPRIVILEGED_USER_AVAILABLE()                                            \
  do {                                                                                       \
    const std::string why = ::voskelin::testing::AsUnprivilegedUser::whyNot();               \
    if (!why.empty()) GTEST_SKIP() << "this test must act as an unprivileged user: " << why; \
  } while (false)
