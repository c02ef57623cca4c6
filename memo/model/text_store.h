// SPDX-License-Identifier: MIT
// The text of a memo, kept so that an edit costs the edit, not the text.
//
// A gap buffer: the text lies in one buffer with a gap of free units at the
// place of the last edit. Typing at the same place fills the gap; an edit
// elsewhere first moves the gap there, which moves only the units in
// between. So a keystroke in a cloud of eighty million characters moves a
// few units, where a plain string moves all that follow.
//
// While every character is Latin-1 (a cloud's digits, most texts), the
// buffer holds one byte per character; the first character beyond widens it
// to UTF-16 for good. Offsets count UTF-16 units either way.
//
// Reads go through at(), mid() and the other accessors, which step over the
// gap; run() hands out a run of UTF-16 units in one piece, moving the gap out
// of it first (the nearer way), so it stays cheap near the last edit. The
// whole text as a QString shares the store's UTF-16 buffer, or is a copy of
// its bytes. Offsets and sizes are 64-bit: a cloud passes 2^31 characters.
//
// Or the text is made from a source (assignSource()): a cloud is then read
// from the text it is the cloud of, and the user's edits of it are kept
// apart (derived_text.h).
// Example: "abcd" with the gap at 2 is "ab", gap, "cd"; replace(2, 0, u"x")
// puts "x" into the gap and gives "abxcd".
#pragma once

#include <QString>
#include <QStringView>
#include <memory>
#include <string>

#include "changed_text.h"

namespace voskelin::memo {

class TextStore {
 public:
  TextStore() = default;
  explicit TextStore(const QString& Text) { assign(Text); }

  [[nodiscard]] qsizetype size() const {
    return derived_ ? derived_->size() : bufferSize() - gapLength_;
  }
  [[nodiscard]] bool isEmpty() const { return size() == 0; }
  // Whether the store holds one byte per character.
  [[nodiscard]] bool isLatin1() const { return narrow_ != nullptr && !derived_; }
  // Whether the text is made from a source; whether it is that source,
  // unedited.
  [[nodiscard]] bool isDerived() const { return derived_ != nullptr; }
  [[nodiscard]] bool isSource() const { return derived_ && derived_->isSource(); }
  // The unit at Offset, which is in the text.
  [[nodiscard]] QChar at(qsizetype Offset) const {
    if (derived_) return derived_->at(Offset);
    const qsizetype in = Offset < gapStart_ ? Offset : Offset + gapLength_;
    return narrow_ ? QChar(static_cast<uchar>((*narrow_)[static_cast<size_t>(in)]))
                   : wide_.constData()[in];
  }
  [[nodiscard]] QChar operator[](qsizetype Offset) const { return at(Offset); }

  // [From, From + Count) (clamped to the text): a copy.
  [[nodiscard]] QString mid(qsizetype From, qsizetype Count) const;
  // All of it: it shares the store's UTF-16 buffer, which the next edit then
  // copies if the string is still held; of Latin-1 bytes it is a copy.
  [[nodiscard]] QString toString() const;
  // All of it as a change carries it: Latin-1 bytes stay bytes, shared; a
  // text made from a source stays so, shared (read it before the source
  // changes; take() hands out one that keeps what it reads).
  [[nodiscard]] ChangedText whole() const;
  // All of it, for another thread to read while this one goes on: whole(),
  // where a text made from a source is a frozen copy.
  [[nodiscard]] ChangedText snapshot() const;
  // The UTF-16 units [From, From + Count) (clamped) in one piece, valid
  // until the next change or read of a run or of the whole. Latin-1 bytes
  // are widened into Scratch.
  [[nodiscard]] QStringView run(qsizetype From, qsizetype Count, QString& Scratch) const;

  // The first Character at or after From, the last at or before From; -1
  // where there is none.
  [[nodiscard]] qsizetype indexOf(QChar Character, qsizetype From) const;
  [[nodiscard]] qsizetype lastIndexOf(QChar Character, qsizetype From) const;
  [[nodiscard]] bool operator==(QStringView Text) const;

  // The whole text becomes Text, held as bytes where it is all Latin-1;
  // Latin-1 bytes that nobody else holds are taken over, not copied.
  void assign(ChangedText Text);
  // The whole text becomes the Latin-1 Bytes, taken over.
  void assignLatin1(std::string Bytes);
  // The whole text becomes the one Source makes, from now on.
  void assignSource(std::shared_ptr<const TextSource> Source);
  // The source changed while the text is that source: at From, Removed
  // units gave way to Inserted.
  void sourceChanged(qsizetype From, qsizetype Removed, qsizetype Inserted);
  // A text that is a source keeps what it reads now, as the same text; or
  // what AsItWas reads, the source as it was before its last change, which
  // the store was not told of.
  void freezeSource(std::shared_ptr<const TextSource> AsItWas = nullptr);
  // Hands the whole text out and leaves the store empty. A text that is a
  // source is handed out frozen: it keeps what it reads now.
  [[nodiscard]] ChangedText take();
  // Replaces [From, From + Count) with With; From and Count lie in the text.
  void replace(qsizetype From, qsizetype Count, QStringView With);

  // Where the gap lies, and how many units it holds: for tests.
  [[nodiscard]] qsizetype gapStart() const { return gapStart_; }
  [[nodiscard]] qsizetype gapLength() const { return gapLength_; }

 private:
  [[nodiscard]] qsizetype bufferSize() const {
    return narrow_ ? static_cast<qsizetype>(narrow_->size()) : wide_.size();
  }
  // Moves the gap to Offset of the text; moves the units in between.
  void moveGap(qsizetype Offset) const;
  // The gap moved to the end and dropped (the buffer keeps its capacity).
  void closeGap() const;
  // Makes the gap hold at least Units, with room to spare.
  void reserveGap(qsizetype Units);
  // Latin-1 bytes become UTF-16 units, for good.
  void widen();
  // The bytes, the store's own before it writes them.
  std::string& ownBytes() const;
  // The bytes as they lie, gap and all.
  [[nodiscard]] QLatin1StringView bytes() const;
  // The derived text, the store's own before it edits it.
  DerivedText& ownDerived();
  // Leaves the derived text for an empty buffer of its own.
  void leaveDerived();

  // The text's units, in wide_ or (while all are Latin-1) narrow_, and at
  // gapStart_, gapLength_ units of no meaning. Moving the gap changes where
  // the units lie, not the text: reads that move it are const.
  mutable QString wide_;
  mutable std::shared_ptr<std::string> narrow_ = std::make_shared<std::string>();
  mutable qsizetype gapStart_ = 0;
  mutable qsizetype gapLength_ = 0;
  // Where the text is made from a source, this holds it, and the buffer is
  // empty.
  std::shared_ptr<DerivedText> derived_;
};

}  // namespace voskelin::memo
