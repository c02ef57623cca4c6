// SPDX-License-Identifier: MIT
// The cloud memo following the text memo edit by edit.
//
// Each of the user's changes of the text (typing, paste, drop, a middle
// click, the context menu, undo and redo) replaces, in the cloud memo, just
// the words of the characters it changed, so a keystroke costs what it
// changes, not what the text holds, and screen readers hear of that change
// alone. That holds while the cloud memo shows the text's cloud; once
// anything else wrote it (the user, Binary to Text, the start-up design),
// the next change of the text asks for the whole conversion instead, through
// the function the window gives, which then calls shown(). The program's own
// writes of the text (Binary to Text) convert nothing.
#pragma once

#include <QObject>
#include <functional>

#include "lazy_memo.h"
#include "live_cloud.h"

namespace voskelin {

class LiveConversion : public QObject {
  Q_OBJECT

 public:
  LiveConversion(platform::LazyMemo* Text, platform::LazyMemo* Cloud,
                 std::function<void()> ConvertWhole, QObject* Parent = nullptr);

  // Whether the cloud memo holds the text's cloud (and a line break after
  // it), or nothing for a text without characters.
  [[nodiscard]] bool isShown() const { return shown_; }
  // The window wrote the text's whole cloud into the cloud memo: from now on
  // the changes follow edit by edit. Call it straight after the write.
  void shown() { shown_ = true; }
  // Whether the text has no character, so that its cloud is empty.
  [[nodiscard]] bool isEmpty() const { return live_.words() == 0; }

 private:
  void textEdited(const platform::MemoModel::Change& Change);
  void follow(const platform::MemoModel::Change& Change);

  platform::LazyMemo* const text_;
  platform::LazyMemo* const cloud_;
  std::function<void()> convertWhole_;
  LiveCloud live_;
  bool shown_ = false;
  bool writing_ = false;  // the cloud memo's changes are ours
  bool lost_ = false;     // an error cut a change of the counts short
};

}  // namespace voskelin
