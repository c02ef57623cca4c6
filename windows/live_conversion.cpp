// SPDX-License-Identifier: MIT
#include "live_conversion.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "ansi.h"
#include "application.h"
#include "memo_files.h"
#include "memo_units.h"

namespace voskelin {

LiveConversion::LiveConversion(memo::LazyMemo* Text, memo::LazyMemo* Cloud, QObject* Parent)
    : QObject(Parent),
      text_(Text),
      cloud_(Cloud),
      source_(std::make_shared<CloudSource>(Text->model().text(), live_)),
      design_(Cloud->model().revision()) {
  live_.reset(unitsOf(text_->model().text()));
  text_->model().addListener(this);
}

LiveConversion::~LiveConversion() {
  if (text_) text_->model().removeListener(this);
  // The cloud memo reads no more from the text and the counts, which go.
  if (text_ && cloud_) cloud_->model().freezeSource();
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
  if (lost_) recount();
  showSource(overUsers);
  shown_ = cloud_->model().revision();
  converted_ = text_->model().revision();
  Q_EMIT shownWhole();
}

void LiveConversion::textChanged(const memo::TextChange& Change) {
  platform::dispatch([&] { follow(Change); });
}

void LiveConversion::recount() {
  lost_ = true;
  live_.reset(unitsOf(text_->model().text()));
  lost_ = false;
  source_->changed();
}

void LiveConversion::follow(const memo::TextChange& Change) {
  const memo::TextStore& store = text_->model().text();
  const bool overUsers = holdsUsersCloud();
  // A change of all of the text (an opened file, all deleted) or of much of
  // it is counted afresh, which costs what the text holds; the words it
  // removed are not made only to be dropped.
  const bool wholeText = Change.position == 0 && Change.inserted.size() == store.size();
  if (!Change.isUserEdit() || !isShown() || lost_ || wholeText ||
      Change.removed.size() > kLongestFollowed) {
    // The program wrote the text, the cloud memo holds something else, or an
    // error cut the last change short: the counts are made afresh, and a
    // change of the user's shows the whole cloud.
    const bool readsCloud = cloud_->model().text().isSource();
    const bool cloudsText = std::exchange(cloudsText_, false);
    if (readsCloud && !cloudsText) {
      // The cloud memo keeps the cloud it shows, of the text as it was.
      cloud_->model().freezeSource(CloudSource::frozenOf(textBefore(Change), live_));
    }
    shown_.reset();
    recount();
    if (!Change.isUserEdit()) {
      // Binary to Text read the cloud memo back into the text, which is then
      // the cloud's: nothing to convert. Where that cloud is the text's own,
      // as Text to Binary wrote it, the two stay linked and the next change
      // of the text follows edit by edit: a cloud memo that reads the cloud
      // reads the same words from the new text.
      converted_ = text_->model().revision();
      if ((readsCloud && cloudsText) || cloudMemoHoldsCloudOf(unitsOf(store))) {
        shown_ = cloud_->model().revision();
      }
      return;
    }
    showSource(overUsers);
    shown_ = cloud_->model().revision();
    converted_ = text_->model().revision();
    return;
  }
  const size_t before = live_.size();
  lost_ = true;
  const QString removed = Change.removed.toString();
  const LiveCloud::Edit edit =
      live_.update(unitsOf(store), static_cast<size_t>(Change.position), platform::unitsOf(removed),
                   static_cast<size_t>(Change.inserted.size()));
  lost_ = false;
  source_->changed();
  converted_ = text_->model().revision();
  if (edit.removed == 0 && edit.inserted.empty()) return;
  shown_.reset();  // until the cloud memo took the change
  write(edit, before);
  shown_ = cloud_->model().revision();
}

memo::ChangedText LiveConversion::textBefore(const memo::TextChange& Change) const {
  const memo::TextStore& store = text_->model().text();
  const qsizetype at = Change.position;
  const qsizetype inserted = Change.inserted.size();
  if (at == 0 && inserted == store.size()) return Change.removed;
  // The text around the change, and what it removed put back.
  const QString removed = Change.removed.toString();
  const memo::ChangedText now = store.whole();
  if (const auto& bytes = now.latin1Bytes();
      bytes &&
      std::all_of(removed.cbegin(), removed.cend(), [](QChar C) { return C.unicode() < 0x100; })) {
    auto before = std::make_shared<std::string>();
    before->reserve(bytes->size() - static_cast<size_t>(inserted) +
                    static_cast<size_t>(removed.size()));
    before->append(*bytes, 0, static_cast<size_t>(at));
    before->append(removed.toLatin1().constData(), static_cast<size_t>(removed.size()));
    before->append(*bytes, static_cast<size_t>(at + inserted));
    return memo::ChangedText::latin1(std::move(before));
  }
  QString text = now.toString();
  text.replace(at, inserted, removed);
  return text;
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

void LiveConversion::showSource(bool OverUsers) {
  const Writing writing(writing_);
  if (OverUsers) {
    cloud_->model().replaceAllWithSource(source_);
  } else {
    cloud_->model().writeSource(source_);
  }
}

void LiveConversion::write(const LiveCloud::Edit& Edit, size_t CloudSizeBefore) {
  const Writing writing(writing_);
  memo::MemoModel& cloud = cloud_->model();
  if (cloud.text().isSource()) {
    // The cloud memo reads the cloud, and a line break after it where it has
    // characters: it learns what changed.
    if (CloudSizeBefore == 0) {
      cloud.followSource(0, QString(), static_cast<qsizetype>(live_.size()) + 1);
    } else if (live_.size() == 0) {
      cloud.followSource(0, QString::fromLatin1(Edit.removedText) + QLatin1Char('\n'), 0);
    } else {
      cloud.followSource(static_cast<qsizetype>(Edit.position),
                         QString::fromLatin1(Edit.removedText),
                         static_cast<qsizetype>(Edit.inserted.size()));
    }
  } else if (live_.size() == 0) {
    // No word left, or only the empty word of one NUL character.
    cloud_->clearLines();
  } else if (CloudSizeBefore == 0 || (Edit.position == 0 && Edit.removed == CloudSizeBefore)) {
    showSource(false);  // all of the cloud is new
  } else {
    // A cloud the user opened or typed, which is the text's own.
    cloud_->writeRange(static_cast<qsizetype>(Edit.position),
                       static_cast<qsizetype>(Edit.position) + static_cast<qsizetype>(Edit.removed),
                       platform::fromAnsi(Edit.inserted));
  }
}

}  // namespace voskelin
