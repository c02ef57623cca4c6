// SPDX-License-Identifier: MIT
#include "text_journal.h"

#include <algorithm>

namespace voskelin::memo {

// Runs while the text is still readable, since the model declares journal_ after text_ and so
// destroys it first; lock() skips snapshots already dropped.
TextJournal::~TextJournal() {
  for (const auto& held : snapshots_) {
    if (const auto snapshot = held.lock()) snapshot->keep(textAt(snapshot->revision_));
  }
}

std::shared_ptr<const TextSnapshot> TextJournal::snapshot() {
  auto made = std::make_shared<TextSnapshot>(*this, revision_);
  snapshots_.push_back(made);
  return made;
}

QString TextJournal::textAt(uint64_t Revision) const {
  QString text = text_.toString();
  // The latest change first, back to the one after Revision.
  for (size_t i = undoings_.size(); i-- > 0;) {
    // Each position counts in the text its own change left, hence newest first: "ab" to "abc" to
    // "bc" goes back by putting "a" at 0, then removing one unit at 2.
    const Undoing& undoing = undoings_[i];
    if (undoing.revision <= Revision) break;
    text.replace(undoing.position, undoing.inserted, undoing.removed.toString());
  }
  return text;
}

void TextJournal::record(const TextChange& Change) {
  ++revision_;
  std::erase_if(snapshots_, [](const auto& Held) { return Held.expired(); });
  if (snapshots_.empty()) {
    undoings_.clear();
    return;
  }
  // Steps up to the oldest live snapshot's revision are already part of its text: with snapshots
  // at 3 and 5, step 3 goes and step 4 stays.
  uint64_t oldest = revision_;
  for (const auto& held : snapshots_) oldest = std::min(oldest, held.lock()->revision_);
  while (!undoings_.empty() && undoings_.front().revision <= oldest) undoings_.pop_front();
  if (oldest < revision_) {
    undoings_.push_back({revision_, Change.position, Change.inserted.size(), Change.removed});
  }
}

}  // namespace voskelin::memo
