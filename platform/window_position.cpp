// SPDX-License-Identifier: MIT
#include "window_position.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace voskelin::platform {

// Fits the window to its content before reading its frame, since the centred position depends on
// the final size; without a screen nothing changes.
void centerOnScreen(QWidget* Window) {
  QScreen* screen = Window->screen() ? Window->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  Window->adjustSize();
  QRect frame = Window->frameGeometry();
  frame.moveCenter(screen->availableGeometry().center());
  Window->move(frame.topLeft());
}

}  // namespace voskelin::platform
