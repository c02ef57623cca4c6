// SPDX-License-Identifier: MIT
#include "window_position.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace voskelin::platform {

void centerOnScreen(QWidget* Window) {
  QScreen* screen = Window->screen() ? Window->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  Window->adjustSize();
  const QRect available = screen->availableGeometry();
  QRect frame = Window->frameGeometry();
  frame.moveCenter(available.center());
  // A window larger than the screen keeps its title bar, its menus and its
  // Close button on it: its top-left corner never goes above or left of the
  // available area, as the desktop itself places such a window.
  frame.moveTopLeft(
      QPoint(qMax(frame.left(), available.left()), qMax(frame.top(), available.top())));
  Window->move(frame.topLeft());
}

}  // namespace voskelin::platform
