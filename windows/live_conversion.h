// SPDX-License-Identifier: MIT
// The cloud memo following the text memo: the whole conversion, and then
// edit by edit.
//
// It listens to the text memo's model. Each of the user's changes of the text
// (typing, paste, drop, a middle click, the context menu, undo and redo)
// replaces, in the cloud memo, just the words of the characters it changed,
// so a keystroke costs what it changes, not what the text holds, and screen
// readers hear of that change alone. That holds while the cloud memo shows
// the text's cloud, as it knows from the cloud model's revision; once anything
// else wrote it (the user, the start-up design), the next change of the text
// shows the whole cloud instead, as a step that Ctrl+Z in the cloud memo takes
// back where it replaced a cloud the user opened or typed. The program's own
// writes of the text (Binary to Text) convert nothing; where the cloud they
// came from is the new text's own, the memos stay linked.
#pragma once

#include <QObject>
#include <QPointer>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "cloud_source.h"
#include "lazy_memo.h"
#include "live_cloud.h"

namespace voskelin {

class LiveConversion : public QObject, private memo::MemoModel::Listener {
  Q_OBJECT

 public:
  LiveConversion(memo::LazyMemo* Text, memo::LazyMemo* Cloud, QObject* Parent = nullptr);
  ~LiveConversion() override;

  // Writes the text's whole cloud into the cloud memo (nothing for a text
  // without characters, else the cloud and a line break); from then on the
  // changes follow edit by edit.
  void showWhole();
  // The text memo's revision when the cloud memo last took a cloud made of
  // it, by this or by a change followed.
  [[nodiscard]] uint64_t convertedRevision() const { return converted_; }
  // Whether the cloud memo holds the text's cloud, as showWhole() writes it.
  [[nodiscard]] bool isShown() const;
  // Whether the cloud memo is being written with the text's cloud: its
  // changes until then are ours, and isShown() tells once it is done.
  [[nodiscard]] bool isWriting() const { return writing_; }
  // The next write of the text by the program is the text of the cloud the
  // cloud memo reads (Binary to Text of the text's own cloud), whose cloud is
  // the same: the memos stay linked.
  void expectCloudsText() { cloudsText_ = isShown() && cloud_->model().text().isSource(); }
  // Whether the text has no character, so that its cloud is empty.
  [[nodiscard]] bool isEmpty() const { return live_.words() == 0; }
  // The counts of the text's words and digits per block, always those of the
  // text memo's text as it is now.
  [[nodiscard]] const LiveCloud& counts() const { return live_; }

 Q_SIGNALS:
  // showWhole() put the text's cloud in the cloud memo.
  void shownWhole();

 private:
  void textChanged(const memo::TextChange& Change) override;
  void follow(const memo::TextChange& Change);
  // Whether the cloud memo holds Text's cloud (and a line break after it).
  [[nodiscard]] bool cloudMemoHoldsCloudOf(const TextUnits& Text) const;
  // Whether the cloud memo holds a cloud of the user's: one opened, pasted or
  // typed, not the text's cloud, nor the start-up design's line.
  [[nodiscard]] bool holdsUsersCloud() const;
  // The text memo's text before Change.
  [[nodiscard]] memo::ChangedText textBefore(const memo::TextChange& Change) const;
  // Counts the text's words afresh.
  void recount();
  // Puts the cloud's change in the cloud memo.
  void write(const LiveCloud::Edit& Edit, size_t CloudSizeBefore);
  // Makes the cloud memo read the text's cloud; over the user's cloud
  // (OverUsers), as a step the user can undo.
  void showSource(bool OverUsers);

  // A change that removed more units than this is counted afresh.
  static constexpr qsizetype kLongestFollowed = qsizetype{1} << 22;

  QPointer<memo::LazyMemo> text_;
  QPointer<memo::LazyMemo> cloud_;
  LiveCloud live_;
  std::shared_ptr<CloudSource> source_;
  // The cloud model's revision after our last write, while it holds the cloud.
  std::optional<uint64_t> shown_;
  // The cloud model's revision while it holds the start-up design's line.
  uint64_t design_ = 0;
  uint64_t converted_ = 0;
  bool writing_ = false;
  bool lost_ = false;        // an error cut a change of the counts short
  bool cloudsText_ = false;  // see expectCloudsText()
};

}  // namespace voskelin
