// SPDX-License-Identifier: MIT
// A file that cannot be opened or created. The message is UTF-8 and names the
// path as the user knows it ("Cannot open file ./comments.txt"), why where it
// is known, and for a file not written, what became of the file it was to
// replace.
#pragma once

#include <QDir>
#include <QString>
#include <stdexcept>

namespace voskelin::platform {

class FileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;

  // What a write that failed left of the file it was to replace.
  enum class Left {
    NoFile,     // there was none, and none is left behind
    Unchanged,  // it was not touched
    PutBack,    // it was written in place, and its old bytes are back
  };

  static FileError cannotOpen(const QString& Path) { return make("Cannot open file ", Path); }
  // With why, for example "it is a folder".
  static FileError cannotOpen(const QString& Path, const QString& Why) {
    return make("Cannot open file ", Path, QStringLiteral(": ") + Why);
  }
  static FileError cannotCreate(const QString& Path) { return make("Cannot create file ", Path); }
  // With why, for example "the disk is full", and what is left.
  // Example: "Cannot create file /x/a.txt: the disk is full. The old file is
  // unchanged"
  static FileError cannotCreate(const QString& Path, const QString& Why, Left What) {
    QString rest = QStringLiteral(": ") + Why;
    if (What == Left::Unchanged) rest += QStringLiteral(". The old file is unchanged");
    if (What == Left::PutBack) rest += QStringLiteral(". The old file was put back as it was");
    return make("Cannot create file ", Path, rest);
  }
  // A write in place that failed, and whose old bytes could not be put back
  // either: they are kept in the file Copy.
  static FileError notPutBack(const QString& Path, const QString& Why, const QString& Copy) {
    return make("Cannot create file ", Path,
                QStringLiteral(": ") + Why +
                    QStringLiteral(". The old file could not be put back; its old content is "
                                   "kept in ") +
                    QDir::toNativeSeparators(Copy));
  }

 private:
  static FileError make(const QString& What, const QString& Path, const QString& Rest = {}) {
    return FileError((What + QDir::toNativeSeparators(Path) + Rest).toStdString());
  }
};

}  // namespace voskelin::platform
