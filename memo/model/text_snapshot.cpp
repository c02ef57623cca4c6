// SPDX-License-Identifier: MIT
#include "text_snapshot.h"

#include "memo_model.h"

namespace voskelin::memo {

QString TextSnapshot::text() const {
  if (kept_) return *kept_;
  // model_ is null only once keep() has filled kept_.
  return model_->textAt(revision_);
}

bool TextSnapshot::isCurrentIn(const MemoModel& Model) const {
  // Each model counts its own revisions, so the model must match too.
  return !kept_ && model_ == &Model && Model.revision() == revision_;
}

void TextSnapshot::keep(QString Text) {
  kept_ = std::move(Text);
  model_ = nullptr;
}

}  // namespace voskelin::memo
