// SPDX-License-Identifier: MIT
#include "live_conversion.h"

#include <string>

#include "ansi.h"
#include "application.h"
#include "memo_files.h"
#include "memo_units.h"

namespace voskelin {

LiveConversion::LiveConversion(memo::LazyMemo* Text, memo::LazyMemo* Cloud, QObject* Parent)
    : QObject(Parent), text_(Text), cloud_(Cloud) {
  live_.reset(unitsOf(text_->model().text()));
  text_->model().addListener(this);
}

LiveConversion::~LiveConversion() {
  if (text_) text_->model().removeListener(this);
}

bool LiveConversion::isShown() const {
  return shown_ && cloud_ && cloud_->model().revision() == *shown_;
}

void LiveConversion::showWhole() {
  shown_.reset();
  const std::string cloud = engine_.TextToCloud(platform::ansiLinesOf(*text_));
  cloud_->clearLines();
  if (!cloud.empty()) cloud_->addLine(platform::fromAnsi(cloud));
  shown_ = cloud_->model().revision();
}

void LiveConversion::textChanged(const memo::TextChange& Change) {
  platform::dispatch([&] { follow(Change); });
}

void LiveConversion::follow(const memo::TextChange& Change) {
  const TextUnits text = unitsOf(text_->model().text());
  if (!Change.isUserEdit() || !isShown() || lost_) {
    // The program wrote the text, the cloud memo holds something else, or an
    // error cut the last change short: the counts are made afresh. A change
    // of the user's shows the whole cloud, which the counts make as they go:
    // the same words as the staged conversion's, without its decimal codes.
    shown_.reset();
    lost_ = true;
    if (!Change.isUserEdit()) {
      live_.reset(text);
      lost_ = false;
      // Binary to Text read the cloud memo back into the text: where that
      // cloud is the text's own, as Text to Binary wrote it, the two stay
      // linked and the next change of the text follows edit by edit.
      if (cloudMemoHoldsCloudOf(text)) shown_ = cloud_->model().revision();
      return;
    }
    live_.reset(std::u16string_view());
    LiveCloud::Edit whole = live_.update(text, 0, {}, text.size());
    lost_ = false;
    cloud_->clearLines();
    if (!whole.inserted.empty()) {
      QString cloud = platform::fromAnsi(whole.inserted);
      std::string().swap(whole.inserted);
      cloud_->addLine(std::move(cloud));
    }
    shown_ = cloud_->model().revision();
    return;
  }
  const size_t before = live_.size();
  lost_ = true;
  const LiveCloud::Edit edit =
      live_.update(text, static_cast<size_t>(Change.position), platform::unitsOf(Change.removed),
                   static_cast<size_t>(Change.inserted.size()));
  lost_ = false;
  if (edit.removed == 0 && edit.inserted.empty()) return;
  shown_.reset();  // until the cloud memo took the change
  write(edit, before);
  shown_ = cloud_->model().revision();
}

bool LiveConversion::cloudMemoHoldsCloudOf(const TextUnits& Text) const {
  const memo::TextStore& cloud = cloud_->model().text();
  if (live_.size() == 0) return cloud.isEmpty();
  return !cloud.isEmpty() && cloud[cloud.size() - 1] == QLatin1Char('\n') &&
         live_.isCloudOf(Text, platform::unitsOf(cloud.view(0, cloud.size() - 1)));
}

void LiveConversion::write(const LiveCloud::Edit& Edit, size_t CloudSizeBefore) {
  if (live_.size() == 0) {
    // No word left, or only the empty words of NUL characters.
    cloud_->clearLines();
  } else if (CloudSizeBefore == 0 || (Edit.position == 0 && Edit.removed == CloudSizeBefore)) {
    // All of the cloud is new: it moves in whole, followed by its line break.
    cloud_->clearLines();
    cloud_->addLine(platform::fromAnsi(Edit.inserted));
  } else {
    cloud_->writeRange(static_cast<int>(Edit.position),
                       static_cast<int>(Edit.position + Edit.removed),
                       platform::fromAnsi(Edit.inserted));
  }
}

}  // namespace voskelin
