// SPDX-License-Identifier: MIT
#include "memo.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>

#include "ansi.h"
#include "line_list.h"

namespace voskelin::platform {

namespace {

// What the program writes is not the user's editing: the writes clear undo,
// as the memos users know do, and keep large results from piling up in the
// undo history at every key release.
class ProgramEdit {
 public:
  explicit ProgramEdit(QTextDocument* Document) : document_(Document) {
    document_->setUndoRedoEnabled(false);
  }
  ~ProgramEdit() { document_->setUndoRedoEnabled(true); }
  ProgramEdit(const ProgramEdit&) = delete;
  ProgramEdit& operator=(const ProgramEdit&) = delete;

 private:
  QTextDocument* document_;
};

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
  const QStringList unicode = lines();
  voskelin::Lines result;
  result.reserve(static_cast<size_t>(unicode.size()));
  for (const QString& line : unicode) result.push_back(toAnsi(line));
  return result;
}

QString Memo::text() const {
  return textOf(lines());
}

void Memo::clearLines() {
  const ProgramEdit edit(document());
  QTextCursor cursor(document());
  cursor.select(QTextCursor::Document);
  cursor.removeSelectedText();
}

void Memo::addLine(const QString& Line) {
  const ProgramEdit edit(document());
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
  const ProgramEdit edit(document());
  QTextCursor cursor(document());
  cursor.select(QTextCursor::Document);
  cursor.insertText(textOf(Lines));
}

void Memo::loadFromFile(const QString& Path) {
  setLines(readAnsiLines(Path));
}

void Memo::saveToFile(const QString& Path) const {
  writeAnsiLines(Path, ansiLines());
}

void Memo::focusInEvent(QFocusEvent* Event) {
  QPlainTextEdit::focusInEvent(Event);
  if (entry_.focusIn(Event->reason())) Q_EMIT enter();
}

void Memo::focusOutEvent(QFocusEvent* Event) {
  entry_.focusOut(Event->reason());
  QPlainTextEdit::focusOutEvent(Event);
}

void Memo::keyReleaseEvent(QKeyEvent* Event) {
  QPlainTextEdit::keyReleaseEvent(Event);
  if (!Event->isAutoRepeat()) Q_EMIT keyUp(Event->key(), Event->modifiers());
}

}  // namespace voskelin::platform
