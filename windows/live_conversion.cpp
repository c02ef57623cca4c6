// SPDX-License-Identifier: MIT
#include "live_conversion.h"

#include <string>
#include <utility>

#include "ansi.h"
#include "application.h"
#include "memo_files.h"
#include "memo_units.h"

namespace voskelin {

LiveConversion::LiveConversion(memo::LazyMemo* Text, memo::LazyMemo* Cloud, QObject* Parent)
    : QObject(Parent), text_(Text), cloud_(Cloud), design_(Cloud->model().revision()) {
  live_.reset(unitsOf(text_->model().text()));
  text_->model().addListener(this);
}

LiveConversion::~LiveConversion() {
  if (text_) text_->model().removeListener(this);
}

bool LiveConversion::isShown() const {
  return shown_ && cloud_ && cloud_->model().revision() == *shown_;
}

bool LiveConversion::holdsUsersCloud() const {
  return !isShown() && cloud_->model().revision() != design_ && !cloud_->model().text().isEmpty();
}

void LiveConversion::showWhole() {
  const bool overUsers = holdsUsersCloud();
  shown_.reset();
  showCloud(engine_.TextToCloud(platform::ansiLinesOf(*text_)), overUsers);
  shown_ = cloud_->model().revision();
  converted_ = text_->model().revision();
  Q_EMIT shownWhole();
}

void LiveConversion::textChanged(const memo::TextChange& Change) {
  platform::dispatch([&] { follow(Change); });
}

void LiveConversion::follow(const memo::TextChange& Change) {
  const TextUnits text = unitsOf(text_->model().text());
  const bool overUsers = holdsUsersCloud();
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
      // Binary to Text read the cloud memo back into the text, which is then
      // the cloud's: nothing to convert. Where that cloud is the text's own,
      // as Text to Binary wrote it, the two stay linked and the next change
      // of the text follows edit by edit.
      converted_ = text_->model().revision();
      if (cloudMemoHoldsCloudOf(text)) shown_ = cloud_->model().revision();
      return;
    }
    live_.reset(std::u16string_view());
    LiveCloud::Edit whole = live_.update(text, 0, {}, text.size());
    lost_ = false;
    showCloud(std::move(whole.inserted), overUsers);
    shown_ = cloud_->model().revision();
    converted_ = text_->model().revision();
    return;
  }
  const size_t before = live_.size();
  lost_ = true;
  const QString removed = Change.removed.toString();
  LiveCloud::Edit edit =
      live_.update(text, static_cast<size_t>(Change.position), platform::unitsOf(removed),
                   static_cast<size_t>(Change.inserted.size()));
  lost_ = false;
  converted_ = text_->model().revision();
  if (edit.removed == 0 && edit.inserted.empty()) return;
  shown_.reset();  // until the cloud memo took the change
  write(std::move(edit), before);
  shown_ = cloud_->model().revision();
}

bool LiveConversion::cloudMemoHoldsCloudOf(const TextUnits& Text) const {
  const memo::TextStore& cloud = cloud_->model().text();
  if (live_.size() == 0) return cloud.isEmpty();
  return !cloud.isEmpty() && cloud[cloud.size() - 1] == QLatin1Char('\n') &&
         live_.isCloudOf(Text, unitsOf(cloud, static_cast<size_t>(cloud.size() - 1)));
}

namespace {

// Marks the cloud memo as being written for as long as it lives.
class Writing {
 public:
  explicit Writing(bool& Flag) : flag_(Flag), was_(std::exchange(Flag, true)) {}
  ~Writing() { flag_ = was_; }
  Writing(const Writing&) = delete;
  Writing& operator=(const Writing&) = delete;

 private:
  bool& flag_;
  bool was_;
};

}  // namespace

void LiveConversion::showCloud(std::string Cloud, bool OverUsers) {
  const Writing writing(writing_);
  // Its digits and spaces move in as they are, one byte each, followed by
  // the line break.
  if (!Cloud.empty()) Cloud.push_back('\n');
  if (OverUsers) {
    cloud_->replaceAllLatin1(std::move(Cloud));
  } else {
    cloud_->setLatin1Text(std::move(Cloud));
  }
}

void LiveConversion::write(LiveCloud::Edit Edit, size_t CloudSizeBefore) {
  const Writing writing(writing_);
  if (live_.size() == 0) {
    // No word left, or only the empty word of one NUL character.
    cloud_->clearLines();
  } else if (CloudSizeBefore == 0 || (Edit.position == 0 && Edit.removed == CloudSizeBefore)) {
    showCloud(std::move(Edit.inserted), false);  // all of the cloud is new
  } else {
    cloud_->writeRange(static_cast<qsizetype>(Edit.position),
                       static_cast<qsizetype>(Edit.position + Edit.removed),
                       platform::fromAnsi(Edit.inserted));
  }
}

}  // namespace voskelin
