// SPDX-License-Identifier: MIT
// Windows keeps a user's settings in the registry, under HKEY_CURRENT_USER,
// and every process of the user sees the same: Qt's file dialog keeps its
// last folder and the folders it showed there, and the next dialog of any
// process starts in them. Tests that run side by side would list and watch
// each other's folders, and a folder cannot be removed while another process
// lists it. While a FreshUserRegistry lives, this process's HKEY_CURRENT_USER
// is an empty key of its own, removed afterwards. Where there is no
// registry, it does nothing.
#pragma once

#include <QString>

namespace voskelin::testing {

class FreshUserRegistry {
 public:
  // Gives the process an empty HKEY_CURRENT_USER named after Name, which
  // must be unique among the processes that run at once (a temporary
  // folder's name is). isValid() says whether it could.
  explicit FreshUserRegistry(const QString& Name);
  // The user's own HKEY_CURRENT_USER again; the key and all in it removed.
  ~FreshUserRegistry();
  FreshUserRegistry(const FreshUserRegistry&) = delete;
  FreshUserRegistry& operator=(const FreshUserRegistry&) = delete;

  [[nodiscard]] bool isValid() const { return valid_; }

 private:
  QString path_;
  bool valid_ = true;
};

}  // namespace voskelin::testing
