// SPDX-License-Identifier: MIT
// A text's units in one buffer with a gap of free units at the place of the
// last edit, written once for both kinds of unit: Latin-1 bytes (char) and
// UTF-16 units (QChar).
//
// Typing at the same place fills the gap; an edit elsewhere first moves the
// gap there, which moves only the units in between. So a keystroke in a
// cloud of eighty million characters moves a few units, where a plain string
// moves all that follow. Reads step over the gap; moving the gap changes
// where the units lie, not the text, so the reads that move it are const.
//
// The buffer is shared with whoever holds the whole text handed out
// (units()): bytes through a shared_ptr, UTF-16 units as a QString. The next
// edit copies it if it is still held. Offsets and sizes are 64-bit.
// Example: "abcd" with the gap at 2 is "ab", gap, "cd"; replace(2, 0, u"x")
// puts "x" into the gap and gives "abxcd".
#pragma once

#include <QChar>
#include <QString>
#include <QStringView>
#include <algorithm>
#include <memory>
#include <string>

#include "latin1_units.h"

namespace voskelin::memo {

// How each kind of unit is held; the buffer asks nothing else of it.
template <typename Unit>
struct UnitBuffer;

// Latin-1 bytes, one a character.
template <>
struct UnitBuffer<char> {
  using Held = std::shared_ptr<std::string>;
  using View = QLatin1StringView;
  [[nodiscard]] static Held empty() { return std::make_shared<std::string>(); }
  [[nodiscard]] static qsizetype size(const Held& Units) {
    return static_cast<qsizetype>(Units->size());
  }
  [[nodiscard]] static qsizetype capacity(const Held& Units) {
    return static_cast<qsizetype>(Units->capacity());
  }
  [[nodiscard]] static bool isShared(const Held& Units) { return Units.use_count() > 1; }
  [[nodiscard]] static const char* data(const Held& Units) { return Units->data(); }
  // The units, the buffer's own before it writes them.
  [[nodiscard]] static char* own(Held& Units) {
    if (isShared(Units)) Units = std::make_shared<std::string>(*Units);
    return Units->data();
  }
  static void resize(Held& Units, qsizetype Size) {
    static_cast<void>(own(Units));
    Units->resize(static_cast<size_t>(Size));
  }
  [[nodiscard]] static Held sized(qsizetype Size) {
    return std::make_shared<std::string>(static_cast<size_t>(Size), '\0');
  }
  [[nodiscard]] static QChar toChar(char Unit) { return QChar(static_cast<uchar>(Unit)); }
  // Text, all Latin-1, as units at To.
  static void put(char* To, QStringView Text) {
    for (const QChar c : Text) *To++ = static_cast<char>(c.unicode());
  }
  static void widen(const char* From, qsizetype Count, QChar* Out) {
    widenLatin1(From, Count, Out);
  }
};

// UTF-16 units.
template <>
struct UnitBuffer<QChar> {
  using Held = QString;
  using View = QStringView;
  [[nodiscard]] static Held empty() { return {}; }
  [[nodiscard]] static qsizetype size(const Held& Units) { return Units.size(); }
  [[nodiscard]] static qsizetype capacity(const Held& Units) { return Units.capacity(); }
  [[nodiscard]] static bool isShared(const Held& Units) { return !Units.isDetached(); }
  [[nodiscard]] static const QChar* data(const Held& Units) { return Units.constData(); }
  [[nodiscard]] static QChar* own(Held& Units) { return Units.data(); }
  // The buffer grows where it lies (the C library's realloc maps a large one
  // anew without copying it), or uses the room a text was made with.
  static void resize(Held& Units, qsizetype Size) { Units.resize(Size); }
  [[nodiscard]] static Held sized(qsizetype Size) { return QString(Size, Qt::Uninitialized); }
  [[nodiscard]] static QChar toChar(QChar Unit) { return Unit; }
  static void put(QChar* To, QStringView Text);
  static void widen(const QChar* From, qsizetype Count, QChar* Out);
};

template <typename Unit>
class GapBuffer {
  using Units = UnitBuffer<Unit>;

 public:
  using Held = typename Units::Held;

  // The room a gap takes when it grows in a text of Size units. A text made
  // with that room beyond it (capacity) takes its first edits without being
  // moved.
  [[nodiscard]] static constexpr qsizetype spareFor(qsizetype Size) {
    return std::max(qsizetype{1024}, Size / 64);
  }

  GapBuffer() : units_(Units::empty()) {}
  // Takes Text over, the gap at its end.
  explicit GapBuffer(Held Text) : units_(std::move(Text)), gapStart_(Units::size(units_)) {}

  [[nodiscard]] qsizetype size() const { return Units::size(units_) - gapLength_; }
  // The unit at Offset, which is in the text.
  [[nodiscard]] QChar at(qsizetype Offset) const {
    return Units::toChar(Units::data(units_)[Offset < gapStart_ ? Offset : Offset + gapLength_]);
  }
  // Writes [From, From + Count), which lies in the text, at Out.
  void read(qsizetype From, qsizetype Count, QChar* Out) const;
  // The units [From, From + Count), which lie in the text, in one piece,
  // valid until the next change: the gap moves out of them first, to their
  // nearer end.
  [[nodiscard]] const Unit* run(qsizetype From, qsizetype Count) const;
  // The whole text without a gap, shared: the gap goes to the end and out
  // (the buffer keeps its capacity, so the next edit finds the room again,
  // or, while the text handed out is held, a buffer of its own).
  [[nodiscard]] const Held& units() const;

  // The first Character at or after From, the last at or before From; -1
  // where there is none. From lies in the text.
  [[nodiscard]] qsizetype indexOf(QChar Character, qsizetype From) const;
  [[nodiscard]] qsizetype lastIndexOf(QChar Character, qsizetype From) const;
  // Text, which is as long as the text, is the same text.
  [[nodiscard]] bool equals(QStringView Text) const;

  // Replaces [From, From + Count), which lies in the text, with With, whose
  // units all fit a Unit. With may lie in the buffer itself.
  void replace(qsizetype From, qsizetype Count, QStringView With);

  [[nodiscard]] qsizetype gapStart() const { return gapStart_; }
  [[nodiscard]] qsizetype gapLength() const { return gapLength_; }

 private:
  [[nodiscard]] typename Units::View all() const {
    return {Units::data(units_), Units::size(units_)};
  }
  void moveGap(qsizetype Offset) const;
  // Makes the gap hold at least Count units, with room to spare.
  void reserveGap(qsizetype Count);

  // The text's units, and at gapStart_, gapLength_ units of no meaning.
  mutable Held units_;
  mutable qsizetype gapStart_ = 0;
  mutable qsizetype gapLength_ = 0;
};

extern template class GapBuffer<char>;
extern template class GapBuffer<QChar>;

}  // namespace voskelin::memo
