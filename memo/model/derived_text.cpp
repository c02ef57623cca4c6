// SPDX-License-Identifier: MIT
#include "derived_text.h"

#include <algorithm>

#include "latin1_units.h"

namespace voskelin::memo {

namespace {

// How much of the source the cache holds: a screen's worth and more.
constexpr qsizetype kCacheUnits = qsizetype{1} << 16;

}  // namespace

DerivedText::DerivedText(std::shared_ptr<const TextSource> Source)
    : source_(std::move(Source)), knownVersion_(source_->version()) {
  followWholeSource();
}

void DerivedText::followWholeSource() {
  pieces_.clear();
  if (source_->size() > 0) pieces_.push_back({true, 0, source_->size()});
  recount();
}

void DerivedText::recount() {
  ends_.resize(pieces_.size());
  qsizetype end = 0;
  for (size_t i = 0; i < pieces_.size(); ++i) ends_[i] = end += pieces_[i].length;
  size_ = end;
}

size_t DerivedText::pieceAt(qsizetype Offset, qsizetype* PieceStart) const {
  const auto after = std::upper_bound(ends_.begin(), ends_.end(), Offset);
  const auto index = static_cast<size_t>(after - ends_.begin());
  *PieceStart = index == 0 ? 0 : ends_[index - 1];
  return index;
}

void DerivedText::readSource(qsizetype From, qsizetype Count, QChar* Out) const {
  if (!source_->isLatin1()) {
    readUnitsSource(From, Count, Out);
    return;
  }
  // A long read goes to the source at once: the cache, which starts a
  // quarter of its length before the place asked for, would not hold it.
  if (Count > kCacheUnits / 2) {
    std::string bytes(static_cast<size_t>(Count), '\0');
    source_->read(From, Count, bytes.data());
    widenLatin1(bytes.data(), Count, Out);
    return;
  }
  if (!cacheHolds(From, Count)) {
    // The run from a little before: reading back and forth near a place
    // finds it in the cache.
    cacheFrom_ =
        std::max<qsizetype>(0, std::min(From - kCacheUnits / 4, source_->size() - kCacheUnits));
    const qsizetype units = std::min(kCacheUnits, source_->size() - cacheFrom_);
    cache_.resize(static_cast<size_t>(units));
    source_->read(cacheFrom_, units, cache_.data());
    cacheVersion_ = source_->version();
  }
  widenLatin1(cache_.data() + (From - cacheFrom_), Count, Out);
}

void DerivedText::readUnitsSource(qsizetype From, qsizetype Count, QChar* Out) const {
  if (Count > kCacheUnits / 2) {
    source_->readUnits(From, Count, Out);
    return;
  }
  const auto cached = static_cast<qsizetype>(unitCache_.size());
  if (cacheFrom_ < 0 || From < cacheFrom_ || From + Count > cacheFrom_ + cached ||
      cacheVersion_ != source_->version()) {
    cacheFrom_ =
        std::max<qsizetype>(0, std::min(From - kCacheUnits / 4, source_->size() - kCacheUnits));
    const qsizetype units = std::min(kCacheUnits, source_->size() - cacheFrom_);
    unitCache_.resize(units);
    source_->readUnits(cacheFrom_, units, unitCache_.data());
    cacheVersion_ = source_->version();
  }
  std::copy_n(unitCache_.constData() + (From - cacheFrom_), Count, Out);
}

QChar DerivedText::atSlowly(qsizetype Offset) const {
  QChar unit;
  read(Offset, 1, &unit);
  return unit;
}

void DerivedText::read(qsizetype From, qsizetype Count, QChar* Out) const {
  qsizetype pieceStart = 0;
  for (size_t i = pieceAt(From, &pieceStart); Count > 0; ++i) {
    const Piece& piece = pieces_[i];
    const qsizetype within = From - pieceStart;
    const qsizetype units = std::min(Count, piece.length - within);
    if (piece.fromSource) {
      readSource(piece.start + within, units, Out);
    } else {
      std::copy_n(added_.constData() + piece.start + within, units, Out);
    }
    Out += units;
    From += units;
    Count -= units;
    pieceStart += piece.length;
  }
}

bool DerivedText::forEachRun(const std::function<bool(std::string_view Latin1)>& Bytes,
                             const std::function<bool(QStringView Units)>& Units) const {
  const bool latin1 = source_->isLatin1();
  if (latin1 && pieces_.size() == 1 && pieces_[0].fromSource && pieces_[0].start == 0 &&
      pieces_[0].length == source_->size()) {
    return source_->forEachRun(Bytes);
  }
  constexpr qsizetype kRun = qsizetype{1} << 20;
  std::string run;
  QString units;
  for (const Piece& piece : pieces_) {
    for (qsizetype at = 0; at < piece.length; at += kRun) {
      const qsizetype count = std::min(kRun, piece.length - at);
      if (piece.fromSource && latin1) {
        run.resize(static_cast<size_t>(count));
        source_->read(piece.start + at, count, run.data());
        if (!Bytes(run)) return false;
      } else if (piece.fromSource) {
        units.resize(count);
        source_->readUnits(piece.start + at, count, units.data());
        if (!Units(units)) return false;
      } else if (!Units(QStringView(added_).mid(piece.start + at, count))) {
        return false;
      }
    }
  }
  return true;
}

void DerivedText::freeze() {
  if (frozen_) return;
  source_ = source_->frozen();
  frozen_ = true;
  cacheFrom_ = -1;
}

void DerivedText::replace(qsizetype From, qsizetype Count, QStringView With) {
  freeze();
  std::vector<Piece> made;
  made.reserve(pieces_.size() + 2);
  const qsizetype to = From + Count;
  bool inserted = With.isEmpty();
  const auto insert = [&] {
    if (inserted) return;
    inserted = true;
    // Typed right after what was typed before: the same piece grows.
    if (!made.empty() && !made.back().fromSource &&
        made.back().start + made.back().length == added_.size()) {
      made.back().length += With.size();
    } else {
      made.push_back({false, added_.size(), With.size()});
    }
    added_.append(With);
  };
  qsizetype start = 0;
  for (const Piece& piece : pieces_) {
    const qsizetype end = start + piece.length;
    // The part before the edit, and the part after it.
    if (start < From) made.push_back({piece.fromSource, piece.start, std::min(end, From) - start});
    if (end > From && !inserted && start <= From) insert();
    if (end > to) {
      if (start >= From) insert();
      const qsizetype skip = std::max<qsizetype>(0, to - start);
      made.push_back({piece.fromSource, piece.start + skip, piece.length - skip});
    }
    start = end;
  }
  insert();  // at the end
  pieces_ = std::move(made);
  recount();
}

void DerivedText::sourceChanged(qsizetype From, qsizetype Removed, qsizetype Inserted) {
  if (frozen_) return;
  followWholeSource();
  if (!source_->isLatin1()) {
    knownVersion_ = source_->version();
    cacheFrom_ = -1;
    return;
  }
  // The cache, where it read the source as it was before this change, takes
  // the change too: typing in the text changes a few characters of the cloud
  // around the place the view shows, and reading them all again would cost
  // the cache's whole run at each key.
  const qsizetype cacheEnd = cacheFrom_ + static_cast<qsizetype>(cache_.size());
  const bool current = cacheFrom_ >= 0 && cacheVersion_ == knownVersion_;
  knownVersion_ = source_->version();
  if (current && From + Removed <= cacheFrom_) {
    cacheFrom_ += Inserted - Removed;  // before the cache
  } else if (current && From >= cacheEnd) {
    // after it: nothing to change
  } else if (current && From >= cacheFrom_ && From + Removed <= cacheEnd &&
             Inserted <= kCacheUnits) {
    std::string made(static_cast<size_t>(Inserted), '\0');
    source_->read(From, Inserted, made.data());
    cache_.replace(static_cast<size_t>(From - cacheFrom_), static_cast<size_t>(Removed), made);
  } else {
    cacheFrom_ = -1;  // read before the source changed, or across its edge
  }
  cacheVersion_ = knownVersion_;
}

std::shared_ptr<DerivedText> DerivedText::frozen() const {
  auto copy = std::make_shared<DerivedText>(*this);
  // A source of its own, which another thread may read while this one reads
  // the original.
  copy->source_ = source_->frozen();
  copy->frozen_ = true;
  copy->cacheFrom_ = -1;
  return copy;
}

}  // namespace voskelin::memo
