// SPDX-License-Identifier: MIT
#include "memo_model.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include "characters.h"

namespace voskelin::memo {

namespace {

bool separatesWords(QChar Character) {
  return Character.isSpace();
}

}  // namespace

MemoModel::~MemoModel() {
  for (const auto& held : snapshots_) {
    if (const auto snapshot = held.lock()) snapshot->keep(textAt(snapshot->revision_));
  }
}

std::shared_ptr<const TextSnapshot> MemoModel::snapshot() {
  auto made = std::make_shared<TextSnapshot>(*this, revision_);
  snapshots_.push_back(made);
  return made;
}

QString MemoModel::textAt(uint64_t Revision) const {
  QString text = text_.toString();
  // The latest change first, back to the one after Revision.
  for (size_t i = journal_.size(); i-- > 0;) {
    const Undoing& undoing = journal_[i];
    if (undoing.revision <= Revision) break;
    text.replace(undoing.position, undoing.inserted, undoing.removed.toString());
  }
  return text;
}

void MemoModel::record(const TextChange& Change) {
  std::erase_if(snapshots_, [](const auto& Held) { return Held.expired(); });
  if (snapshots_.empty()) {
    journal_.clear();
    return;
  }
  uint64_t oldest = revision_;
  for (const auto& held : snapshots_) oldest = std::min(oldest, held.lock()->revision_);
  while (!journal_.empty() && journal_.front().revision <= oldest) journal_.pop_front();
  if (oldest < revision_) {
    journal_.push_back({revision_, Change.position, Change.inserted.size(), Change.removed});
  }
}

QString MemoModel::selectedText() const {
  return text_.mid(selectionStart(), selectionEnd() - selectionStart());
}

// What the program writes is not the user's editing: it clears the user's
// edits from undo, as the memos users know do, and keeps a cloud from piling
// up in the undo history at every key release. The program's replacements of
// all stay to be undone.
namespace {

// Bytes the store takes over, as no one else holds them.
ChangedText latin1Text(std::string Bytes) {
  return ChangedText::latin1(std::make_shared<const std::string>(std::move(Bytes)));
}

}  // namespace

void MemoModel::write(ChangedText Text, const Author* By) {
  writeWhole(std::move(Text), false, By);
}

void MemoModel::writeLatin1(std::string Bytes, const Author* By) {
  writeWhole(latin1Text(std::move(Bytes)), false, By);
}

void MemoModel::replaceAll(const QString& Text, const Author* By) {
  writeWhole(Text, true, By);
}

void MemoModel::replaceAllLatin1(std::string Bytes, const Author* By) {
  writeWhole(latin1Text(std::move(Bytes)), true, By);
}

void MemoModel::writeSource(std::shared_ptr<const TextSource> Source, const Author* By) {
  writeWholeSource(std::move(Source), false, By);
}

void MemoModel::replaceAllWithSource(std::shared_ptr<const TextSource> Source, const Author* By) {
  writeWholeSource(std::move(Source), true, By);
}

void MemoModel::writeWhole(ChangedText Text, bool Undoable, const Author* By) {
  ChangedText before = text_.take();
  text_.assign(std::move(Text));
  wholeWritten(std::move(before), Undoable, By);
}

void MemoModel::writeWholeSource(std::shared_ptr<const TextSource> Source, bool Undoable,
                                 const Author* By) {
  ChangedText before = text_.take();
  text_.assignSource(std::move(Source));
  wholeWritten(std::move(before), Undoable, By);
}

void MemoModel::followSource(qsizetype From, const QString& Removed, qsizetype Inserted,
                             const Author* By) {
  if (!text_.isSource()) return;
  text_.sourceChanged(From, Removed.size(), Inserted);
  history_.keepWholeSteps();
  keepCaretAround(From, From + Removed.size(), Inserted);
  tellText({From, Removed, text_.mid(From, Inserted), TextChange::Origin::RangeWrite, By});
}

void MemoModel::wholeWritten(ChangedText Before, bool Undoable, const Author* By) {
  TextChange made{0, std::move(Before), text_.whole()};
  if (Undoable) {
    history_.recordWhole(made);
  } else {
    history_.keepWholeSteps();
  }
  follow(std::move(made), TextChange::Origin::WholeWrite, size(), By);
}

void MemoModel::writeRange(qsizetype From, qsizetype To, const QString& With, const Author* By) {
  From = clamped(From);
  To = std::clamp(To, From, size());
  if (From == To && With.isEmpty()) return;
  const TextChange made{From, text_.mid(From, To - From), With, TextChange::Origin::RangeWrite, By};
  text_.replace(From, To - From, With);
  history_.keepWholeSteps();
  keepCaretAround(From, To, With.size());
  tellText(made);
}

void MemoModel::keepCaretAround(qsizetype From, qsizetype To, qsizetype Inserted) {
  const auto kept = [&](qsizetype Offset) {
    return Offset <= From ? Offset
           : Offset >= To ? Offset + Inserted - (To - From)
                          : From + Inserted;
  };
  cursor_ = kept(cursor_);
  anchor_ = kept(anchor_);
}

void MemoModel::follow(TextChange Made, TextChange::Origin Origin, qsizetype NewCursor,
                       const Author* By) {
  Made.origin = Origin;
  Made.author = By;
  const qsizetype oldCursor = std::exchange(cursor_, NewCursor);
  const qsizetype oldAnchor = std::exchange(anchor_, NewCursor);
  column_ = -1;
  tellText(Made);
  tellCaret(oldCursor, oldAnchor);
}

void MemoModel::tellText(const TextChange& Change) {
  ++revision_;
  record(Change);
  // A copy: a listener may add or remove listeners while it hears.
  const std::vector<Listener*> listeners = listeners_;
  for (Listener* listener : listeners) listener->textChanged(Change);
}

void MemoModel::tellCaret(qsizetype OldCursor, qsizetype OldAnchor) {
  if (OldCursor == cursor_ && OldAnchor == anchor_) return;
  const std::vector<Listener*> listeners = listeners_;
  for (Listener* listener : listeners) listener->caretMoved(OldCursor, OldAnchor);
}

void MemoModel::edit(qsizetype From, qsizetype To, ChangedText With, bool Typing,
                     bool CaretAtStart) {
  if (readOnly_) return;
  if (From == To && With.isEmpty()) {
    forgetColumn();
    return;
  }
  const qsizetype end = From + With.size();
  follow(history_.replace(text_, From, To, std::move(With), Typing), TextChange::Origin::UserEdit,
         CaretAtStart ? From : end);
}

void MemoModel::replace(qsizetype From, qsizetype To, const QString& With) {
  From = clamped(From);
  edit(From, std::clamp(To, From, size()), With, false);
}

void MemoModel::open(ChangedText Text) {
  edit(0, size(), std::move(Text), false, true);
}

void MemoModel::insertTyped(const QString& Text) {
  const bool typing = !hasSelection() && Text.size() == 1 && Text != QLatin1String("\n");
  edit(selectionStart(), selectionEnd(), Text, typing);
}

void MemoModel::deleteSelection() {
  edit(selectionStart(), selectionEnd(), QString(), false);
}

void MemoModel::deleteBackward(Unit By) {
  if (hasSelection()) {
    deleteSelection();
  } else {
    edit(By == Unit::Word ? wordStartBefore(cursor_) : stepFrom(cursor_, -1), cursor_, QString(),
         false);
  }
}

void MemoModel::deleteForward(Unit By) {
  if (hasSelection()) {
    deleteSelection();
  } else {
    edit(cursor_, By == Unit::Word ? wordEndAfter(cursor_) : stepFrom(cursor_, 1), QString(),
         false);
  }
}

void MemoModel::commitComposition(const QString& Commit, qsizetype ReplacementStart,
                                  qsizetype ReplacementLength) {
  if (readOnly_) return;
  // The range is counted in the text as it is once the selection [s, e) is
  // gone, where the cursor stands at s.
  const qsizetype s = selectionStart();
  const qsizetype e = selectionEnd();
  const qsizetype rest = size() - (e - s);
  const qsizetype from = std::clamp(s + ReplacementStart, qsizetype{0}, rest);
  const qsizetype to = std::clamp(from + std::max(qsizetype{0}, ReplacementLength), from, rest);
  if (s == e && from == to && Commit.isEmpty()) return;
  // Removing the selection and replacing the range is one change, undone as
  // one: of the original text, [lo, hi) gives way to what lies between the
  // selection and the range, and the commit.
  const qsizetype lo = std::min(s, from);
  const qsizetype hi = std::max(e, to + (e - s));
  QString inserted;
  if (from > s) inserted += text_.mid(e, from - s);
  inserted += Commit;
  if (to < s) inserted += text_.mid(to, s - to);
  // Text inserted at the cursor pushes it on; a change before it shifts it.
  qsizetype cursor = s;
  const qsizetype added = Commit.size();
  if (cursor >= to) {
    cursor += added - (to - from);
  } else if (cursor >= from) {
    cursor = from + added;
  }
  const bool typing =
      s == e && added == 1 && from == to && from == s && Commit != QLatin1String("\n");
  follow(history_.replace(text_, lo, hi, inserted, typing), TextChange::Origin::UserEdit, cursor);
}

void MemoModel::dropText(qsizetype At, const QString& Text, bool MoveSelection) {
  if (readOnly_) return;
  At = clamped(At);
  if (MoveSelection) {
    const qsizetype from = selectionStart();
    const qsizetype to = selectionEnd();
    if (At >= from && At <= to) return;  // onto itself
    replace(from, to, QString());
    if (At > to) At -= to - from;
  }
  replace(At, At, Text);
  select(At, At + Text.size());
}

// With nothing to take, undo and redo leave everything, the column of
// vertical moves too, as in Qt's editors.
void MemoModel::undo() {
  if (readOnly_) return;
  if (const auto made = history_.undo(text_)) {
    follow(*made, TextChange::Origin::UserEdit, made->position + made->inserted.size());
  }
}

void MemoModel::redo() {
  if (readOnly_) return;
  if (const auto made = history_.redo(text_)) {
    follow(*made, TextChange::Origin::UserEdit, made->position + made->inserted.size());
  }
}

// --- Moves ---------------------------------------------------------------

void MemoModel::moveCaret(qsizetype Anchor, qsizetype Position, bool KeepColumn) {
  const qsizetype oldCursor = std::exchange(cursor_, clamped(Position));
  const qsizetype oldAnchor = std::exchange(anchor_, clamped(Anchor));
  if (!KeepColumn) column_ = -1;
  tellCaret(oldCursor, oldAnchor);
}

void MemoModel::select(qsizetype Anchor, qsizetype Position) {
  moveCaret(Anchor, Position);
}

void MemoModel::setCursorPosition(qsizetype Position, bool Select) {
  moveCaret(Select ? anchor_ : Position, Position);
}

void MemoModel::selectAll() {
  moveCaret(0, size());
}

qsizetype MemoModel::stepFrom(qsizetype Offset, int Direction) const {
  return characterStep(text_, Offset, Direction);
}

void MemoModel::moveByCharacter(int Direction, bool Select) {
  qsizetype to = 0;
  if (!Select && hasSelection()) {
    to = Direction > 0 ? selectionEnd() : selectionStart();
  } else {
    to = stepFrom(cursor_, Direction);
  }
  setCursorPosition(to, Select);
}

void MemoModel::moveByWord(int Direction, bool Select) {
  setCursorPosition(Direction > 0 ? wordEndAfter(cursor_) : wordStartBefore(cursor_), Select);
}

qsizetype MemoModel::paragraphStart(qsizetype Offset) const {
  return Offset > 0 ? text_.lastIndexOf(QLatin1Char('\n'), Offset - 1) + 1 : 0;
}

qsizetype MemoModel::paragraphEnd(qsizetype Offset) const {
  const qsizetype end = text_.indexOf(QLatin1Char('\n'), Offset);
  return end < 0 ? size() : end;
}

void MemoModel::moveToParagraphStart(bool Select) {
  setCursorPosition(paragraphStart(cursor_), Select);
}

void MemoModel::moveToParagraphEnd(bool Select) {
  setCursorPosition(paragraphEnd(cursor_), Select);
}

void MemoModel::selectWordAt(qsizetype Offset) {
  qsizetype start = clamped(Offset);
  qsizetype end = start;
  while (start > 0 && !separatesWords(text_[start - 1])) --start;
  while (end < size() && !separatesWords(text_[end])) ++end;
  select(start, end);
}

void MemoModel::selectParagraphAt(qsizetype Offset) {
  const qsizetype at = clamped(Offset);
  select(paragraphStart(at), paragraphEnd(at));
}

qsizetype MemoModel::wordEndAfter(qsizetype Offset) const {
  Offset = clamped(Offset);
  while (Offset < size() && separatesWords(text_[Offset])) ++Offset;
  while (Offset < size() && !separatesWords(text_[Offset])) ++Offset;
  return Offset;
}

qsizetype MemoModel::wordStartBefore(qsizetype Offset) const {
  Offset = clamped(Offset);
  while (Offset > 0 && separatesWords(text_[Offset - 1])) --Offset;
  while (Offset > 0 && !separatesWords(text_[Offset - 1])) --Offset;
  return Offset;
}

void MemoModel::moveVertically(int Lines, bool Select, DisplayLines& Layout) {
  if (column_ < 0) column_ = Layout.xOf(cursor_);
  DisplayLines::Line line = Layout.lineAt(cursor_);
  qsizetype to = 0;
  bool past = false;
  for (int i = 0; i < std::abs(Lines) && !past; ++i) {
    const std::optional<DisplayLines::Line> next =
        Lines > 0 ? Layout.lineAfter(line) : Layout.lineBefore(line);
    past = !next;
    if (next) line = *next;
  }
  // Past the first line the cursor goes to the start; past the last, to the end.
  if (past) {
    to = Lines > 0 ? size() : 0;
  } else {
    to = Layout.offsetAt(line, column_);
  }
  moveCaret(Select ? anchor_ : to, to, true);
}

void MemoModel::moveToLineStart(bool Select, DisplayLines& Layout) {
  setCursorPosition(Layout.lineAt(cursor_).start, Select);
}

void MemoModel::moveToLineEnd(bool Select, DisplayLines& Layout) {
  const DisplayLines::Line line = Layout.lineAt(cursor_);
  qsizetype end = line.start + line.length;
  // A line wrapped at a space ends before the space that hangs past the edge;
  // one wrapped inside a long word ends after its last character.
  if (line.next == end && line.length > 0 && text_[end - 1].isSpace()) --end;
  setCursorPosition(end, Select);
}

}  // namespace voskelin::memo
