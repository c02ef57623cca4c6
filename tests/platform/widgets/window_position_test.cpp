// SPDX-License-Identifier: MIT
// Where windows open: centred on the available area of their screen, but a
// window larger than it keeps its top-left corner (title bar, menus, Close)
// on the screen.
#include "window_position.h"

#include <gtest/gtest.h>

#include "qt_printers.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {

TEST(CenterOnScreen, CentresAWindowThatFitsAndKeepsALargerOneTopLeftOnTheScreen) {
  const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
  const struct {
    const char* name;
    QSize size;
    bool fits;
  } cases[] = {
      {"a small window", available.size() / 2, true},
      {"wider and taller than the screen", available.size() * 3 / 2, false},
      {"taller only", QSize(available.width() / 2, available.height() * 2), false},
  };
  for (const auto& c : cases) {
    QWidget window;
    window.setFixedSize(c.size);
    voskelin::platform::centerOnScreen(&window);
    const QRect frame = window.frameGeometry();
    EXPECT_GE(frame.left(), available.left()) << c.name;
    EXPECT_GE(frame.top(), available.top()) << c.name;
    if (c.fits) {
      EXPECT_LE((frame.center() - available.center()).manhattanLength(), 2) << c.name;
    } else if (c.size.width() <= available.width()) {
      EXPECT_LE(std::abs(frame.center().x() - available.center().x()), 1) << c.name;
      EXPECT_EQ(frame.top(), available.top()) << c.name;
    } else {
      EXPECT_EQ(frame.topLeft(), available.topLeft()) << c.name;
    }
  }
}

}  // namespace
