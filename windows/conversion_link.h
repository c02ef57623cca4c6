// SPDX-License-Identifier: MIT
// What converts to what, shown in the window: a band in one memo behind what
// the selection or the caret in the other stands for, the counts of the text
// and the cloud in a line of their own, and a red wave under the characters
// that Windows-1252 lacks (each becomes "?"), where the cloud is in
// Windows-1252. All of it follows the live conversion's form: in UTF-8 a
// character lights the run of its bytes' words.
//
// The memo the user works in is the source: its selection, or else the
// character after its caret (the last one at the end), lights up the other
// memo's words or characters. A line break has no word, so it lights
// nothing. The link holds while the cloud memo holds the text's cloud (after
// Binary to Text too, where the cloud read back is the text's own); once the
// cloud was edited by hand, the band is off until the cloud is the text's
// again. Everything comes from the live
// conversion's counts per block, so a caret move costs no scan of the text;
// the counts of a cloud edited by hand follow its edits, and the word at its
// caret is read as Binary to Text reads it. Where Autocopy is on and the
// cloud is too long to hand over at every change, the line says so.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

#include "conversion_engine.h"
#include "lazy_memo.h"
#include "live_conversion.h"

class QAction;
class QLabel;

namespace voskelin {

// What the count line tells.
struct Counts {
  // The code page of the text's cloud.
  CloudCodePage codePage = CloudCodePage::Windows1252;
  size_t characters = 0;
  size_t lost = 0;  // characters the code page lacks
  // The cloud memo's words, as Binary to Text reads them, and their digits.
  size_t words = 0;
  size_t digits = 0;
  // The word at the cloud memo's caret, where the caret is there.
  struct Word {
    size_t number = 0;  // from 1
    QString digits;
    unsigned value = 0;
    QString character;  // what the word reads back as
    QString standsFor;  // the text's character, where the code page lacks it
    QString error;      // why the word does not read back, where it does not
    // In UTF-8, what a byte of a character of several is: "byte 1 of 2 of
    // 'Ω'", or, in a cloud of the user's, its place in any character.
    QString role;
  };
  std::optional<Word> word;
  // Autocopy is on, but the cloud is too long to offer at every change.
  bool autocopyPaused = false;
};

// The count line's lines, in the singular where a count is 1. Example:
// {"2 characters", "2 words", "14 digits"}.
[[nodiscard]] QStringList countLines(const Counts& Of);

// What the count line counts of a cloud: its spaces, its digits and its
// characters other than line breaks, which Binary to Text joins away. Its
// words are its spaces and one, as Binary to Text reads them (two spaces in
// a row hold an empty word), where it has any character at all.
struct CloudTally {
  size_t spaces = 0;
  size_t digits = 0;
  size_t characters = 0;

  [[nodiscard]] size_t words() const { return characters == 0 ? 0 : spaces + 1; }
  CloudTally& operator+=(const CloudTally& More);
  CloudTally& operator-=(const CloudTally& Less);
};
[[nodiscard]] CloudTally tallyOf(const memo::ChangedText& Cloud);

class ConversionLink : public QObject {
  Q_OBJECT

 public:
  // Autocopy: the menu item that turns Autocopy on and off, or none.
  ConversionLink(memo::LazyMemo* Text, memo::LazyMemo* Cloud, const LiveConversion* Conversion,
                 QLabel* CountLine, const QAction* Autocopy = nullptr, QObject* Parent = nullptr);
  ~ConversionLink() override;

  // Shows the band, the counts and the marks as the memos are now.
  void update();

 private:
  // Follows a memo's model: each change of its text and each move of its
  // caret. The cloud memo's changes also keep its tally.
  class Follower final : public memo::MemoModel::Listener {
   public:
    Follower(ConversionLink& Link, bool Cloud) : link_(Link), cloud_(Cloud) {}
    void textChanged(const memo::TextChange& Change) override {
      if (cloud_) {
        link_.cloudChanged(Change);
      } else {
        link_.update();
      }
    }
    void caretMoved(qsizetype, qsizetype) override { link_.update(); }

   private:
    ConversionLink& link_;
    bool cloud_;
  };

  void cloudChanged(const memo::TextChange& Change);
  // The red wave under the characters the form's code page lacks.
  void showMarks();
  // The tally of what the cloud memo holds, made afresh where it is not up
  // to date.
  const CloudTally& cloudTally();
  void showCounts(const Counts& Of);
  // The word at the cloud memo's caret: of the text's cloud, from the
  // counts; of a cloud of the user's, as Binary to Text reads it.
  [[nodiscard]] std::optional<Counts::Word> wordAtCloudCaret() const;
  [[nodiscard]] std::optional<Counts::Word> wordOfUsersCloud();
  // The spaces of the cloud memo before Offset, counted on from the last
  // offset asked for.
  size_t spacesBefore(qsizetype Offset);

  QPointer<memo::LazyMemo> text_;
  QPointer<memo::LazyMemo> cloud_;
  const LiveConversion* conversion_;
  QPointer<QLabel> line_;
  QPointer<const QAction> autocopy_;
  Follower textFollower_{*this, false};
  Follower cloudFollower_{*this, true};
  // The memo the user works in, whose caret or selection lights the other.
  QPointer<memo::LazyMemo> workedIn_;
  // The cloud memo's tally, and the cloud model's revision it is of.
  CloudTally tally_;
  std::optional<uint64_t> talliedRevision_;
  // The cloud memo's spaces before an offset, at a revision of the cloud.
  struct SpacesBefore {
    uint64_t revision = 0;
    qsizetype offset = 0;
    size_t spaces = 0;
  };
  SpacesBefore spacesBefore_;
  ConversionEngine engine_;
};

}  // namespace voskelin
