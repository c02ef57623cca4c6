// SPDX-License-Identifier: MIT
// A file's bytes, written and read whole by a test: a fixture to open, or
// what the program saved ("(missing)" where there is no such file).
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace voskelin::testing {

inline bool writeFile(const QString& Path, const QByteArray& Bytes) {
  QFile file(Path);
  return file.open(QIODevice::WriteOnly) && file.write(Bytes) == Bytes.size();
}

inline QByteArray readFile(const QString& Path) {
  QFile file(Path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

}  // namespace voskelin::testing
