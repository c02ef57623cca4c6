// SPDX-License-Identifier: MIT
// The cloud memo following the text memo: the whole conversion, and then
// edit by edit.
//
// It follows the two memos' models. What the cloud memo holds is one value,
// kept with the cloud model's revision it was set at (holding()): the
// start-up design's line, the text's cloud (the memos are linked), a cloud
// of the user's (opened, pasted, typed, or any write not ours), or, where an
// error could not be mended, something of ours that is out of step. Its own
// writes name it as their author (kAuthor), so it and the cloud memo's other
// followers tell them from everyone else's.
//
// While linked, each of the user's changes of the text (typing, paste, drop,
// a middle click, the context menu, undo and redo, an opened file) replaces
// in the cloud memo just the words of the characters it changed, so a
// keystroke costs what it changes, not what the text holds, and screen
// readers hear of that change alone. Otherwise the change shows the whole
// cloud, as a step that Ctrl+Z in the cloud memo takes back where it
// replaced a cloud of the user's. The program's write of the text (Binary
// to Text's result, readBack()) converts nothing; where the cloud read back
// is the new text's own cloud, the memos stay linked.
//
// The cloud's form (cloud_form.h) is the counts' form: setForm() counts the
// text afresh in the new form and shows its cloud where the cloud memo held
// ours; a cloud of the user's, or the design's line, stays as it is.
//
// An error while following (a failed allocation, an injected fault) is
// caught in one place: the cloud memo is brought back in step at once, and
// the error goes on to the error report.
#pragma once

#include <QObject>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "cloud_source.h"
#include "live_cloud.h"
#include "memo_model.h"

namespace voskelin {

class LiveConversion : public QObject {
  Q_OBJECT

 public:
  // What the cloud memo holds.
  enum class Holding {
    DesignLine,  // the start-up design's line
    TextsCloud,  // the text's cloud, and a line break after it: linked
    UsersCloud,  // a cloud of the user's, or anything else not written here
    OutOfStep,   // a cloud of ours an error left, not the text's
  };

  // Text and Cloud must outlive it.
  LiveConversion(memo::MemoModel& Text, memo::MemoModel& Cloud, QObject* Parent = nullptr);
  ~LiveConversion() override;

  // The author of every write of the cloud memo made here, and of the
  // text's write by readBack().
  static constexpr memo::Author kAuthor{"the live conversion"};
  static constexpr memo::Author kReadBack{"the text read back from the cloud"};

  // Writes the text's whole cloud into the cloud memo (nothing for a text
  // without characters, else the cloud and a line break), as a step the
  // user can undo where it replaces a cloud of the user's; linked from then.
  void showWhole();
  // Binary to Text's result: Text (the text of the cloud memo's cloud) as
  // the text memo's only content, in one step that Ctrl+Z takes back. As
  // Latin-1 bytes, which the text memo takes over, or as UTF-16.
  void readBack(std::string Latin1);
  void readBack(const QString& Text);
  // Or as a text made from Text, which never changes: the text memo's edits
  // are kept apart from it.
  void readBack(std::shared_ptr<const memo::TextSource> Text);

  // The form of the text's cloud. setForm() shows the text's cloud in Form
  // where the cloud memo holds the text's cloud (or ours out of step), and
  // replaces nothing else: a cloud of the user's stays, to be replaced as
  // a step the user can undo by the next change of the text. Where showing
  // the cloud fails, it is out of step, and the error is thrown.
  [[nodiscard]] CloudForm form() const { return counts_.form(); }
  void setForm(CloudForm Form);

  [[nodiscard]] Holding holding() const;
  // Whether the cloud memo holds the text's cloud, as showWhole() writes it.
  [[nodiscard]] bool isLinked() const { return holding() == Holding::TextsCloud; }
  // Whether the cloud memo holds a cloud of the user's with any character:
  // what a change of the text replaces only as a step the user can undo.
  [[nodiscard]] bool holdsUsersCloud() const;
  // Whether the cloud memo reads the text's cloud from the text itself,
  // unedited: then reading the text is reading the cloud.
  [[nodiscard]] bool readsTextsCloud() const { return isLinked() && cloud_.text().isSource(); }
  // Whether the text has no character, so that its cloud is empty.
  [[nodiscard]] bool isEmpty() const { return counts_.words() == 0; }
  // The counts of the text's words and digits per block, always those of the
  // text memo's text as it is now.
  [[nodiscard]] const LiveCloud& counts() const { return counts_; }

  // For tests: runs before each write of the cloud memo made here (before
  // an edit's counts too, which a cloud memo that reads the cloud must hear
  // of at once); what it throws is taken as an error of that write.
  std::function<void()> beforeCloudWrite;

 Q_SIGNALS:
  // showWhole() put the text's cloud in the cloud memo.
  void shownWhole();
  // setForm() changed the form.
  void formChanged();

 private:
  // Hears one memo's changes.
  class Follower final : public memo::MemoModel::Listener {
   public:
    Follower(LiveConversion& Conversion, bool Cloud) : conversion_(Conversion), cloud_(Cloud) {}
    void textChanged(const memo::TextChange& Change) override {
      if (cloud_) {
        conversion_.cloudChanged(Change);
      } else {
        conversion_.textChanged(Change);
      }
    }

   private:
    LiveConversion& conversion_;
    bool cloud_;
  };

  void textChanged(const memo::TextChange& Change);
  void cloudChanged(const memo::TextChange& Change);
  void follow(const memo::TextChange& Change);
  // The user's change, word by word in the linked cloud memo.
  void followEdit(const memo::TextChange& Change);
  // The program's write of the text: converts nothing.
  void followWrite(const memo::TextChange& Change);
  // After an error while following Change: the counts made again, the
  // text's cloud shown; out of step where that fails too.
  void bringInStep(const memo::TextChange& Change) noexcept;
  // Where the cloud memo reads the cloud, it keeps the cloud of the text as
  // it was before Change, which its followers may still read.
  void keepCloudBefore(const memo::TextChange& Change);
  // Whether the cloud memo holds the cloud of the text as it is now.
  [[nodiscard]] bool cloudMemoHoldsTextsCloud() const;
  // The text memo's text before Change.
  [[nodiscard]] memo::ChangedText textBefore(const memo::TextChange& Change) const;
  // Counts the text's words afresh.
  void recount();
  // Puts the cloud's Edit in the cloud memo.
  void write(const LiveCloud::Edit& Edit, size_t CloudSizeBefore);
  // Makes the cloud memo read the text's cloud; over the user's cloud
  // (OverUsers), as a step the user can undo.
  void showSource(bool OverUsers);
  void faultPoint() const {
    if (beforeCloudWrite) beforeCloudWrite();
  }

  // A change that removed more units than this is counted afresh.
  static constexpr qsizetype kLongestFollowed = qsizetype{1} << 22;

  memo::MemoModel& text_;
  memo::MemoModel& cloud_;
  LiveCloud counts_;
  // The text's cloud, made from the text and counts_ as it is read.
  std::shared_ptr<CloudSource> cloudSource_;
  // What the cloud memo holds, and the cloud model's revision it was set at
  // (or that the last write made here left).
  struct State {
    Holding holding;
    uint64_t cloudRevision;
  };
  State state_;
  Follower textFollower_{*this, false};
  Follower cloudFollower_{*this, true};
};

}  // namespace voskelin
