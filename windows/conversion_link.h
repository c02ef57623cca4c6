// SPDX-License-Identifier: MIT
// What converts to what, shown in the window: a band in one memo behind what
// the selection or the caret in the other stands for, the counts of the text
// and the cloud in a line of their own, and a red wave under the characters
// that Windows-1252 lacks (each becomes "?").
//
// The memo the user works in is the source: its selection, or else the
// character after its caret (the last one at the end), lights up the other
// memo's words or characters. A line break has no word, so it lights
// nothing. The link holds while the cloud memo holds the text's cloud (after
// Binary to Text too, where the cloud read back is the text's own); once the
// cloud was edited by hand, the band is off until the cloud is the text's
// again. Everything comes from the live
// conversion's counts per block, so a caret move costs no scan of the text.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

#include "lazy_memo.h"
#include "live_conversion.h"

class QLabel;

namespace voskelin {

// What the count line tells.
struct Counts {
  size_t characters = 0;
  size_t lost = 0;              // characters outside Windows-1252
  std::optional<size_t> words;  // of the cloud memo, where known
  std::optional<size_t> digits;
  // The word at the cloud memo's caret, where the caret is there.
  struct Word {
    size_t number = 0;  // from 1
    QString digits;
    unsigned value = 0;
    QString character;
  };
  std::optional<Word> word;
};

// The count line's lines, in the singular where a count is 1. Example:
// {"2 characters", "2 words", "14 digits"}.
[[nodiscard]] QStringList countLines(const Counts& Of);

class ConversionLink : public QObject {
  Q_OBJECT

 public:
  ConversionLink(memo::LazyMemo* Text, memo::LazyMemo* Cloud, const LiveConversion* Live,
                 QLabel* CountLine, QObject* Parent = nullptr);
  ~ConversionLink() override;

  // Shows the band, the counts and the marks as the memos are now.
  void update();

 private:
  // Follows a memo's model: each change of its text and each move of its caret.
  class Follower final : public memo::MemoModel::Listener {
   public:
    explicit Follower(ConversionLink& Link) : link_(Link) {}
    void textChanged(const memo::TextChange&) override { link_.update(); }
    void caretMoved(int, int) override { link_.update(); }

   private:
    ConversionLink& link_;
  };

  void showCounts(const Counts& Of);
  // Counts the cloud memo's words and digits, where it holds no text's cloud.
  void countCloud();
  [[nodiscard]] std::optional<Counts::Word> wordAtCloudCaret() const;

  QPointer<memo::LazyMemo> text_;
  QPointer<memo::LazyMemo> cloud_;
  const LiveConversion* live_;
  QPointer<QLabel> line_;
  Follower follower_{*this};
  QPointer<memo::LazyMemo> source_;
  // The cloud memo's words and digits, counted when it holds no text's cloud.
  std::optional<uint64_t> countedRevision_;
  size_t cloudWords_ = 0;
  size_t cloudDigits_ = 0;
  bool countPending_ = false;
};

}  // namespace voskelin
