// SPDX-License-Identifier: MIT
// A key pressed and released on a widget, as the window system delivers it.
#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QString>
#include <QWidget>

namespace voskelin::bench {

inline void pressAndRelease(QWidget* Target, Qt::Key Key, const QString& Text = {},
                            Qt::KeyboardModifiers Modifiers = Qt::NoModifier) {
  QKeyEvent press(QEvent::KeyPress, Key, Modifiers, Text);
  QApplication::sendEvent(Target, &press);
  QKeyEvent release(QEvent::KeyRelease, Key, Modifiers, Text);
  QApplication::sendEvent(Target, &release);
}

}  // namespace voskelin::bench
