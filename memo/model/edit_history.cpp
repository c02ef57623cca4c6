// SPDX-License-Identifier: MIT
#include "edit_history.h"

#include <algorithm>

namespace voskelin::memo {

namespace {

// Takes [From, From + Count) out of Text and puts With there; returns what
// it took. All of the text goes as it is held, without a copy.
ChangedText exchange(TextStore& Text, qsizetype From, qsizetype Count, ChangedText With) {
  if (From == 0 && Count == Text.size()) {
    ChangedText taken = Text.take();
    Text.assign(std::move(With));
    return taken;
  }
  ChangedText taken = Text.mid(From, Count);
  Text.replace(From, Count, With.toString());
  return taken;
}

}  // namespace

TextChange EditHistory::replace(TextStore& Text, qsizetype From, qsizetype To, ChangedText With,
                                bool Typing, bool WithLast) {
  const qsizetype length = With.size();
  // A whole text moves into the store as it is; the change reads it there.
  const bool whole = From == 0 && To == Text.size();
  ChangedText inserted = whole ? ChangedText() : With;
  ChangedText removed = exchange(Text, From, To - From, std::move(With));
  redo_.clear();
  Edit* last = undo_.empty() ? nullptr : &undo_.back();
  if (Typing && last && last->typing && last->kept.isEmpty() && removed.isEmpty() &&
      last->position + last->inText == From) {
    last->inText += length;  // a run of typing undoes as one
  } else {
    undo_.push_back({From, removed, length, Typing, false, WithLast && last});
  }
  return {From, std::move(removed), whole ? Text.whole() : std::move(inserted),
          TextChange::Origin::UserEdit};
}

std::vector<TextChange> EditHistory::undo(TextStore& Text) {
  return replay(Text, undo_, redo_);
}

std::vector<TextChange> EditHistory::redo(TextStore& Text) {
  return replay(Text, redo_, undo_);
}

void EditHistory::recordWhole(TextChange Change) {
  redo_.clear();
  undo_.push_back({0, std::move(Change.removed), 0, false, true});
}

void EditHistory::keepWholeSteps() {
  redo_.clear();
  const auto latest =
      std::find_if(undo_.rbegin(), undo_.rend(), [](const Edit& E) { return E.whole; });
  undo_.erase(latest.base(), undo_.end());
}

std::vector<TextChange> EditHistory::replay(TextStore& Text, std::vector<Edit>& From,
                                            std::vector<Edit>& To) {
  std::vector<TextChange> made;
  bool more = !From.empty();
  while (more) {
    Edit edit = std::move(From.back());
    From.pop_back();
    more = edit.withBelow && !From.empty();
    // A whole replacement takes back, or makes again, the text as it is now.
    const qsizetype inText = edit.whole ? Text.size() : edit.inText;
    const qsizetype putBack = edit.kept.size();
    ChangedText taken = exchange(Text, edit.position, inText, std::move(edit.kept));
    // What went back in, for the listeners, read where it lies now.
    ChangedText put = edit.position == 0 && putBack == Text.size()
                          ? Text.whole()
                          : ChangedText(Text.mid(edit.position, putBack));
    made.push_back({edit.position, taken, std::move(put), TextChange::Origin::UserEdit});
    edit.kept = std::move(taken);
    edit.inText = putBack;
    // On the other stack the step's edits lie the other way up: each but the
    // first taken goes with the one below it.
    edit.withBelow = made.size() > 1;
    To.push_back(std::move(edit));
  }
  return made;
}

}  // namespace voskelin::memo
