// SPDX-License-Identifier: MIT
#include "memo.h"

#include <QFile>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>

#include "ansi.h"
#include "file_error.h"

namespace voskelin::platform {

namespace {

// The focus leaves for another window, a popup or the menu bar, and comes
// back to the same control afterwards.
bool isPassingAway(Qt::FocusReason Reason) {
  return Reason == Qt::ActiveWindowFocusReason || Reason == Qt::PopupFocusReason ||
         Reason == Qt::MenuBarFocusReason;
}

// The lines of an ANSI text; a break at the very end opens no further line.
QStringList splitAnsiLines(const QByteArray& Bytes) {
  QStringList lines;
  qsizetype start = 0;
  for (qsizetype i = 0; i < Bytes.size(); ++i) {
    const char c = Bytes[i];
    if (c != '\r' && c != '\n') continue;
    lines.append(fromAnsi(std::string_view(Bytes.constData() + start, i - start)));
    if (c == '\r' && i + 1 < Bytes.size() && Bytes[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < Bytes.size()) {
    lines.append(fromAnsi(std::string_view(Bytes.constData() + start, Bytes.size() - start)));
  }
  return lines;
}

}  // namespace

Memo::Memo(QWidget* Parent) : QPlainTextEdit(Parent) {
  // The program's code page has no right-to-left script; a fixed direction
  // saves scanning every paragraph for one at each layout.
  QTextOption option = document()->defaultTextOption();
  option.setTextDirection(Qt::LeftToRight);
  document()->setDefaultTextOption(option);
}

int Memo::lineCount() const {
  const QTextDocument* doc = document();
  const int blocks = doc->blockCount();
  return doc->lastBlock().length() <= 1 ? blocks - 1 : blocks;
}

QString Memo::line(int Index) const {
  return document()->findBlockByNumber(Index).text();
}

QStringList Memo::lines() const {
  QStringList result;
  const int count = lineCount();
  result.reserve(count);
  QTextBlock block = document()->begin();
  for (int i = 0; i < count; ++i, block = block.next()) result.append(block.text());
  return result;
}

voskelin::Lines Memo::ansiLines() const {
  voskelin::Lines result;
  const int count = lineCount();
  result.reserve(static_cast<size_t>(count));
  QTextBlock block = document()->begin();
  for (int i = 0; i < count; ++i, block = block.next()) result.push_back(toAnsi(block.text()));
  return result;
}

QString Memo::text() const {
  QString result;
  for (const QString& line : lines()) result += line + QLatin1Char('\n');
  return result;
}

void Memo::clearLines() {
  QTextCursor cursor(document());
  cursor.select(QTextCursor::Document);
  cursor.removeSelectedText();
}

void Memo::addLine(const QString& Line) {
  QTextCursor cursor(document());
  cursor.movePosition(QTextCursor::End);
  const bool lastLineEnded = document()->lastBlock().length() <= 1;
  const QString lineBreak(QLatin1Char('\n'));
  cursor.beginEditBlock();  // one change, laid out once
  cursor.insertText(lastLineEnded ? Line : lineBreak);
  cursor.insertText(lastLineEnded ? lineBreak : Line);
  cursor.endEditBlock();
}

void Memo::setLines(const QStringList& Lines) {
  QString text;
  for (const QString& line : Lines) text += line + QLatin1Char('\n');
  QTextCursor cursor(document());
  cursor.beginEditBlock();
  cursor.select(QTextCursor::Document);
  cursor.insertText(text);
  cursor.endEditBlock();
}

void Memo::loadFromFile(const QString& Path) {
  QFile file(Path);
  if (!file.open(QIODevice::ReadOnly)) throw FileError::cannotOpen(Path);
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) throw FileError::cannotOpen(Path);
  setLines(splitAnsiLines(bytes));
}

void Memo::saveToFile(const QString& Path) const {
  QSaveFile file(Path);
  if (!file.open(QIODevice::WriteOnly)) throw FileError::cannotCreate(Path);
  for (const std::string& line : ansiLines()) {
    file.write(line.data(), static_cast<qint64>(line.size()));
    file.write("\r\n", 2);
  }
  if (!file.commit()) throw FileError::cannotCreate(Path);
}

void Memo::focusInEvent(QFocusEvent* Event) {
  QPlainTextEdit::focusInEvent(Event);
  const bool returning = focusWillReturn_ && isPassingAway(Event->reason());
  focusWillReturn_ = false;
  if (!returning) Q_EMIT enter();
}

void Memo::focusOutEvent(QFocusEvent* Event) {
  focusWillReturn_ = isPassingAway(Event->reason());
  QPlainTextEdit::focusOutEvent(Event);
}

void Memo::keyReleaseEvent(QKeyEvent* Event) {
  QPlainTextEdit::keyReleaseEvent(Event);
  if (!Event->isAutoRepeat()) Q_EMIT keyUp(Event->key(), Event->modifiers());
}

}  // namespace voskelin::platform
