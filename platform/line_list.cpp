// SPDX-License-Identifier: MIT
#include "line_list.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "ansi.h"
#include "file_error.h"

namespace voskelin::platform {

namespace {

// Calls Take(line) for each line of Whole. LF ends a line; with AnyBreak, CR
// LF and a lone CR do too. A last line without a break counts; an empty one
// after a final break does not.
template <typename Text, typename Take>
void forEachLine(Text Whole, bool AnyBreak, Take&& take) {
  qsizetype start = 0;
  const qsizetype size = Whole.size();
  for (qsizetype i = 0; i < size; ++i) {
    const auto c = Whole[i];
    const bool lf = c == '\n';
    const bool cr = AnyBreak && c == '\r';
    if (!lf && !cr) continue;
    take(Whole.sliced(start, i - start));
    if (cr && i + 1 < size && Whole[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < size) take(Whole.sliced(start));
}

}  // namespace

QStringList linesOf(QStringView Text) {
  QStringList lines;
  forEachLine(Text, false, [&](QStringView line) { lines.append(line.toString()); });
  return lines;
}

QString textOf(const QStringList& Paragraphs) {
  qsizetype size = 0;
  for (const QString& line : Paragraphs) size += line.size() + 1;
  QString text;
  text.reserve(size);
  for (const QString& line : Paragraphs) {
    text += line;
    text += QLatin1Char('\n');
  }
  return text;
}

voskelin::Lines ansiLinesOf(QStringView Text) {
  voskelin::Lines lines;
  forEachLine(Text, false, [&](QStringView line) { lines.push_back(toAnsi(line)); });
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
  forEachLine(QByteArrayView(bytes), true, [&](QByteArrayView line) {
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
