// SPDX-License-Identifier: MIT
#include "live_conversion.h"

#include <QScopeGuard>
#include <string_view>
#include <utility>

#include "ansi.h"
#include "application.h"

namespace voskelin {

namespace {

std::u16string_view unitsOf(QStringView Text) {
  return {reinterpret_cast<const char16_t*>(Text.utf16()), static_cast<size_t>(Text.size())};
}

}  // namespace

LiveConversion::LiveConversion(platform::LazyMemo* Text, platform::LazyMemo* Cloud,
                               std::function<void()> ConvertWhole, QObject* Parent)
    : QObject(Parent), text_(Text), cloud_(Cloud), convertWhole_(std::move(ConvertWhole)) {
  live_.reset(unitsOf(text_->toPlainText()));
  connect(text_, &platform::LazyMemo::edited, this, &LiveConversion::textEdited);
  connect(cloud_, &platform::LazyMemo::edited, this, [this] {
    if (!writing_) shown_ = false;
  });
}

void LiveConversion::textEdited(const platform::MemoModel::Change& Change) {
  platform::dispatch([&] { follow(Change); });
}

void LiveConversion::follow(const platform::MemoModel::Change& Change) {
  const std::u16string_view text = unitsOf(text_->toPlainText());
  if (!Change.byUser || !shown_ || lost_) {
    // The program wrote the text, the cloud memo holds something else, or an
    // error cut the last change short: the counts are made afresh, and a
    // change of the user's shows the whole cloud, which needs no cloud of
    // the change.
    lost_ = true;
    live_.reset(text);
    lost_ = false;
    if (Change.byUser) {
      convertWhole_();
    } else {
      shown_ = false;
    }
    return;
  }
  const size_t before = live_.size();
  lost_ = true;
  const LiveCloud::Edit edit =
      live_.update(text, static_cast<size_t>(Change.position), unitsOf(Change.removed),
                   static_cast<size_t>(Change.inserted.size()));
  lost_ = false;
  if (edit.removed == 0 && edit.inserted.empty()) return;
  writing_ = true;
  shown_ = false;  // until the cloud memo took the change
  const auto done = qScopeGuard([this] { writing_ = false; });
  if (live_.size() == 0) {
    // No word left, or only the empty words of NUL characters.
    cloud_->clearLines();
  } else if (before == 0 || (edit.position == 0 && edit.removed == before)) {
    // All of the cloud is new: it moves in whole, followed by its line break.
    cloud_->clearLines();
    cloud_->addLine(platform::fromAnsi(edit.inserted));
  } else {
    cloud_->writeRange(static_cast<int>(edit.position),
                       static_cast<int>(edit.position + edit.removed),
                       platform::fromAnsi(edit.inserted));
  }
  shown_ = true;
}

}  // namespace voskelin
