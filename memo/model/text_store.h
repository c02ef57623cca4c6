// SPDX-License-Identifier: MIT
// The text of a memo, kept so that an edit costs the edit, not the text.
//
// The text is one of three things, and only one at a time:
// - a gap buffer of Latin-1 bytes, one a character, while every character
//   is Latin-1 (a cloud's digits, most texts);
// - a gap buffer of UTF-16 units, from the first character beyond Latin-1
//   on, for good;
// - a text made from a source (assignSource()): a cloud is then read from the
//   text it is the cloud of, and the user's edits of it are kept apart
//   (derived_text.h).
// Offsets count UTF-16 units in each, in 64 bits: a cloud passes 2^31
// characters.
//
// Reads go through at(), mid() and the other accessors; run() hands out a run
// of UTF-16 units in one piece, which a gap buffer of UTF-16 units gives in
// place (gap_buffer.h). The whole text as a change carries it (whole())
// shares what the store holds.
// Example: TextStore("caf\u00e9") holds bytes; replace(4, 0, u"\u03a9") makes
// it UTF-16 units.
#pragma once

#include <QString>
#include <QStringView>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "changed_text.h"
#include "gap_buffer.h"

namespace voskelin::memo {

class TextStore {
 public:
  TextStore() = default;
  explicit TextStore(const QString& Text) { assign(Text); }

  [[nodiscard]] qsizetype size() const {
    return std::visit([](const auto& Text) { return sizeOf(Text); }, text_);
  }
  [[nodiscard]] bool isEmpty() const { return size() == 0; }
  // Whether the store holds one byte per character.
  [[nodiscard]] bool isLatin1() const { return std::holds_alternative<Bytes>(text_); }
  // Whether the text is a source, unedited.
  [[nodiscard]] bool isSource() const;
  // The unit at Offset, which is in the text.
  [[nodiscard]] QChar at(qsizetype Offset) const {
    if (const auto* bytes = std::get_if<Bytes>(&text_)) return bytes->at(Offset);
    if (const auto* units = std::get_if<Utf16>(&text_)) return units->at(Offset);
    return std::get<Derived>(text_)->at(Offset);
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
  [[nodiscard]] ChangedText frozen() const;
  // The UTF-16 units [From, From + Count) (clamped) in one piece, valid
  // until the next change or read of a run or of the whole. Latin-1 bytes
  // and a text made from a source are widened into Scratch. (The gap of a
  // gap buffer moves only where it lies inside the run: a run read before,
  // of other units, stays where it lies.)
  [[nodiscard]] QStringView run(qsizetype From, qsizetype Count, QString& Scratch) const;
  // The Latin-1 bytes [From, From + Count) (clamped) in one piece, where the
  // store holds bytes (isLatin1()), else nothing; valid as a run() is. The
  // gap moves only where it lies inside them.
  [[nodiscard]] std::string_view latin1Run(qsizetype From, qsizetype Count) const;

  // The first Character at or after From, the last at or before From; -1
  // where there is none.
  [[nodiscard]] qsizetype indexOf(QChar Character, qsizetype From) const;
  [[nodiscard]] qsizetype lastIndexOf(QChar Character, qsizetype From) const;
  [[nodiscard]] bool operator==(QStringView Text) const;

  // The whole text becomes Text, held as bytes where it is all Latin-1;
  // Latin-1 bytes are taken over, not copied: shared with whoever else holds
  // them until the store's next edit.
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

  // Where the gap of a gap buffer lies, and how many units it holds (0 and
  // 0 for a text made from a source): for tests.
  [[nodiscard]] qsizetype gapStart() const;
  [[nodiscard]] qsizetype gapLength() const;

 private:
  using Bytes = GapBuffer<char>;
  using Utf16 = GapBuffer<QChar>;
  // Shared with the changes that carry it until the store edits it.
  using Derived = std::shared_ptr<DerivedText>;

  template <typename Buffer>
  [[nodiscard]] static qsizetype sizeOf(const Buffer& Text) {
    return Text.size();
  }
  [[nodiscard]] static qsizetype sizeOf(const Derived& Text) { return Text->size(); }
  // The derived text, the store's own before it edits it.
  DerivedText& ownDerived();

  std::variant<Bytes, Utf16, Derived> text_;
};

}  // namespace voskelin::memo
