// SPDX-License-Identifier: MIT
#include "edit_history.h"

#include <algorithm>

namespace voskelin::memo {

TextChange EditHistory::replace(TextStore& Text, qsizetype From, qsizetype To, const QString& With,
                                bool Typing) {
  // All of the text goes as it is held (a text of Latin-1 bytes stays bytes).
  ChangedText removed =
      From == 0 && To == Text.size() ? Text.whole() : ChangedText(Text.mid(From, To - From));
  const TextChange change{From, std::move(removed), With, TextChange::Origin::UserEdit};
  redo_.clear();
  Edit* last = undo_.empty() ? nullptr : &undo_.back();
  if (Typing && last && last->typing && last->change.removed.isEmpty() &&
      change.removed.isEmpty() && last->change.position + last->change.inserted.size() == From) {
    last->change.inserted.append(With);  // a run of typing undoes as one
  } else {
    undo_.push_back({change, Typing});
  }
  return apply(Text, change, false);
}

std::optional<TextChange> EditHistory::undo(TextStore& Text) {
  return replay(Text, undo_, redo_, true);
}

std::optional<TextChange> EditHistory::redo(TextStore& Text) {
  return replay(Text, redo_, undo_, false);
}

void EditHistory::clear() {
  undo_.clear();
  redo_.clear();
}

void EditHistory::recordWhole(TextChange Change) {
  redo_.clear();
  Change.inserted = ChangedText();  // whatever the text is when undone
  undo_.push_back({std::move(Change), false, true});
}

void EditHistory::keepWholeSteps() {
  redo_.clear();
  const auto latest =
      std::find_if(undo_.rbegin(), undo_.rend(), [](const Edit& E) { return E.whole; });
  undo_.erase(latest.base(), undo_.end());
}

TextChange EditHistory::apply(TextStore& Text, const TextChange& Forward, bool Backward) {
  TextChange made = Forward;
  if (Backward) std::swap(made.removed, made.inserted);
  if (made.position == 0 && made.removed.size() == Text.size()) {
    Text.assign(made.inserted);  // all of it, taken whole (shared where it can be)
  } else {
    Text.replace(made.position, made.removed.size(), made.inserted.toString());
  }
  return made;
}

// Takes the latest edit of From, applies it, and keeps it in To.
std::optional<TextChange> EditHistory::replay(TextStore& Text, std::vector<Edit>& From,
                                              std::vector<Edit>& To, bool Backward) {
  if (From.empty()) return std::nullopt;
  Edit edit = std::move(From.back());
  From.pop_back();
  // A whole replacement takes back, or makes again, the text as it is now.
  if (edit.whole) (Backward ? edit.change.inserted : edit.change.removed) = Text.whole();
  TextChange made = apply(Text, edit.change, Backward);
  if (edit.whole && !Backward) edit.change.inserted = ChangedText();  // as recordWhole() keeps it
  To.push_back(std::move(edit));
  return made;
}

}  // namespace voskelin::memo
