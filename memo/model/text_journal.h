// SPDX-License-Identifier: MIT
// The record that lets a memo's snapshots (text_snapshot.h) make their text
// again: it counts the changes of the text (its revision), and, for as long
// as a snapshot lives, notes how to take back each change made after the
// oldest one.
//
// A snapshot costs nothing when it is taken and a copy of the text when it
// is read after changes: the text as it is now, with the changes since taken
// back. When the journal goes (with its model), each live snapshot keeps its
// text itself.
// Example: a snapshot of "ab", then "c" typed and recorded: textAt() of the
// snapshot's revision is still "ab".
#pragma once

#include <QString>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "text_change.h"
#include "text_snapshot.h"
#include "text_store.h"

namespace voskelin::memo {

class TextJournal {
 public:
  // The journal of Text, which outlives it.
  explicit TextJournal(const TextStore& Text) : text_(Text) {}
  // Snapshots that outlive the journal keep their text.
  ~TextJournal();
  TextJournal(const TextJournal&) = delete;
  TextJournal& operator=(const TextJournal&) = delete;

  // Counts the changes recorded.
  [[nodiscard]] uint64_t revision() const { return revision_; }
  // The text as it is now, for later.
  [[nodiscard]] std::shared_ptr<const TextSnapshot> snapshot();
  // Change has just been made to the text: counts it, and notes how to take
  // it back while a snapshot needs it.
  void record(const TextChange& Change);
  // The text as it was at Revision, which a live snapshot holds.
  [[nodiscard]] QString textAt(uint64_t Revision) const;

 private:
  // How to take back the change that made Revision out of the text of
  // Revision - 1: at position, inserted units give way to removed again.
  struct Undoing {
    uint64_t revision;
    qsizetype position;
    qsizetype inserted;
    ChangedText removed;
  };

  const TextStore& text_;
  uint64_t revision_ = 0;
  std::deque<Undoing> undoings_;
  std::vector<std::weak_ptr<TextSnapshot>> snapshots_;
};

}  // namespace voskelin::memo
