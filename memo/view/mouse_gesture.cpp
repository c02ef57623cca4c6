// SPDX-License-Identifier: MIT
#include "mouse_gesture.h"

namespace voskelin::memo {

// Turns the left button's events into answers for the caller, through two flags that release() and
// doubleClicked() both clear. press() sets mayDrag_ inside the selection and selecting_ elsewhere;
// move() and release() read them. doubleClicked() starts the clock by which the next press() may
// be a third click.
MouseGesture::Press MouseGesture::press(QPoint Point, bool InSelection, bool Extend,
                                        int DragDistance, int DoubleClickInterval) {
  const bool third = sinceDoubleClick_.isValid() &&
                     sinceDoubleClick_.elapsed() < DoubleClickInterval &&
                     (Point - doubleClickPoint_).manhattanLength() < DragDistance;
  // Stopped on each press, so a fourth quick click does not count as a third again.
  sinceDoubleClick_.invalidate();
  if (third) return Press::TripleClick;
  if (InSelection && !Extend) {
    mayDrag_ = true;  // a drag of the selection, or a click in it
    pressPoint_ = Point;
    return Press::InSelection;
  }
  selecting_ = true;
  return Press::Select;
}

MouseGesture::Move MouseGesture::move(QPoint Point, int DragDistance) {
  if (mayDrag_) {
    if ((Point - pressPoint_).manhattanLength() < DragDistance) return Move::Nothing;
    // Cleared once the drag starts, so the release does not count as a click.
    mayDrag_ = false;
    return Move::StartDrag;
  }
  return selecting_ ? Move::ExtendSelection : Move::Nothing;
}

MouseGesture::Release MouseGesture::release() {
  const Release what = mayDrag_     ? Release::ClickInSelection
                       : selecting_ ? Release::SelectionMade
                                    : Release::Nothing;
  mayDrag_ = false;
  selecting_ = false;
  return what;
}

void MouseGesture::doubleClicked(QPoint Point) {
  mayDrag_ = false;
  selecting_ = false;
  doubleClickPoint_ = Point;
  sinceDoubleClick_.start();
}

}  // namespace voskelin::memo
