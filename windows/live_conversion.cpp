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

LiveConversion::LiveConversion(memo::MemoModel& Text, memo::MemoModel& Cloud, QObject* Parent)
    : QObject(Parent),
      text_(Text),
      cloud_(Cloud),
      cloudSource_(std::make_shared<CloudSource>(Text.text(), counts_)),
      state_{Holding::DesignLine, Cloud.revision()} {
  counts_.reset(unitsOf(text_.text()));
  text_.addListener(&textFollower_);
  cloud_.addListener(&cloudFollower_);
}

LiveConversion::~LiveConversion() {
  text_.removeListener(&textFollower_);
  cloud_.removeListener(&cloudFollower_);
  // The cloud memo reads no more from the text and the counts, which go.
  cloud_.freezeSource();
}

LiveConversion::Holding LiveConversion::holding() const {
  // A change of the cloud memo not heard of here is no cloud of ours.
  return cloud_.revision() == state_.cloudRevision ? state_.holding : Holding::UsersCloud;
}

bool LiveConversion::holdsUsersCloud() const {
  return holding() == Holding::UsersCloud && !cloud_.text().isEmpty();
}

void LiveConversion::showWhole() {
  const bool overUsers = holdsUsersCloud();
  if (holding() == Holding::OutOfStep) recount();
  showSource(overUsers);
  Q_EMIT shownWhole();
}

void LiveConversion::setForm(CloudForm Form) {
  if (Form == form()) return;
  const Holding held = holding();
  // The cloud memo keeps what it reads as it is now, for its followers.
  if (cloud_.text().isSource()) cloud_.freezeSource();
  if (held == Holding::TextsCloud) state_ = {Holding::OutOfStep, cloud_.revision()};
  counts_.reset(unitsOf(text_.text()), Form);
  cloudSource_->changed();
  Q_EMIT formChanged();
  if (held == Holding::TextsCloud || held == Holding::OutOfStep) {
    showSource(false);
    Q_EMIT shownWhole();
  }
}

void LiveConversion::readBack(std::string Latin1) {
  text_.write(std::move(Latin1), memo::Undoable::Yes, &kReadBack);
}

void LiveConversion::readBack(const QString& Text) {
  text_.write(Text, memo::Undoable::Yes, &kReadBack);
}

void LiveConversion::readBack(std::shared_ptr<const memo::TextSource> Text) {
  const auto made = std::make_shared<memo::DerivedText>(std::move(Text))->frozen();
  text_.write(memo::ChangedText::derived(made), memo::Undoable::Yes, &kReadBack);
}

void LiveConversion::cloudChanged(const memo::TextChange& Change) {
  if (Change.author == &kAuthor) {
    state_.cloudRevision = cloud_.revision();  // what it holds was set with the write
  } else {
    state_ = {Holding::UsersCloud, cloud_.revision()};
  }
}

void LiveConversion::textChanged(const memo::TextChange& Change) {
  platform::dispatch([&] {
    try {
      follow(Change);
    } catch (...) {
      bringInStep(Change);
      throw;
    }
  });
}

void LiveConversion::follow(const memo::TextChange& Change) {
  if (!Change.isUserEdit()) {
    followWrite(Change);
    return;
  }
  // A change of all of the text (an opened file, all deleted) or of much of
  // it is counted afresh, which costs what the text holds; the words it
  // removed are not made only to be dropped.
  const bool wholeText = Change.position == 0 && Change.inserted.size() == text_.size();
  if (isLinked() && !wholeText && Change.removed.size() <= kLongestFollowed) {
    followEdit(Change);
    return;
  }
  const bool overUsers = holdsUsersCloud();
  keepCloudBefore(Change);
  recount();
  showSource(overUsers);
}

void LiveConversion::followEdit(const memo::TextChange& Change) {
  faultPoint();
  const size_t before = counts_.size();
  const QString removed = Change.removed.toString();
  const LiveCloud::Edit edit =
      counts_.update(unitsOf(text_.text()), static_cast<size_t>(Change.position),
                     platform::unitsOf(removed), static_cast<size_t>(Change.inserted.size()));
  cloudSource_->changed();
  if (edit.removed == 0 && edit.inserted.empty()) return;
  write(edit, before);
}

void LiveConversion::followWrite(const memo::TextChange& Change) {
  // Binary to Text of the text's own cloud: the new text's cloud is the same
  // words, which the cloud memo reads from the new text as it did from the
  // old.
  // (An empty cloud reads back as the character 0, whose word in eight
  // digits is no longer empty.)
  const bool ownCloud = Change.author == &kReadBack && readsTextsCloud() &&
                        (counts_.words() > 0 || form().digits == CloudDigits::Shortest);
  if (!ownCloud) keepCloudBefore(Change);
  recount();
  if (ownCloud || cloudMemoHoldsTextsCloud()) {
    state_ = {Holding::TextsCloud, cloud_.revision()};
  } else if (holding() == Holding::TextsCloud) {
    state_ = {Holding::UsersCloud, cloud_.revision()};
  }
}

void LiveConversion::bringInStep(const memo::TextChange& Change) noexcept {
  try {
    const bool overUsers = holdsUsersCloud();
    keepCloudBefore(Change);
    recount();
    showSource(overUsers);
  } catch (...) {
    // Nothing more to do now: the next change, or Text to Binary, tries
    // again. A cloud of the user's, or the design's line, is still there.
    if (holding() == Holding::TextsCloud) state_ = {Holding::OutOfStep, cloud_.revision()};
  }
}

void LiveConversion::keepCloudBefore(const memo::TextChange& Change) {
  if (cloud_.text().isSource()) {
    cloud_.freezeSource(CloudSource::frozenOf(textBefore(Change), counts_));
  }
}

void LiveConversion::recount() {
  counts_.reset(unitsOf(text_.text()));
  cloudSource_->changed();
}

memo::ChangedText LiveConversion::textBefore(const memo::TextChange& Change) const {
  const memo::TextStore& store = text_.text();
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
  if (const auto& derived = now.derivedText()) {
    // A text made from a source: the change taken back costs the change.
    const auto before = derived->frozen();
    before->replace(at, inserted, removed);
    return memo::ChangedText::derived(before);
  }
  QString text = now.toString();
  text.replace(at, inserted, removed);
  return text;
}

bool LiveConversion::cloudMemoHoldsTextsCloud() const {
  const memo::TextStore& cloud = cloud_.text();
  if (counts_.size() == 0) return cloud.isEmpty();
  return !cloud.isEmpty() && cloud[cloud.size() - 1] == QLatin1Char('\n') &&
         counts_.isCloudOf(unitsOf(text_.text()),
                           unitsOf(cloud, static_cast<size_t>(cloud.size() - 1)));
}

void LiveConversion::showSource(bool OverUsers) {
  faultPoint();
  cloud_.write(cloudSource_, OverUsers ? memo::Undoable::Yes : memo::Undoable::No, &kAuthor);
  state_ = {Holding::TextsCloud, cloud_.revision()};
}

void LiveConversion::write(const LiveCloud::Edit& Edit, size_t CloudSizeBefore) {
  if (cloud_.text().isSource()) {
    // The cloud memo reads the cloud, and a line break after it where it has
    // characters: it learns what changed.
    if (CloudSizeBefore == 0) {
      cloud_.followSource(0, QString(), static_cast<qsizetype>(counts_.size()) + 1, &kAuthor);
    } else if (counts_.size() == 0) {
      cloud_.followSource(0, QString::fromLatin1(Edit.removedText) + QLatin1Char('\n'), 0,
                          &kAuthor);
    } else {
      cloud_.followSource(static_cast<qsizetype>(Edit.position),
                          QString::fromLatin1(Edit.removedText),
                          static_cast<qsizetype>(Edit.inserted.size()), &kAuthor);
    }
  } else if (counts_.size() == 0) {
    // No word left, or only the empty word of one NUL character.
    cloud_.write(memo::ChangedText(), memo::Undoable::No, &kAuthor);
  } else if (CloudSizeBefore == 0 || (Edit.position == 0 && Edit.removed == CloudSizeBefore)) {
    showSource(false);  // all of the cloud is new
  } else {
    // A cloud the user opened or typed, which is the text's own.
    cloud_.writeRange(static_cast<qsizetype>(Edit.position),
                      static_cast<qsizetype>(Edit.position) + static_cast<qsizetype>(Edit.removed),
                      platform::fromAnsi(Edit.inserted), &kAuthor);
  }
}

}  // namespace voskelin
