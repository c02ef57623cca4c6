// SPDX-License-Identifier: MIT
#include "memo_model.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include "characters.h"
#include "text_moves.h"

namespace voskelin::memo {

QString MemoModel::selectedText() const {
  return text_.mid(selectionStart(), selectionEnd() - selectionStart());
}

void MemoModel::write(WrittenText Text, Undoable Undo, const Author* By) {
  // The old text is taken out before the new one goes in, for the history and the listeners still
  // need it as the removed side.
  ChangedText before = text_.take();
  if (ChangedText* text = Text.text()) {
    text_.assign(std::move(*text));
  } else {
    text_.assignSource(Text.source());
  }
  TextChange made{0, std::move(before), text_.whole()};
  if (Undo == Undoable::Yes) {
    // Passes a copy, since follow() needs the change afterwards.
    history_.recordWhole(made);
  } else {
    history_.keepWholeSteps();
  }
  follow(std::move(made), TextChange::Origin::WholeWrite, size(), By);
}

void MemoModel::followSource(qsizetype From, const QString& Removed, qsizetype Inserted,
                             const Author* By) {
  if (!text_.isSource()) return;
  // The source itself has changed already; the store has to learn of it before mid() below can
  // read the inserted text at its new place.
  text_.sourceChanged(From, Removed.size(), Inserted);
  history_.keepWholeSteps();
  keepCaretAround(From, From + Removed.size(), Inserted);
  tellText({From, Removed, text_.mid(From, Inserted), TextChange::Origin::RangeWrite, By});
}

void MemoModel::writeRange(qsizetype From, qsizetype To, const QString& With, const Author* By) {
  From = clamped(From);
  // A To before From counts as From, so a reversed range becomes a plain insertion at From.
  To = std::clamp(To, From, size());
  if (From == To && With.isEmpty()) return;
  // Built before the replacement, while the removed text can still be read.
  const TextChange made{From, text_.mid(From, To - From), With, TextChange::Origin::RangeWrite, By};
  text_.replace(From, To - From, With);
  history_.keepWholeSteps();
  keepCaretAround(From, To, With.size());
  tellText(made);
}

void MemoModel::keepCaretAround(qsizetype From, qsizetype To, qsizetype Inserted) {
  // An offset at or before From stays, one at or after To shifts by the difference in length, and
  // one inside goes to the end of the new text. With [3, 5) replaced by 4 units, 3 stays 3, 4
  // becomes 7 and 9 becomes 11. Text inserted right at the cursor therefore lands after it.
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
  // Cursor, anchor and column are set before any listener is called, so a listener that asks for
  // them while it hears of the text gets places in the new text.
  const qsizetype oldCursor = std::exchange(cursor_, NewCursor);
  const qsizetype oldAnchor = std::exchange(anchor_, NewCursor);
  column_ = -1;
  tellText(Made);
  tellCaret(oldCursor, oldAnchor);
}

void MemoModel::tellText(const TextChange& Change) {
  // The journal has the change before the first listener hears of it.
  journal_.record(Change);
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
  // Only the user's edits stop here; write(), writeRange() and followSource() change a read-only
  // memo too.
  if (readOnly_) return;
  // An edit of nothing does not reach the history, so what can be redone stays.
  if (From == To && With.isEmpty()) {
    forgetColumn();
    return;
  }
  // Taken before With is moved away below.
  const qsizetype end = From + With.size();
  follow(history_.replace(text_, From, To, std::move(With), Typing), TextChange::Origin::UserEdit,
         CaretAtStart ? From : end);
}

void MemoModel::replace(qsizetype From, qsizetype To, const QString& With) {
  From = clamped(From);
  edit(From, std::clamp(To, From, size()), With, false);
}

void MemoModel::open(ChangedText Text) {
  // Opening counts as a user edit, so undo brings the former text back; the cursor goes to the
  // start.
  edit(0, size(), std::move(Text), false, true);
}

void MemoModel::insertTyped(const QString& Text) {
  // Size counts UTF-16 units, so a character made of a surrogate pair, like a line break or text
  // over a selection, is not marked as typing.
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
    // A step that finds no place before the cursor gives an empty range, which edit() leaves
    // alone.
    edit(By == Unit::Word ? wordStartBefore(text_, cursor_) : characterStep(text_, cursor_, -1),
         cursor_, QString(), false);
  }
}

void MemoModel::deleteForward(Unit By) {
  if (hasSelection()) {
    deleteSelection();
  } else {
    edit(cursor_,
         By == Unit::Word ? wordEndAfter(text_, cursor_) : characterStep(text_, cursor_, 1),
         QString(), false);
  }
}

void MemoModel::commitComposition(const QString& Commit, qsizetype ReplacementStart,
                                  qsizetype ReplacementLength) {
  if (readOnly_) return;
  // The range is counted in the text as it is once the selection [s, e) is
  // gone, where the cursor stands at s.
  const qsizetype s = selectionStart();
  const qsizetype e = selectionEnd();
  // The text's length without the selection; the replaced range is clamped to it.
  const qsizetype rest = size() - (e - s);
  const qsizetype from = std::clamp(s + ReplacementStart, qsizetype{0}, rest);
  const qsizetype to = std::clamp(from + std::max(qsizetype{0}, ReplacementLength), from, rest);
  if (s == e && from == to && Commit.isEmpty()) return;
  // Removing the selection and replacing the range is one change, undone as
  // one: of the original text, [lo, hi) gives way to what lies between the
  // selection and the range, and the commit.
  const qsizetype lo = std::min(s, from);
  // Places after the selection are e - s further on in the original text. Example: in "abcdef"
  // with "cd" selected, a start of -1 and a length of 2 mean "be" of "abef", so from is 1 and to
  // is 3; lo is 1, hi is 3 + 2 = 5, and a commit of "X" gives "aXf".
  const qsizetype hi = std::max(e, to + (e - s));
  QString inserted;
  // At most one of the two kept pieces exists: text between the selection and a later range goes
  // before the commit, text between an earlier range and the selection after it.
  if (from > s) inserted += text_.mid(e, from - s);
  inserted += Commit;
  if (to < s) inserted += text_.mid(to, s - to);
  // Text inserted at the cursor pushes it on; a change before it shifts it.
  qsizetype cursor = s;
  const qsizetype added = Commit.size();
  if (cursor >= to) {
    cursor += added - (to - from);
  } else if (cursor >= from) {
    // The cursor stood inside the replaced range, so it goes behind the commit.
    cursor = from + added;
  }
  const bool typing =
      s == e && added == 1 && from == to && from == s && Commit != QLatin1String("\n");
  follow(history_.replace(text_, lo, hi, inserted, typing), TextChange::Origin::UserEdit, cursor);
}

void MemoModel::dropText(qsizetype At, const QString& Text, bool MoveSelection) {
  if (readOnly_) return;
  At = clamped(At);
  bool moved = false;
  if (MoveSelection) {
    const qsizetype from = selectionStart();
    const qsizetype to = selectionEnd();
    if (At >= from && At <= to) return;  // onto itself
    // Goes through edit() and is recorded as a step of its own, which the insertion below then
    // joins.
    replace(from, to, QString());
    // The removal pulled later text back: moving [1, 3) of "abcdef" to 5 inserts at 3 and gives
    // "adebcf".
    if (At > to) At -= to - from;
    // False when nothing was selected: no removal was recorded then, and the insertion must not
    // join an unrelated earlier step.
    moved = from < to;
  }
  if (Text.isEmpty()) return;
  // A move is one step: Ctrl+Z takes it back whole.
  follow(history_.replace(text_, At, At, Text, false, moved), TextChange::Origin::UserEdit,
         At + Text.size());
  select(At, At + Text.size());
}

// With nothing to take, undo and redo leave everything, the column of
// vertical moves too, as in Qt's editors.
void MemoModel::undo() {
  if (readOnly_) return;
  // The history has made all of the step's changes by the time the loop tells of them; a move
  // gives two. The cursor ends behind the text put back by the last.
  for (const TextChange& made : history_.undo(text_)) {
    follow(made, TextChange::Origin::UserEdit, made.position + made.inserted.size());
  }
}

void MemoModel::redo() {
  if (readOnly_) return;
  for (const TextChange& made : history_.redo(text_)) {
    follow(made, TextChange::Origin::UserEdit, made.position + made.inserted.size());
  }
}

// --- Moves ---------------------------------------------------------------

void MemoModel::moveCaret(qsizetype Anchor, qsizetype Position, bool KeepColumn) {
  // Both ends are clamped, so callers may pass places outside the text.
  const qsizetype oldCursor = std::exchange(cursor_, clamped(Position));
  const qsizetype oldAnchor = std::exchange(anchor_, clamped(Anchor));
  if (!KeepColumn) column_ = -1;
  tellCaret(oldCursor, oldAnchor);
}

void MemoModel::select(qsizetype Anchor, qsizetype Position) {
  moveCaret(Anchor, Position);
}

void MemoModel::setCursorPosition(qsizetype Position, bool Select) {
  // Without Select the anchor goes along, which leaves no selection.
  moveCaret(Select ? anchor_ : Position, Position);
}

void MemoModel::selectAll() {
  moveCaret(0, size());
}

void MemoModel::moveByCharacter(int Direction, bool Select) {
  qsizetype to = 0;
  // A plain move with a selection only drops it, going to its edge on that side and no further.
  if (!Select && hasSelection()) {
    to = Direction > 0 ? selectionEnd() : selectionStart();
  } else {
    to = characterStep(text_, cursor_, Direction);
  }
  setCursorPosition(to, Select);
}

void MemoModel::moveByWord(int Direction, bool Select) {
  setCursorPosition(Direction > 0 ? wordEndAfter(text_, cursor_) : wordStartBefore(text_, cursor_),
                    Select);
}

void MemoModel::moveToParagraphStart(bool Select) {
  setCursorPosition(paragraphAround(text_, cursor_).from, Select);
}

void MemoModel::moveToParagraphEnd(bool Select) {
  setCursorPosition(paragraphAround(text_, cursor_).to, Select);
}

void MemoModel::selectWordAt(qsizetype Offset) {
  const TextSpan word = wordAround(text_, Offset);
  select(word.from, word.to);
}

void MemoModel::selectParagraphAt(qsizetype Offset) {
  const TextSpan paragraph = paragraphAround(text_, Offset);
  select(paragraph.from, paragraph.to);
}

void MemoModel::moveVertically(int Lines, bool Select, DisplayLines& Layout) {
  // The column is taken on the first of a run of vertical moves and kept through the rest, so
  // crossing a short line does not lose it; other moves and edits set it back to -1.
  if (column_ < 0) column_ = Layout.xOf(cursor_);
  DisplayLines::Line line = Layout.lineAt(cursor_);
  qsizetype to = 0;
  bool past = false;
  for (int i = 0; i < std::abs(Lines) && !past; ++i) {
    const std::optional<DisplayLines::Line> next =
        Lines > 0 ? Layout.lineAfter(line) : Layout.lineBefore(line);
    // One missing line is enough: moving 5 down with 3 lines left goes to the end of the text, not
    // to the same column in the last line.
    past = !next;
    if (next) line = *next;
  }
  // Past the first line the cursor goes to the start; past the last, to the end.
  if (past) {
    to = Lines > 0 ? size() : 0;
  } else {
    to = Layout.offsetAt(line, column_);
  }
  // The only caller to keep the column.
  moveCaret(Select ? anchor_ : to, to, true);
}

void MemoModel::moveToLineStart(bool Select, DisplayLines& Layout) {
  // The start of the line as laid out, which the layout decides, unlike moveToParagraphStart().
  setCursorPosition(Layout.lineAt(cursor_).start, Select);
}

void MemoModel::moveToLineEnd(bool Select, DisplayLines& Layout) {
  setCursorPosition(displayLineEnd(text_, Layout.lineAt(cursor_)), Select);
}

}  // namespace voskelin::memo
