// SPDX-License-Identifier: MIT
#include "memo.h"

#include <algorithm>

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextOption>

#include "ansi.h"
#include "line_list.h"

namespace voskelin::platform {

namespace {

// Runs of more characters than this without a space make the memo wrap
// anywhere; shorter ones lay out in well under a millisecond either way.
constexpr qsizetype kLongestRunToWrapAtWords = 2000;

// Paragraphs longer than this keep their layout (see keepLayoutIfLong).
constexpr qsizetype kLongParagraph = 100'000;

bool hasLongRun(QStringView Text) {
  qsizetype run = 0;
  for (const QChar c : Text) {
    run = c.isSpace() ? 0 : run + 1;
    if (run > kLongestRunToWrapAtWords) return true;
  }
  return false;
}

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
  hideSelectionWithoutFocus();
  connect(document(), &QTextDocument::contentsChange, this, [this](int Position, int, int Added) {
    fitWrapAfterChange(Position, Added);
    keepLayoutsAfterChange(Position, Added);
  });
}

void Memo::keepLayoutIfLong(const QTextBlock& Block, qsizetype Length) {
  if (Length > kLongParagraph && Block.layout()) Block.layout()->setCacheEnabled(true);
}

void Memo::keepLayoutsAfterChange(int Position, int Added) {
  for (QTextBlock block = document()->findBlock(Position);
       block.isValid() && block.position() <= Position + Added; block = block.next()) {
    keepLayoutIfLong(block, block.length());
  }
}

void Memo::fitWrapTo(QStringView Text, bool Whole) {
  if (lineWrapMode() == NoWrap) return;
  if (hasLongRun(Text)) {
    if (wordWrapMode() != QTextOption::WrapAnywhere) setWordWrapMode(QTextOption::WrapAnywhere);
  } else if (Whole && wordWrapMode() != QTextOption::WrapAtWordBoundaryOrAnywhere) {
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  }
}

void Memo::fitWrapAfterChange(int Position, int Added) {
  if (lineWrapMode() == NoWrap || wordWrapMode() == QTextOption::WrapAnywhere) return;
  // The program's writes (those without undo) fitted the wrap to their text
  // before it went in.
  if (!document()->isUndoRedoEnabled()) return;
  // A new long run holds the edited place: look that far either side.
  QTextCursor cursor(document());
  const int last = document()->characterCount() - 1;
  cursor.setPosition(std::max(0, Position - static_cast<int>(kLongestRunToWrapAtWords)));
  cursor.setPosition(std::min(last, Position + Added + static_cast<int>(kLongestRunToWrapAtWords)),
                     QTextCursor::KeepAnchor);
  fitWrapTo(cursor.selectedText(), false);
}

void Memo::insertFromMimeData(const QMimeData* Source) {
  // Before the text goes in, so that it is laid out only once.
  if (Source->hasText()) {
    const QString text = Source->text();
    fitWrapTo(text, false);
    keepLayoutIfLong(textCursor().block(), text.size());
  }
  QPlainTextEdit::insertFromMimeData(Source);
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

void Memo::clearLines() {
  fitWrapTo({}, true);
  const ProgramEdit edit(document());
  QTextCursor cursor(document());
  cursor.select(QTextCursor::Document);
  cursor.removeSelectedText();
}

void Memo::addLine(const QString& Line) {
  fitWrapTo(Line, false);
  keepLayoutIfLong(document()->lastBlock(), Line.size());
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

void Memo::setLines(const QStringList& NewLines) {
  const QString text = textOf(NewLines);
  fitWrapTo(text, true);
  keepLayoutIfLong(document()->firstBlock(), NewLines.isEmpty() ? 0 : NewLines.front().size());
  const ProgramEdit edit(document());
  QTextCursor cursor(document());
  cursor.select(QTextCursor::Document);
  cursor.insertText(text);
}

void Memo::focusInEvent(QFocusEvent* Event) {
  QPlainTextEdit::focusInEvent(Event);
  if (entry_.focusIn(Event->reason())) Q_EMIT enter();
}

void Memo::focusOutEvent(QFocusEvent* Event) {
  entry_.focusOut(Event->reason());
  QPlainTextEdit::focusOutEvent(Event);
}

void Memo::hideSelectionWithoutFocus() {
  // Without the focus, a text box draws its selection in the inactive colours.
  QPalette colours = palette();
  const QColor base = colours.color(QPalette::Inactive, QPalette::Base);
  const QColor text = colours.color(QPalette::Inactive, QPalette::Text);
  if (colours.color(QPalette::Inactive, QPalette::Highlight) == base &&
      colours.color(QPalette::Inactive, QPalette::HighlightedText) == text) {
    return;
  }
  colours.setColor(QPalette::Inactive, QPalette::Highlight, base);
  colours.setColor(QPalette::Inactive, QPalette::HighlightedText, text);
  setPalette(colours);
}

void Memo::changeEvent(QEvent* Event) {
  QPlainTextEdit::changeEvent(Event);
  if (Event->type() == QEvent::PaletteChange) hideSelectionWithoutFocus();
}

void Memo::keyReleaseEvent(QKeyEvent* Event) {
  QPlainTextEdit::keyReleaseEvent(Event);
  if (!Event->isAutoRepeat()) Q_EMIT keyUp(Event->key(), Event->modifiers());
}

}  // namespace voskelin::platform
