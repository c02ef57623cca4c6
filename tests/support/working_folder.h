// SPDX-License-Identifier: MIT
// Goes back, when it ends, to the working folder it found: a test that
// changes folder leaves the next one where it started, even when it fails.
#pragma once

#include <QDir>
#include <QString>

namespace voskelin::testing {

class WorkingFolderKept {
 public:
  WorkingFolderKept() = default;
  ~WorkingFolderKept() { QDir::setCurrent(previous_); }
  WorkingFolderKept(const WorkingFolderKept&) = delete;
  WorkingFolderKept& operator=(const WorkingFolderKept&) = delete;

 private:
  QString previous_ = QDir::currentPath();
};

}  // namespace voskelin::testing
