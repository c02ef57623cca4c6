// SPDX-License-Identifier: MIT
#include "line_list.h"

#include <QFile>
#include <QFileInfo>

#include "ansi.h"
#include "file_error.h"
#include "line_breaks.h"

namespace voskelin::platform {

voskelin::Lines ansiLinesOf(QStringView Text) {
  voskelin::Lines lines;
  memo::forEachLine(Text, false, [&](QStringView line) { lines.push_back(toAnsi(line)); });
  return lines;
}

QStringList readAnsiLines(const QString& Path) {
  // Only a regular file holds lines: a folder cannot be read, and a FIFO or a
  // device would block the program or never end.
  if (!QFileInfo(Path).isFile()) throw FileError::cannotOpen(Path);
  QFile file(Path);
  if (!file.open(QIODevice::ReadOnly) || file.isSequential()) throw FileError::cannotOpen(Path);
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) throw FileError::cannotOpen(Path);
  QStringList lines;
  memo::forEachLine(QByteArrayView(bytes), true, [&](QByteArrayView line) {
    lines.append(fromAnsi(std::string_view(line.data(), static_cast<size_t>(line.size()))));
  });
  return lines;
}

}  // namespace voskelin::platform
