// SPDX-License-Identifier: MIT
#include "gap_buffer.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace voskelin::memo {

namespace {

// Spare room when the gap fills up: a sixty-fourth of the text, so that
// growing costs little per unit typed, and at least a line's worth.

template <typename Unit>
void moveUnits(Unit* To, const Unit* From, qsizetype Count) {
  if (Count > 0) std::memmove(To, From, static_cast<size_t>(Count) * sizeof(Unit));
}

}  // namespace

void UnitBuffer<QChar>::put(QChar* To, QStringView Text) {
  moveUnits(To, Text.data(), Text.size());
}

void UnitBuffer<QChar>::widen(const QChar* From, qsizetype Count, QChar* Out) {
  moveUnits(Out, From, Count);
}

template <typename Unit>
void GapBuffer<Unit>::read(qsizetype From, qsizetype Count, QChar* Out) const {
  // The part before the gap, then the part after it.
  const qsizetype before = std::clamp(gapStart_ - From, qsizetype{0}, Count);
  const Unit* data = Units::data(units_);
  Units::widen(data + From, before, Out);
  Units::widen(data + From + before + gapLength_, Count - before, Out + before);
}

template <typename Unit>
const Unit* GapBuffer<Unit>::run(qsizetype From, qsizetype Count) const {
  if (From < gapStart_ && From + Count > gapStart_) {
    moveGap(gapStart_ - From <= From + Count - gapStart_ ? From : From + Count);
  }
  return Units::data(units_) + (From < gapStart_ ? From : From + gapLength_);
}

template <typename Unit>
auto GapBuffer<Unit>::units() const -> const Held& {
  if (gapLength_ > 0) {
    moveGap(size());
    Units::resize(units_, Units::size(units_) - gapLength_);
    gapLength_ = 0;
  }
  return units_;
}

template <typename Unit>
qsizetype GapBuffer<Unit>::indexOf(QChar Character, qsizetype From) const {
  const auto text = all();
  if (From < gapStart_) {
    const auto found = text.first(gapStart_).indexOf(Character, From);
    if (found >= 0) return found;
    From = gapStart_;
  }
  if (From >= size()) return -1;
  const auto found = text.sliced(gapStart_ + gapLength_).indexOf(Character, From - gapStart_);
  return found < 0 ? -1 : gapStart_ + found;
}

template <typename Unit>
qsizetype GapBuffer<Unit>::lastIndexOf(QChar Character, qsizetype From) const {
  const auto text = all();
  if (From >= gapStart_) {
    const auto found = text.sliced(gapStart_ + gapLength_).lastIndexOf(Character, From - gapStart_);
    if (found >= 0) return gapStart_ + found;
    From = gapStart_ - 1;
  }
  if (From < 0) return -1;
  return text.first(gapStart_).lastIndexOf(Character, From);
}

template <typename Unit>
bool GapBuffer<Unit>::equals(QStringView Text) const {
  const auto text = all();
  return Text.first(gapStart_) == text.first(gapStart_) &&
         Text.sliced(gapStart_) == text.sliced(gapStart_ + gapLength_);
}

template <typename Unit>
void GapBuffer<Unit>::replace(qsizetype From, qsizetype Count, QStringView With) {
  if constexpr (std::is_same_v<Unit, QChar>) {
    // With may lie in the buffer, which the edit moves: it is copied out
    // first then.
    const QChar* start = units_.constData();
    if (!With.isEmpty() && With.data() >= start && With.data() < start + units_.size()) {
      const QString copy = With.toString();
      replace(From, Count, copy);
      return;
    }
  }
  const qsizetype inserted = With.size();
  // The gap goes where the removed run starts, then swallows it.
  moveGap(From);
  gapLength_ += Count;
  if (inserted > gapLength_) reserveGap(inserted);
  Units::put(Units::own(units_) + gapStart_, With);
  gapStart_ += inserted;
  gapLength_ -= inserted;
}

template <typename Unit>
void GapBuffer<Unit>::moveGap(qsizetype Offset) const {
  if (Offset == gapStart_) return;
  if (gapLength_ > 0) {
    Unit* data = Units::own(units_);
    if (Offset < gapStart_) {
      moveUnits(data + Offset + gapLength_, data + Offset, gapStart_ - Offset);
    } else {
      moveUnits(data + gapStart_, data + gapStart_ + gapLength_, Offset - gapStart_);
    }
  }
  gapStart_ = Offset;
}

template <typename Unit>
void GapBuffer<Unit>::reserveGap(qsizetype Count) {
  const qsizetype needed = Count - gapLength_;
  const qsizetype wanted = needed + spareFor(size());
  const qsizetype oldEnd = Units::size(units_);
  const qsizetype tail = oldEnd - gapStart_ - gapLength_;
  qsizetype grow = wanted;
  if (!Units::isShared(units_)) {
    // The buffer grows where it lies, into the room it has where that is
    // enough; only what follows the gap moves.
    const qsizetype room = Units::capacity(units_) - oldEnd;
    if (room >= needed) grow = std::min(room, wanted);
    Units::resize(units_, oldEnd + grow);
    Unit* data = Units::own(units_);
    moveUnits(data + gapStart_ + gapLength_ + grow, data + gapStart_ + gapLength_, tail);
  } else {
    // Shared with a text handed out: a buffer of its own, into which each
    // side of the gap is copied once.
    Held larger = Units::sized(oldEnd + grow);
    Unit* to = Units::own(larger);
    const Unit* from = Units::data(units_);
    moveUnits(to, from, gapStart_);
    moveUnits(to + oldEnd + grow - tail, from + oldEnd - tail, tail);
    units_ = std::move(larger);
  }
  gapLength_ += grow;
}

template class GapBuffer<char>;
template class GapBuffer<QChar>;

}  // namespace voskelin::memo
