// SPDX-License-Identifier: MIT
#include "line_list.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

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

void writeAnsiLines(const QString& Path, const voskelin::Lines& AnsiLines) {
  QSaveFile file(Path);
  // Where the folder cannot take the new copy but the file itself may be
  // written, it is written in place, as the memos users know do.
  file.setDirectWriteFallback(true);
  if (!file.open(QIODevice::WriteOnly)) throw FileError::cannotCreate(Path);
  bool written = true;
  for (const std::string& line : AnsiLines) {
    written = written && file.write(line.data(), static_cast<qint64>(line.size())) >= 0 &&
              file.write("\r\n", 2) >= 0;
  }
  // commit() alone reports success when the disk fills up part way through
  // writing out its buffer; the old file must then stay as it was.
  if (!written || !file.flush()) {
    file.cancelWriting();
    file.commit();  // removes the partial copy
    throw FileError::cannotCreate(Path);
  }
  if (!file.commit()) throw FileError::cannotCreate(Path);
}

}  // namespace voskelin::platform
