// SPDX-License-Identifier: MIT
#include "text_store.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace voskelin::memo {

namespace {

// Spare room when the gap fills up: a sixty-fourth of the text, so that
// growing costs little per unit typed, and at least a line's worth.
constexpr int kLeastSpare = 1024;
constexpr int kSpareShare = 64;

void moveUnits(QChar* To, const QChar* From, int Count) {
  if (Count > 0) std::memmove(To, From, static_cast<size_t>(Count) * sizeof(QChar));
}

}  // namespace

QString TextStore::mid(int From, int Count) const {
  From = std::clamp(From, 0, size());
  Count = std::clamp(Count, 0, size() - From);
  if (From == 0 && Count == size()) return toString();
  const QChar* data = buffer_.constData();
  if (From + Count <= gapStart_) return QString(data + From, Count);
  if (From >= gapStart_) return QString(data + From + gapLength_, Count);
  QString copy(Count, Qt::Uninitialized);
  const int before = gapStart_ - From;
  moveUnits(copy.data(), data + From, before);
  moveUnits(copy.data() + before, data + gapStart_ + gapLength_, Count - before);
  return copy;
}

QString TextStore::toString() const {
  // The gap goes to the end and out of the string, which keeps its capacity:
  // the copy handed out shares the buffer, and the next edit finds the room
  // again, or (while the copy lives) a buffer of its own.
  if (gapLength_ > 0) {
    moveGap(size());
    buffer_.resize(size());
    gapLength_ = 0;
  }
  return buffer_;
}

QStringView TextStore::view(int From, int Count) const {
  From = std::clamp(From, 0, size());
  Count = std::clamp(Count, 0, size() - From);
  if (From < gapStart_ && From + Count > gapStart_) {
    // The gap goes to whichever end of the run is nearer.
    moveGap(gapStart_ - From <= From + Count - gapStart_ ? From : From + Count);
  }
  const QChar* data = buffer_.constData();
  return {data + (From < gapStart_ ? From : From + gapLength_), Count};
}

int TextStore::indexOf(QChar Character, int From) const {
  From = std::max(From, 0);
  const QStringView all(buffer_);
  if (From < gapStart_) {
    const auto found = all.first(gapStart_).indexOf(Character, From);
    if (found >= 0) return static_cast<int>(found);
    From = gapStart_;
  }
  if (From >= size()) return -1;
  const auto found = all.sliced(gapStart_ + gapLength_).indexOf(Character, From - gapStart_);
  return found < 0 ? -1 : gapStart_ + static_cast<int>(found);
}

int TextStore::lastIndexOf(QChar Character, int From) const {
  if (From < 0) return -1;
  From = std::min(From, size() - 1);
  const QStringView all(buffer_);
  if (From >= gapStart_) {
    const auto found = all.sliced(gapStart_ + gapLength_).lastIndexOf(Character, From - gapStart_);
    if (found >= 0) return gapStart_ + static_cast<int>(found);
    From = gapStart_ - 1;
  }
  if (From < 0) return -1;
  return static_cast<int>(all.first(gapStart_).lastIndexOf(Character, From));
}

bool TextStore::operator==(QStringView Text) const {
  const QStringView all(buffer_);
  return Text.size() == size() && Text.first(gapStart_) == all.first(gapStart_) &&
         Text.sliced(gapStart_) == all.sliced(gapStart_ + gapLength_);
}

void TextStore::assign(QString Text) {
  buffer_ = std::move(Text);
  gapLength_ = 0;
  gapStart_ = size();
}

QString TextStore::take() {
  QString whole = gapLength_ == 0 ? std::exchange(buffer_, {}) : mid(0, size());
  assign({});
  return whole;
}

void TextStore::replace(int From, int Count, QStringView With) {
  // With may lie in the buffer itself, which the edit moves: it is copied
  // out first then.
  const QChar* start = buffer_.constData();
  if (!With.isEmpty() && With.data() >= start && With.data() < start + buffer_.size()) {
    const QString copy = With.toString();
    replace(From, Count, copy);
    return;
  }
  const int inserted = static_cast<int>(With.size());
  // The gap goes where the removed run starts, then swallows it.
  moveGap(From);
  gapLength_ += Count;
  if (inserted > gapLength_) reserveGap(inserted);
  moveUnits(buffer_.data() + gapStart_, With.data(), inserted);
  gapStart_ += inserted;
  gapLength_ -= inserted;
}

void TextStore::moveGap(int Offset) const {
  if (Offset == gapStart_) return;
  if (gapLength_ > 0) {
    QChar* data = buffer_.data();
    if (Offset < gapStart_) {
      moveUnits(data + Offset + gapLength_, data + Offset, gapStart_ - Offset);
    } else {
      moveUnits(data + gapStart_, data + gapStart_ + gapLength_, Offset - gapStart_);
    }
  }
  gapStart_ = Offset;
}

void TextStore::reserveGap(int Units) {
  const int needed = Units - gapLength_;
  const int wanted = needed + std::max(kLeastSpare, size() / kSpareShare);
  const int oldEnd = static_cast<int>(buffer_.size());
  const int tail = oldEnd - gapStart_ - gapLength_;
  int grow = wanted;
  if (buffer_.isDetached()) {
    // The buffer grows where it lies (the C library's realloc maps a large
    // one anew without copying it), or uses the room a text was made with;
    // only what follows the gap moves.
    const qsizetype room = buffer_.capacity() - oldEnd;
    if (room >= needed) grow = static_cast<int>(std::min<qsizetype>(room, wanted));
    buffer_.resize(oldEnd + grow);
    QChar* data = buffer_.data();
    moveUnits(data + gapStart_ + gapLength_ + grow, data + gapStart_ + gapLength_, tail);
  } else {
    // Shared with a copy handed out: a buffer of its own, into which each
    // side of the gap is copied once.
    QString larger(oldEnd + grow, Qt::Uninitialized);
    moveUnits(larger.data(), buffer_.constData(), gapStart_);
    moveUnits(larger.data() + oldEnd + grow - tail, buffer_.constData() + oldEnd - tail, tail);
    buffer_ = std::move(larger);
  }
  gapLength_ += grow;
}

}  // namespace voskelin::memo
