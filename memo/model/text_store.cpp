// SPDX-License-Identifier: MIT
#include "text_store.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "latin1_units.h"

namespace voskelin::memo {

namespace {

// Spare room when the gap fills up: a sixty-fourth of the text, so that
// growing costs little per unit typed, and at least a line's worth.
constexpr qsizetype kLeastSpare = 1024;
// How much of a text made from a source a search reads at a time.
constexpr qsizetype kSearchRun = qsizetype{1} << 16;
constexpr qsizetype kSpareShare = 64;

template <typename Unit>
void moveUnits(Unit* To, const Unit* From, qsizetype Count) {
  if (Count > 0) std::memmove(To, From, static_cast<size_t>(Count) * sizeof(Unit));
}

// Moves a gap of GapLength at GapStart of Data to To.
template <typename Unit>
void shiftGap(Unit* Data, qsizetype GapStart, qsizetype GapLength, qsizetype To) {
  if (To < GapStart) {
    moveUnits(Data + To + GapLength, Data + To, GapStart - To);
  } else {
    moveUnits(Data + GapStart, Data + GapStart + GapLength, To - GapStart);
  }
}

bool allLatin1(QStringView Text) {
  return std::all_of(Text.begin(), Text.end(), [](QChar C) { return C.unicode() < 256; });
}

// Text, all Latin-1, as its bytes into To.
void narrowInto(char* To, QStringView Text) {
  std::transform(Text.begin(), Text.end(), To,
                 [](QChar C) { return static_cast<char>(C.unicode()); });
}

std::string latin1Of(QStringView Text) {
  std::string bytes(static_cast<size_t>(Text.size()), '\0');
  narrowInto(bytes.data(), Text);
  return bytes;
}

}  // namespace

std::string& TextStore::ownBytes() const {
  if (narrow_.use_count() > 1) narrow_ = std::make_shared<std::string>(*narrow_);
  return *narrow_;
}

QString TextStore::mid(qsizetype From, qsizetype Count) const {
  From = std::clamp(From, qsizetype{0}, size());
  Count = std::clamp(Count, qsizetype{0}, size() - From);
  if (derived_) {
    QString copy(Count, Qt::Uninitialized);
    derived_->read(From, Count, copy.data());
    return copy;
  }
  if (From == 0 && Count == size() && !narrow_) return toString();  // shared
  QString copy(Count, Qt::Uninitialized);
  // The part before the gap, then the part after it.
  const qsizetype before = std::clamp(gapStart_ - From, qsizetype{0}, Count);
  const qsizetype beforeAt = From;
  const qsizetype afterAt = From + before + gapLength_;
  if (narrow_) {
    widenLatin1(narrow_->data() + beforeAt, before, copy.data());
    widenLatin1(narrow_->data() + afterAt, Count - before, copy.data() + before);
  } else {
    moveUnits(copy.data(), wide_.constData() + beforeAt, before);
    moveUnits(copy.data() + before, wide_.constData() + afterAt, Count - before);
  }
  return copy;
}

QString TextStore::toString() const {
  if (narrow_ || derived_) return mid(0, size());
  // The gap goes to the end and out of the string, which keeps its capacity:
  // the copy handed out shares the buffer, and the next edit finds the room
  // again, or (while the copy lives) a buffer of its own.
  closeGap();
  return wide_;
}

ChangedText TextStore::whole() const {
  if (derived_) return ChangedText::derived(derived_);
  if (!narrow_) return toString();
  closeGap();
  return ChangedText::latin1(narrow_);
}

ChangedText TextStore::snapshot() const {
  return derived_ ? ChangedText::derived(derived_->frozen()) : whole();
}

void TextStore::closeGap() const {
  if (gapLength_ == 0) return;
  moveGap(size());
  if (narrow_) {
    ownBytes().resize(narrow_->size() - static_cast<size_t>(gapLength_));
  } else {
    wide_.resize(wide_.size() - gapLength_);
  }
  gapLength_ = 0;
}

QStringView TextStore::run(qsizetype From, qsizetype Count, QString& Scratch) const {
  From = std::clamp(From, qsizetype{0}, size());
  Count = std::clamp(Count, qsizetype{0}, size() - From);
  if (narrow_ || derived_) {
    Scratch = mid(From, Count);
    return Scratch;
  }
  if (From < gapStart_ && From + Count > gapStart_) {
    // The gap goes to whichever end of the run is nearer.
    moveGap(gapStart_ - From <= From + Count - gapStart_ ? From : From + Count);
  }
  return {wide_.constData() + (From < gapStart_ ? From : From + gapLength_), Count};
}

namespace {

// The searches in a buffer of either form (QLatin1StringView or QStringView,
// which search alike) with a gap of GapLength at GapStart.
template <typename View>
qsizetype indexIn(View All, qsizetype GapStart, qsizetype GapLength, qsizetype Size,
                  QChar Character, qsizetype From) {
  if (From < GapStart) {
    const auto found = All.first(GapStart).indexOf(Character, From);
    if (found >= 0) return found;
    From = GapStart;
  }
  if (From >= Size) return -1;
  const auto found = All.sliced(GapStart + GapLength).indexOf(Character, From - GapStart);
  return found < 0 ? -1 : GapStart + found;
}

template <typename View>
qsizetype lastIndexIn(View All, qsizetype GapStart, qsizetype GapLength, QChar Character,
                      qsizetype From) {
  if (From >= GapStart) {
    const auto found = All.sliced(GapStart + GapLength).lastIndexOf(Character, From - GapStart);
    if (found >= 0) return GapStart + found;
    From = GapStart - 1;
  }
  if (From < 0) return -1;
  return All.first(GapStart).lastIndexOf(Character, From);
}

template <typename View>
bool equalIn(View All, qsizetype GapStart, qsizetype GapLength, QStringView Text) {
  return Text.first(GapStart) == All.first(GapStart) &&
         Text.sliced(GapStart) == All.sliced(GapStart + GapLength);
}

}  // namespace

QLatin1StringView TextStore::bytes() const {
  return {narrow_->data(), static_cast<qsizetype>(narrow_->size())};
}

qsizetype TextStore::indexOf(QChar Character, qsizetype From) const {
  From = std::max(From, qsizetype{0});
  if (From >= size()) return -1;
  if (derived_) {
    QString run;
    for (qsizetype at = From; at < size(); at += kSearchRun) {
      run = mid(at, kSearchRun);
      if (const qsizetype found = run.indexOf(Character); found >= 0) return at + found;
    }
    return -1;
  }
  return narrow_ ? indexIn(bytes(), gapStart_, gapLength_, size(), Character, From)
                 : indexIn(QStringView(wide_), gapStart_, gapLength_, size(), Character, From);
}

qsizetype TextStore::lastIndexOf(QChar Character, qsizetype From) const {
  if (From < 0 || isEmpty()) return -1;
  From = std::min(From, size() - 1);
  if (derived_) {
    for (qsizetype end = From + 1; end > 0; end -= kSearchRun) {
      const qsizetype start = std::max<qsizetype>(0, end - kSearchRun);
      const QString run = mid(start, end - start);
      if (const qsizetype found = run.lastIndexOf(Character); found >= 0) return start + found;
    }
    return -1;
  }
  return narrow_ ? lastIndexIn(bytes(), gapStart_, gapLength_, Character, From)
                 : lastIndexIn(QStringView(wide_), gapStart_, gapLength_, Character, From);
}

bool TextStore::operator==(QStringView Text) const {
  if (Text.size() != size()) return false;
  if (derived_) return Text == QStringView(toString());
  return narrow_ ? equalIn(bytes(), gapStart_, gapLength_, Text)
                 : equalIn(QStringView(wide_), gapStart_, gapLength_, Text);
}

void TextStore::assign(ChangedText Text) {
  if (const auto& derived = Text.derivedText()) {
    assignLatin1({});
    // Shared until edited: the store edits a copy of its own then.
    derived_ = std::const_pointer_cast<DerivedText>(derived);
    return;
  }
  leaveDerived();
  if (std::shared_ptr<const std::string> bytes = Text.takeLatin1Bytes()) {
    if (bytes.use_count() == 1) {
      // Nobody else holds them: the store writes them from now on.
      narrow_ = std::const_pointer_cast<std::string>(std::move(bytes));
      wide_ = QString();
      gapLength_ = 0;
      gapStart_ = size();
      return;
    }
    assignLatin1(*bytes);
    return;
  }
  const QString text = Text.toString();
  if (allLatin1(text)) {
    assignLatin1(latin1Of(text));
    return;
  }
  narrow_.reset();
  wide_ = text;
  gapLength_ = 0;
  gapStart_ = size();
}

void TextStore::assignSource(std::shared_ptr<const TextSource> Source) {
  assignLatin1({});
  derived_ = std::make_shared<DerivedText>(std::move(Source));
}

void TextStore::sourceChanged(qsizetype From, qsizetype Removed, qsizetype Inserted) {
  if (derived_) ownDerived().sourceChanged(From, Removed, Inserted);
}

void TextStore::freezeSource(std::shared_ptr<const TextSource> AsItWas) {
  if (!isSource()) return;
  derived_ =
      AsItWas ? std::make_shared<DerivedText>(std::move(AsItWas))->frozen() : derived_->frozen();
}

DerivedText& TextStore::ownDerived() {
  if (derived_.use_count() > 1) derived_ = std::make_shared<DerivedText>(*derived_);
  return *derived_;
}

void TextStore::leaveDerived() {
  derived_.reset();
}

void TextStore::assignLatin1(std::string Bytes) {
  leaveDerived();
  narrow_ = std::make_shared<std::string>(std::move(Bytes));
  wide_ = QString();
  gapLength_ = 0;
  gapStart_ = size();
}

ChangedText TextStore::take() {
  if (derived_) {
    // What it hands out keeps what it reads, whatever the source does after.
    ChangedText taken =
        ChangedText::derived(derived_->isSource() ? derived_->frozen() : std::move(derived_));
    leaveDerived();
    assignLatin1({});
    return taken;
  }
  ChangedText whole = this->whole();
  assignLatin1({});
  return whole;
}

void TextStore::replace(qsizetype From, qsizetype Count, QStringView With) {
  if (derived_) {
    ownDerived().replace(From, Count, With);
    return;
  }
  // With may lie in the buffer itself, which the edit moves: it is copied
  // out first then.
  const QChar* start = wide_.constData();
  if (!narrow_ && !With.isEmpty() && With.data() >= start && With.data() < start + wide_.size()) {
    const QString copy = With.toString();
    replace(From, Count, copy);
    return;
  }
  if (narrow_ && !allLatin1(With)) widen();
  const qsizetype inserted = With.size();
  // The gap goes where the removed run starts, then swallows it.
  moveGap(From);
  gapLength_ += Count;
  if (inserted > gapLength_) reserveGap(inserted);
  if (narrow_) {
    narrowInto(ownBytes().data() + gapStart_, With);
  } else {
    moveUnits(wide_.data() + gapStart_, With.data(), inserted);
  }
  gapStart_ += inserted;
  gapLength_ -= inserted;
}

void TextStore::moveGap(qsizetype Offset) const {
  if (Offset == gapStart_) return;
  if (gapLength_ > 0) {
    if (narrow_) {
      shiftGap(ownBytes().data(), gapStart_, gapLength_, Offset);
    } else {
      shiftGap(wide_.data(), gapStart_, gapLength_, Offset);
    }
  }
  gapStart_ = Offset;
}

void TextStore::reserveGap(qsizetype Units) {
  const qsizetype needed = Units - gapLength_;
  const qsizetype wanted = needed + std::max(kLeastSpare, size() / kSpareShare);
  const qsizetype oldEnd = bufferSize();
  const qsizetype tail = oldEnd - gapStart_ - gapLength_;
  qsizetype grow = wanted;
  if (narrow_) {
    std::string& bytes = ownBytes();
    const auto room = static_cast<qsizetype>(bytes.capacity()) - oldEnd;
    if (room >= needed) grow = std::min<qsizetype>(room, wanted);
    bytes.resize(static_cast<size_t>(oldEnd) + static_cast<size_t>(grow));
    moveUnits(bytes.data() + gapStart_ + gapLength_ + grow, bytes.data() + gapStart_ + gapLength_,
              tail);
  } else if (wide_.isDetached()) {
    // The buffer grows where it lies (the C library's realloc maps a large
    // one anew without copying it), or uses the room a text was made with;
    // only what follows the gap moves.
    const qsizetype room = wide_.capacity() - oldEnd;
    if (room >= needed) grow = std::min<qsizetype>(room, wanted);
    wide_.resize(oldEnd + grow);
    QChar* data = wide_.data();
    moveUnits(data + gapStart_ + gapLength_ + grow, data + gapStart_ + gapLength_, tail);
  } else {
    // Shared with a copy handed out: a buffer of its own, into which each
    // side of the gap is copied once.
    QString larger(oldEnd + grow, Qt::Uninitialized);
    moveUnits(larger.data(), wide_.constData(), gapStart_);
    moveUnits(larger.data() + oldEnd + grow - tail, wide_.constData() + oldEnd - tail, tail);
    wide_ = std::move(larger);
  }
  gapLength_ += grow;
}

void TextStore::widen() {
  QString wide(bufferSize(), Qt::Uninitialized);
  widenLatin1(narrow_->data(), bufferSize(), wide.data());
  wide_ = std::move(wide);
  narrow_.reset();
}

}  // namespace voskelin::memo
