// SPDX-License-Identifier: MIT
// File permissions do not bind root, and CI runs the tests as root. While an
// AsUnprivilegedUser lives, a root process acts as the user "nobody", so a
// read-only folder or an unreadable file refuses it as it would any user.
// Elsewhere, and on systems without user ids, it does nothing.
#pragma once

#include <QFile>
#include <QString>

#if defined(__unix__) || defined(__APPLE__)
#include <unistd.h>
#endif

namespace voskelin::testing {

class AsUnprivilegedUser {
 public:
  AsUnprivilegedUser() {
#if defined(__unix__) || defined(__APPLE__)
    if (geteuid() == 0 && seteuid(kNobody) == 0) switched_ = true;
#endif
  }
  ~AsUnprivilegedUser() {
#if defined(__unix__) || defined(__APPLE__)
    if (switched_) static_cast<void>(seteuid(0));
#endif
  }
  AsUnprivilegedUser(const AsUnprivilegedUser&) = delete;
  AsUnprivilegedUser& operator=(const AsUnprivilegedUser&) = delete;

  // Lets others into a folder of root's own, such as a temporary one, that
  // the test then works in as "nobody": read and enter, not write. The group
  // gets the same rights, since "nobody" keeps root's group.
  static bool letIn(const QString& Folder) {
    return QFile::setPermissions(Folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                             QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                             QFile::ExeOther);
  }

 private:
  static constexpr unsigned kNobody = 65534;
  bool switched_ = false;
};

}  // namespace voskelin::testing
