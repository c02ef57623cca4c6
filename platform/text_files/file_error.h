// SPDX-License-Identifier: MIT
// A file that cannot be opened or created. The message is UTF-8 and names the
// path as the user knows it ("Cannot open file ./comments.txt").
#pragma once

#include <QDir>
#include <QString>
#include <stdexcept>

namespace voskelin::platform {

class FileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;

  static FileError cannotOpen(const QString& Path) { return make("Cannot open file ", Path); }
  // With why, for example "it is a folder".
  static FileError cannotOpen(const QString& Path, const QString& Why) {
    return FileError((QStringLiteral("Cannot open file ") + QDir::toNativeSeparators(Path) +
                      QStringLiteral(": ") + Why)
                         .toStdString());
  }
  static FileError cannotCreate(const QString& Path) { return make("Cannot create file ", Path); }

 private:
  static FileError make(const QString& What, const QString& Path) {
    return FileError((What + QDir::toNativeSeparators(Path)).toStdString());
  }
};

}  // namespace voskelin::platform
