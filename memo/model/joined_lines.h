// SPDX-License-Identifier: MIT
// A text with its line breaks joined away and one line break put at its end,
// as a source (text_source.h) that reads the text where it lies: the text
// that Binary to Text gives back from a text's own cloud. Of Latin-1 bytes
// (JoinedLines) or of UTF-16 units (JoinedUnits, a source beyond Latin-1).
// It shares the text, copies none of it, and never changes, so its frozen
// copy is itself and any thread may read it.
//
// An index of where each block of the text starts in the joined text finds
// a place in a few steps; the units between are stepped over line by line.
// Example: over "ab\ncd\n\ne" it reads "abcde\n".
#pragma once

#include <QChar>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "text_source.h"

namespace voskelin::memo {

// Unit is char (Latin-1 bytes) or QChar (UTF-16 units).
template <typename Unit>
class BasicJoinedLines final : public TextSource,
                               public std::enable_shared_from_this<BasicJoinedLines<Unit>> {
 public:
  // The text, shared: bytes through a shared_ptr, units as a QString.
  using Held =
      std::conditional_t<std::is_same_v<Unit, char>, std::shared_ptr<const std::string>, QString>;
  // Told of each run [From, To) of the text once it is indexed, in order;
  // false stops the making.
  using Going = std::function<bool(qsizetype From, qsizetype To)>;

  // The joined text of Text, indexed a run at a time; nothing where Go
  // stopped it.
  [[nodiscard]] static std::shared_ptr<const BasicJoinedLines> of(Held Text, const Going& Go);

  [[nodiscard]] qsizetype size() const override { return joined_ + 1; }
  [[nodiscard]] bool isLatin1() const override { return std::is_same_v<Unit, char>; }
  [[nodiscard]] quint64 version() const override { return 0; }
  // Of units, their low bytes: only a source of bytes is read so.
  void read(qsizetype From, qsizetype Count, char* Out) const override;
  void readUnits(qsizetype From, qsizetype Count, QChar* Out) const override;
  [[nodiscard]] std::shared_ptr<const TextSource> frozen() const override {
    return this->shared_from_this();
  }

  // How many characters are not line breaks.
  [[nodiscard]] qsizetype joined() const { return joined_; }

  // The text indexed a block at a time, and how long a run Go hears of is.
  static constexpr qsizetype kBlock = qsizetype{1} << 12;
  static constexpr qsizetype kRun = qsizetype{1} << 20;

  BasicJoinedLines(Held Text, std::vector<qsizetype> Starts, qsizetype Joined)
      : text_(std::move(Text)), starts_(std::move(Starts)), joined_(Joined) {}

 private:
  [[nodiscard]] const Unit* data() const;
  [[nodiscard]] qsizetype textSize() const;
  // Writes the joined text's [From, From + Count) at Out.
  void copy(qsizetype From, qsizetype Count, Unit* Out) const;

  Held text_;
  // Where the block of the text at i * kBlock starts in the joined text,
  // and, last, the joined text's length without its line break.
  std::vector<qsizetype> starts_;
  qsizetype joined_;
};

using JoinedLines = BasicJoinedLines<char>;
using JoinedUnits = BasicJoinedLines<QChar>;

extern template class BasicJoinedLines<char>;
extern template class BasicJoinedLines<QChar>;

}  // namespace voskelin::memo
