// SPDX-License-Identifier: MIT
// What the left button means in a memo, press by press: a click places the
// caret and a drag from there selects; a press in the selection may start a
// drag of it (or, released where it was, places the caret); a press soon
// after a double click, near where it was, is the third click of a triple
// click. The memo asks and acts; this part holds the state between events.
#pragma once

#include <QElapsedTimer>
#include <QPoint>

namespace voskelin::memo {

class MouseGesture {
 public:
  enum class Press { TripleClick, InSelection, Select };
  enum class Move { Nothing, StartDrag, ExtendSelection };
  enum class Release { Nothing, ClickInSelection, SelectionMade };

  // DragDistance and DoubleClickInterval (ms) are the desktop's, as now.
  Press press(QPoint Point, bool InSelection, bool Extend, int DragDistance,
              int DoubleClickInterval);
  Move move(QPoint Point, int DragDistance);
  Release release();
  void doubleClicked(QPoint Point);

 private:
  QPoint pressPoint_;
  bool mayDrag_ = false;
  bool selecting_ = false;
  QPoint doubleClickPoint_;
  QElapsedTimer sinceDoubleClick_;
};

}  // namespace voskelin::memo
