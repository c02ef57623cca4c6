// SPDX-License-Identifier: MIT
// The text memo's cloud as a text the cloud memo reads (text_source.h): its
// characters are made from the text memo's text as they are read, a run at
// a time, by the live counts of its words, so the cloud memo holds no cloud.
// It reads as the cloud memo shows a cloud: the words, then a line break;
// nothing at all for a text without a character.
//
// The live conversion tells it of each change (changed()) once the counts
// follow the text. A frozen one keeps the text and the counts as they were:
// the text shares the text memo's buffer until the next edit there.
// Example: over the text "Hi", it reads "1001000 1101001\n".
#pragma once

#include <memory>

#include "changed_text.h"
#include "live_cloud.h"
#include "text_source.h"
#include "text_store.h"

namespace voskelin {

class CloudSource : public memo::TextSource {
 public:
  // Text and Counts must outlive it and stay in step with each other.
  CloudSource(const memo::TextStore& Text, const LiveCloud& Counts)
      : text_(Text), counts_(Counts) {}

  [[nodiscard]] qsizetype size() const override;
  [[nodiscard]] quint64 version() const override { return version_; }
  void read(qsizetype From, qsizetype Count, char* Out) const override;
  [[nodiscard]] std::shared_ptr<const memo::TextSource> frozen() const override;

  // The text and its counts changed.
  void changed() { ++version_; }

  // The cloud of Text as Counts counted it, kept as it is.
  [[nodiscard]] static std::shared_ptr<const memo::TextSource> frozenOf(memo::ChangedText Text,
                                                                        LiveCloud Counts);

 private:
  const memo::TextStore& text_;
  const LiveCloud& counts_;
  quint64 version_ = 0;
};

}  // namespace voskelin
