// SPDX-License-Identifier: MIT
// Undo and redo for a memo's user edits.
//
// Each edit replaces a range of the text. A run of typing (single characters
// typed one after another, each right after the last, with nothing removed)
// undoes as one step, as in the text boxes users know. A new edit drops what
// could be redone. Writes by the program are no edits: the memo clears the
// history instead, except for a replacement of the whole text that the user
// may take back (recordWhole()): undo brings back the text it replaced over
// whatever the text is then, so the step outlives the program's later writes
// of ranges, which drop only the steps after it.
//
// A step keeps only the text that is not in the memo: what it removed while
// it can be undone, what it inserted while it can be redone. The other side
// lies in the text at the step's place, and is taken from there when the
// step is replayed, so an opened file or a paste is not held twice.
// Example: type "a", "b", "c" into "" -> undo gives "" at once; redo "abc".
#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "text_change.h"
#include "text_store.h"

namespace voskelin::memo {

class EditHistory {
 public:
  // Replaces [From, To) of Text with With and records it; Typing marks one
  // typed character, which may join the typing before it. WithLast makes it
  // one step with the edit before it (the two halves of a move). Returns the
  // change.
  TextChange replace(TextStore& Text, qsizetype From, qsizetype To, ChangedText With, bool Typing,
                     bool WithLast = false);
  // Takes the latest step back (or forward again) in Text and returns the
  // changes that made, in the order made; none when there is no step.
  std::vector<TextChange> undo(TextStore& Text);
  std::vector<TextChange> redo(TextStore& Text);
  // Records Change, which replaced the whole text (at 0, the whole text
  // removed), as one step; it keeps the removed text, not the inserted.
  void recordWhole(TextChange Change);
  // What a write of a range by the program leaves: the steps up to the
  // latest whole replacement, and nothing to redo.
  void keepWholeSteps();

  [[nodiscard]] bool isUndoAvailable() const { return !undo_.empty(); }
  [[nodiscard]] bool isRedoAvailable() const { return !redo_.empty(); }

 private:
  // A step, as one of the two stacks keeps it: Kept is the text it removed
  // (on the undo stack) or inserted (on the redo stack), and InText how many
  // units of the other side lie in the text at Position.
  struct Edit {
    qsizetype position;
    ChangedText kept;
    qsizetype inText;
    bool typing;
    bool whole = false;      // undone over any text (recordWhole())
    bool withBelow = false;  // one step with the edit below it on its stack
  };
  // Takes the latest step of From, each of its edits putting its kept text in
  // place of the text at its place and keeping that text in To.
  static std::vector<TextChange> replay(TextStore& Text, std::vector<Edit>& From,
                                        std::vector<Edit>& To);

  std::vector<Edit> undo_;
  std::vector<Edit> redo_;
};

}  // namespace voskelin::memo
