// SPDX-License-Identifier: MIT
#include "text_snapshot.h"

#include "memo_model.h"
#include "text_journal.h"

namespace voskelin::memo {

QString TextSnapshot::text() const {
  if (kept_) return *kept_;
  return journal_->textAt(revision_);
}

bool TextSnapshot::isCurrentIn(const MemoModel& Model) const {
  // Revisions of different models can be equal, so the journal's address must match too. A
  // snapshot that keeps its own text counts as current nowhere.
  return !kept_ && journal_ == &Model.journal_ && Model.revision() == revision_;
}

void TextSnapshot::keep(QString Text) {
  kept_ = std::move(Text);
  journal_ = nullptr;
}

}  // namespace voskelin::memo
