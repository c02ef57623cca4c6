// SPDX-License-Identifier: MIT
#include "cloud_source.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "cloud_writer.h"
#include "memo_units.h"

namespace voskelin {

namespace {

// The cloud of a text of Units counted by Counts, with its line break.
qsizetype cloudSize(const LiveCloud& Counts) {
  // "Hi" has two words of seven digits and a space between them: 15, and 16 with the line break.
  return Counts.size() == 0 ? 0 : static_cast<qsizetype>(Counts.size()) + 1;
}

// From + Count must stay within cloudSize(): only one character past the words is ever written, so
// a longer range would leave the rest of Out unset.
void readCloud(const TextUnits& Text, const LiveCloud& Counts, qsizetype From, qsizetype Count,
               char* Out) {
  const auto words = static_cast<qsizetype>(Counts.size());
  // How much of the range lies in the words. With 15 characters of words, From 10 and Count 6 give
  // 5, and the line break goes to Out[5]. From 15 and Count 1 give 0, and the counts are not read
  // at all.
  const qsizetype inWords = std::clamp<qsizetype>(words - From, 0, Count);
  if (inWords > 0) {
    Counts.read(Text, static_cast<size_t>(From), static_cast<size_t>(inWords), Out);
  }
  if (inWords < Count) Out[inWords] = '\n';  // the one character after the words
}

// The text and the counts as they were when it was made.
class FrozenCloud : public memo::TextSource {
 public:
  FrozenCloud(memo::ChangedText Text, LiveCloud Counts)
      : text_(std::move(Text)), counts_(std::move(Counts)) {
    if (const auto& derived = text_.derivedText()) {
      // A copy of its own, whose reading place no other reader moves.
      text_ = memo::ChangedText::derived(derived->frozen());
    } else if (!text_.latin1Bytes()) {
      wide_ = text_.toString();  // shares the memo's buffer
    }
  }
  FrozenCloud(const FrozenCloud& Other) : FrozenCloud(Other.text_, Other.counts_) {}

  [[nodiscard]] qsizetype size() const override { return cloudSize(counts_); }
  [[nodiscard]] quint64 version() const override { return 0; }
  void read(qsizetype From, qsizetype Count, char* Out) const override {
    if (const auto& bytes = text_.latin1Bytes()) {
      QString scratch;
      const TextUnits units(bytes->size(), [&](size_t At, size_t Units) {
        scratch = QString::fromLatin1(bytes->data() + At, static_cast<qsizetype>(Units));
        return std::u16string_view(reinterpret_cast<const char16_t*>(scratch.utf16()), Units);
      });
      readCloud(units, counts_, From, Count, Out);
    } else if (text_.derivedText()) {
      // A text made from a source, read a run at a time.
      QString scratch;
      const TextUnits units(static_cast<size_t>(text_.size()), [&](size_t At, size_t Units) {
        scratch.resize(static_cast<qsizetype>(Units));
        text_.read(static_cast<qsizetype>(At), static_cast<qsizetype>(Units), scratch.data());
        return std::u16string_view(reinterpret_cast<const char16_t*>(scratch.utf16()), Units);
      });
      readCloud(units, counts_, From, Count, Out);
    } else {
      readCloud(std::u16string_view(reinterpret_cast<const char16_t*>(wide_.utf16()),
                                    static_cast<size_t>(wide_.size())),
                counts_, From, Count, Out);
    }
  }
  [[nodiscard]] std::shared_ptr<const memo::TextSource> frozen() const override {
    return std::make_shared<FrozenCloud>(*this);  // the counts' reading place its own
  }
  // The words made straight from the text, run after run, as the filter
  // makes them: no place in the cloud is looked for.
  bool forEachRun(const std::function<bool(std::string_view Run)>& Take) const override {
    CloudWriter writer(counts_.form());
    const auto each = [&](auto Run) {
      const std::string_view words = writer.write(Run);
      return words.empty() || Take(words);
    };
    if (const auto& bytes = text_.latin1Bytes()) {
      for (size_t at = 0; at < bytes->size(); at += kRun) {
        if (!each(std::string_view(*bytes).substr(at, kRun))) return false;
      }
    } else if (const auto& derived = text_.derivedText()) {
      // A text made from a source (read back from its own cloud, say): its
      // source's bytes or units and the user's edits, a run at a time.
      const bool all = derived->forEachRun(each, [&](QStringView Units) {
        return each(std::u16string_view(reinterpret_cast<const char16_t*>(Units.utf16()),
                                        static_cast<size_t>(Units.size())));
      });
      if (!all) return false;
    } else {
      const std::u16string_view units(reinterpret_cast<const char16_t*>(wide_.utf16()),
                                      static_cast<size_t>(wide_.size()));
      for (size_t at = 0; at < units.size(); at += kRun) {
        if (!each(units.substr(at, kRun))) return false;
      }
    }
    const std::string_view end = writer.finish("\n");
    // The counts were made of this text: the cloud they measure is the one made.
    if (static_cast<qsizetype>(writer.size()) + (end.empty() ? 0 : 1) != size()) {
      throw std::logic_error("the cloud's counts are not those of its text");
    }
    return end.empty() || Take(end);
  }

 private:
  // The text's units a run of the cloud is made of at a time.
  static constexpr size_t kRun = size_t{1} << 18;

  memo::ChangedText text_;
  QString wide_;
  LiveCloud counts_;
};

}  // namespace

qsizetype CloudSource::size() const {
  return cloudSize(counts_);
}

void CloudSource::read(qsizetype From, qsizetype Count, char* Out) const {
  readCloud(unitsOf(text_), counts_, From, Count, Out);
}

std::shared_ptr<const memo::TextSource> CloudSource::frozen() const {
  return frozenOf(text_.frozen(), counts_);
}

std::shared_ptr<const memo::TextSource> CloudSource::frozenOf(memo::ChangedText Text,
                                                              LiveCloud Counts) {
  return std::make_shared<FrozenCloud>(std::move(Text), std::move(Counts));
}

}  // namespace voskelin
