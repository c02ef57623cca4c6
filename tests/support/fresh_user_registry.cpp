// SPDX-License-Identifier: MIT
#include "fresh_user_registry.h"

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace voskelin::testing {

#ifdef Q_OS_WIN

namespace {
// The pointer leads into Text's own buffer, so it holds only while Text lives unchanged.
const wchar_t* wide(const QString& Text) {
  return reinterpret_cast<const wchar_t*>(Text.utf16());
}
}  // namespace

FreshUserRegistry::FreshUserRegistry(const QString& Name)
    : path_(QStringLiteral("Software\\Voskelin tests\\") + Name) {
  HKEY key = nullptr;
  DWORD made = 0;
  // A key that was already there counts as a failure, since it could hold values from elsewhere.
  valid_ = RegCreateKeyExW(HKEY_CURRENT_USER, wide(path_), 0, nullptr, REG_OPTION_NON_VOLATILE,
                           KEY_ALL_ACCESS, nullptr, &key, &made) == ERROR_SUCCESS &&
           made == REG_CREATED_NEW_KEY;
  if (key) {
    valid_ = valid_ && RegOverridePredefKey(HKEY_CURRENT_USER, key) == ERROR_SUCCESS;
    RegCloseKey(key);  // the override holds a handle of its own
  }
}

FreshUserRegistry::~FreshUserRegistry() {
  // The override goes first: path_ is relative to the user's real key, and the deletions would
  // otherwise look for it inside the test's key.
  RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
  RegDeleteTreeW(HKEY_CURRENT_USER, wide(path_));
  RegDeleteKeyW(HKEY_CURRENT_USER, wide(path_));
}

#else

FreshUserRegistry::FreshUserRegistry(const QString&) {}

FreshUserRegistry::~FreshUserRegistry() = default;

#endif

}  // namespace voskelin::testing
