// SPDX-License-Identifier: MIT
#include "line_breaks.h"

namespace voskelin::memo {

QString normalizedLineBreaks(QString Text) {
  if (!Text.contains(QLatin1Char('\r'))) return Text;
  // The pairs go first: were lone CRs replaced before them, "\r\n" would turn into two line
  // breaks.
  Text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  Text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return Text;
}

QStringList linesOf(QStringView Text) {
  QStringList lines;
  // Each line is copied, so the list does not depend on the text behind the view.
  forEachLine(Text, false, [&](QStringView line) { lines.append(line.toString()); });
  return lines;
}

QString textOf(const QStringList& Paragraphs) {
  // Counts one break per line, so the text is filled without growing.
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

}  // namespace voskelin::memo
