// SPDX-License-Identifier: MIT
// A memo's text made from a source (text_source.h), with the user's edits
// kept apart: a piece table whose original is the source, and whose added
// text holds what the user typed or pasted.
//
// While nobody has edited it, the text is the source, which may change with
// what it is made from (sourceChanged() tells of it). The first edit takes a
// frozen copy of the source, so that the pieces it keeps read what they read
// when the edit was made. Editing one word of a cloud of billions costs that
// word; reading goes through a cache of the source's last run.
// Example: over a source "1001000 1101001", replacing [0, 1) with "0" gives
// pieces {added "0"}, {source [1, 15)}: "0001000 1101001".
#pragma once

#include <QString>
#include <QStringView>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "text_source.h"

namespace voskelin::memo {

class DerivedText {
 public:
  explicit DerivedText(std::shared_ptr<const TextSource> Source);

  [[nodiscard]] qsizetype size() const { return size_; }
  // Whether the text is the live source, unedited.
  [[nodiscard]] bool isSource() const { return !frozen_; }
  [[nodiscard]] QChar at(qsizetype Offset) const {
    // The source, read ahead around the place: the layout and the painting
    // ask character by character there.
    if (!frozen_ && cacheHolds(Offset, 1)) {
      return QChar(static_cast<uchar>(cache_[static_cast<size_t>(Offset - cacheFrom_)]));
    }
    return atSlowly(Offset);
  }
  // Writes the units of [From, From + Count), which lie in the text, at Out.
  void read(qsizetype From, qsizetype Count, QChar* Out) const;

  // Hands the whole text out a run at a time, in order: what comes from a
  // source of Latin-1 to Bytes as its bytes (made at once where the text is
  // the source whole), the added text and a source of UTF-16 units to
  // Units; stops where one of them returns false. Whether it handed all of
  // it.
  bool forEachRun(const std::function<bool(std::string_view Latin1)>& Bytes,
                  const std::function<bool(QStringView Units)>& Units) const;

  // The user's edit of [From, From + Count) to With.
  void replace(qsizetype From, qsizetype Count, QStringView With);
  // The source changed while the text is the source: at From, Removed units
  // gave way to Inserted.
  void sourceChanged(qsizetype From, qsizetype Removed, qsizetype Inserted);
  // The same text, which keeps what it reads whatever the source does after:
  // a copy that shares nothing it changes as it reads, so another thread may
  // read it.
  [[nodiscard]] std::shared_ptr<DerivedText> frozen() const;

 private:
  struct Piece {
    bool fromSource;  // else from the added text
    qsizetype start;
    qsizetype length;
  };

  [[nodiscard]] QChar atSlowly(qsizetype Offset) const;
  // Whether the cache holds the source's [From, From + Count) as it is now.
  [[nodiscard]] bool cacheHolds(qsizetype From, qsizetype Count) const {
    return cacheFrom_ >= 0 && From >= cacheFrom_ &&
           From + Count <= cacheFrom_ + static_cast<qsizetype>(cache_.size()) &&
           cacheVersion_ == source_->version();
  }
  // The text is the source as it is now, in one piece.
  void followWholeSource();
  // The piece that holds Offset, and where that piece starts.
  [[nodiscard]] size_t pieceAt(qsizetype Offset, qsizetype* PieceStart) const;
  void freeze();
  void recount();
  // Reads the source's [From, From + Count) through the cache.
  void readSource(qsizetype From, qsizetype Count, QChar* Out) const;
  // The same, of a source of UTF-16 units.
  void readUnitsSource(qsizetype From, qsizetype Count, QChar* Out) const;

  std::shared_ptr<const TextSource> source_;
  bool frozen_ = false;
  std::vector<Piece> pieces_;
  std::vector<qsizetype> ends_;  // where each piece ends in the text
  qsizetype size_ = 0;
  QString added_;
  mutable std::string cache_;
  mutable QString unitCache_;  // in place of cache_, of a source of UTF-16 units
  mutable qsizetype cacheFrom_ = -1;
  mutable quint64 cacheVersion_ = 0;  // the source's version the cache read
  quint64 knownVersion_ = 0;          // the version of the last change told
};

}  // namespace voskelin::memo
