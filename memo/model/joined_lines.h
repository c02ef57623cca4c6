// SPDX-License-Identifier: MIT
// A text of Latin-1 bytes with its line breaks joined away and one line break
// put at its end, as a source (text_source.h) that reads the bytes where they
// lie: the text that Binary to Text gives back from a text's own cloud. It
// shares the bytes, copies none, and never changes, so its frozen copy is
// itself and any thread may read it.
//
// An index of where each block of the bytes starts in the joined text finds
// a place in a few steps; the bytes between are stepped over line by line.
// Example: over "ab\ncd\n\ne" it reads "abcde\n".
#pragma once

#include <QtGlobal>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "text_source.h"

namespace voskelin::memo {

class JoinedLines final : public TextSource, public std::enable_shared_from_this<JoinedLines> {
 public:
  using Bytes = std::shared_ptr<const std::string>;
  // Told of each run [From, To) of the bytes once it is indexed, in order;
  // false stops the making.
  using Going = std::function<bool(qsizetype From, qsizetype To)>;

  // The joined text of Bytes, indexed a run at a time; nothing where Go
  // stopped it.
  [[nodiscard]] static std::shared_ptr<const JoinedLines> of(Bytes Text, const Going& Go);

  [[nodiscard]] qsizetype size() const override { return joined_ + 1; }
  [[nodiscard]] quint64 version() const override { return 0; }
  void read(qsizetype From, qsizetype Count, char* Out) const override;
  [[nodiscard]] std::shared_ptr<const TextSource> frozen() const override {
    return shared_from_this();
  }

  // How many characters are not line breaks.
  [[nodiscard]] qsizetype joined() const { return joined_; }

  // The bytes indexed a block at a time, and how long a run Go hears of is.
  static constexpr qsizetype kBlock = qsizetype{1} << 12;
  static constexpr qsizetype kRun = qsizetype{1} << 20;

  JoinedLines(Bytes Text, std::vector<qsizetype> Starts, qsizetype Joined)
      : bytes_(std::move(Text)), starts_(std::move(Starts)), joined_(Joined) {}

 private:
  Bytes bytes_;
  // Where the block of bytes at i * kBlock starts in the joined text, and,
  // last, the joined text's length without its line break.
  std::vector<qsizetype> starts_;
  qsizetype joined_;
};

}  // namespace voskelin::memo
