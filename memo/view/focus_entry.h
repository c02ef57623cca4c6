// SPDX-License-Identifier: MIT
// When a control is entered: it receives the focus from another control of
// its window. Getting the focus back after another window, a popup or the
// menu bar had it is no entry.
#pragma once

#include <Qt>

namespace voskelin::memo {

class FocusEntry {
 public:
  // Whether this focus-in enters the control.
  bool focusIn(Qt::FocusReason Reason) {
    const bool returning = willReturn_ && isPassingAway(Reason);
    willReturn_ = false;
    return !returning;
  }
  void focusOut(Qt::FocusReason Reason) { willReturn_ = isPassingAway(Reason); }

 private:
  static bool isPassingAway(Qt::FocusReason Reason) {
    return Reason == Qt::ActiveWindowFocusReason || Reason == Qt::PopupFocusReason ||
           Reason == Qt::MenuBarFocusReason;
  }

  bool willReturn_ = false;
};

}  // namespace voskelin::memo
