// SPDX-License-Identifier: MIT
#include "key_commands.h"

namespace voskelin::memo {

// Moves by character, word, paragraph and document need just the model; those by line and page
// also pass the geometry, since display lines depend on wrapping. With select the anchor stays, so
// the selection grows or shrinks.
void runMove(MemoModel& Model, MemoGeometry& Lines, keys::MoveKey Key) {
  using keys::Move;
  const bool s = Key.select;
  // Read once, so that the scroll and the cursor's move below use the same count.
  const auto page = static_cast<int>(Lines.visibleLineCount());
  switch (Key.move) {
    case Move::NextCharacter:
      Model.moveByCharacter(1, s);
      break;
    case Move::PreviousCharacter:
      Model.moveByCharacter(-1, s);
      break;
    case Move::NextWord:
      Model.moveByWord(1, s);
      break;
    case Move::PreviousWord:
      Model.moveByWord(-1, s);
      break;
    case Move::NextLine:
      Model.moveVertically(1, s, Lines);
      break;
    case Move::PreviousLine:
      Model.moveVertically(-1, s, Lines);
      break;
    case Move::NextPage:
      // With 20 lines visible, the view scrolls by 20 and the cursor then moves 20 lines, which
      // keeps it at about the same height in the view.
      Lines.scrollBy(page);
      Model.moveVertically(page, s, Lines);
      break;
    case Move::PreviousPage:
      Lines.scrollBy(-page);
      Model.moveVertically(-page, s, Lines);
      break;
    case Move::LineStart:
      Model.moveToLineStart(s, Lines);
      break;
    case Move::LineEnd:
      Model.moveToLineEnd(s, Lines);
      break;
    case Move::ParagraphStart:
      Model.moveToParagraphStart(s);
      break;
    case Move::ParagraphEnd:
      Model.moveToParagraphEnd(s);
      break;
    case Move::DocumentStart:
      Model.setCursorPosition(0, s);
      break;
    case Move::DocumentEnd:
      // The cursor may stand after the last character, so the end is size(), not size() - 1.
      Model.setCursorPosition(Model.size(), s);
      break;
  }
}

// Takes no geometry: the memo's textChanged() passes the change on to it.
void runEdit(MemoModel& Model, keys::Edit What) {
  using keys::Edit;
  using Unit = MemoModel::Unit;
  switch (What) {
    case Edit::DeleteWordBackward:
      Model.deleteBackward(Unit::Word);
      break;
    case Edit::DeleteWordForward:
      Model.deleteForward(Unit::Word);
      break;
    case Edit::DeleteCharacterBackward:
      Model.deleteBackward(Unit::Character);
      break;
    case Edit::DeleteCharacterForward:
      Model.deleteForward(Unit::Character);
      break;
    case Edit::InsertLineBreak:
      // A line break goes in by the same call as typed characters.
      Model.insertTyped(QStringLiteral("\n"));
      break;
  }
}

}  // namespace voskelin::memo
