// SPDX-License-Identifier: MIT
// A memo's text as it was at one moment, kept without copying it.
//
// Auto-copy puts the text of every key release on the clipboard. Copying ten
// million characters at each key would cost more than the key; instead the
// model's journal (text_journal.h) notes, for as long as a snapshot lives,
// how to take back each change made after it, and makes the snapshot's text
// again from the text as it is now when someone asks. Once the model is
// gone, the snapshot keeps its text itself.
// Example: snapshot of "ab", then "c" typed: text() is still "ab".
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

namespace voskelin::memo {

class MemoModel;
class TextJournal;

class TextSnapshot {
 public:
  TextSnapshot(const TextJournal& Journal, uint64_t Revision)
      : journal_(&Journal), revision_(Revision) {}

  // The text as it was.
  [[nodiscard]] QString text() const;
  // Whether Model's text is still the snapshot's, unchanged since.
  [[nodiscard]] bool isCurrentIn(const MemoModel& Model) const;

 private:
  friend class TextJournal;
  // The journal going away leaves the text with the snapshot.
  void keep(QString Text);

  const TextJournal* journal_;
  uint64_t revision_;
  std::optional<QString> kept_;
};

}  // namespace voskelin::memo
