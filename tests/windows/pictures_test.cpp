// SPDX-License-Identifier: MIT
// The program's pictures at the screen's density: every window carries the
// program icon in all its sizes, and the glyphs, the banner and the About
// picture take the same room at any density, showing their double-density
// pixels where the screen is dense. CTest runs these once more at 200 %.
#include <gtest/gtest.h>

#include "qt_printers.h"

#include <QApplication>

#include "form1.h"
#include "picture.h"
#include "uabout.h"
#include "utitle.h"

namespace {

TEST(Pictures, EveryWindowCarriesTheProgramIconInEverySize) {
  voskelin::TfrmTitle title;
  voskelin::Tform1 form;
  voskelin::TAboutBox about;
  const QList<QSize> sizes = {{16, 16}, {24, 24},   {32, 32},  {48, 48},
                              {64, 64}, {128, 128}, {256, 256}};
  for (QWidget* window : std::initializer_list<QWidget*>{&title, &form, &about}) {
    EXPECT_EQ(window->windowIcon().availableSizes(), sizes) << window->objectName().toStdString();
  }
}

TEST(Pictures, TakeTheSameRoomAndShowEveryPixelAtTheScreensDensity) {
  const qreal density = QApplication::primaryScreen()->devicePixelRatio() > 1 ? 2 : 1;
  voskelin::TfrmTitle title;
  voskelin::Tform1 form;
  voskelin::TAboutBox about;
  struct Case {
    const char* name;
    QPixmap shown;
    QSize room;
  };
  const Case cases[] = {
      {"banner", title.Image1->pixmap(), {300, 75}},
      {"About picture", about.ProgramIcon->pixmap(), {65, 57}},
      {"down arrow", form.btnTTB->icon().pixmap(form.btnTTB->iconSize(), density), {16, 16}},
      {"up arrow", form.btnKWM->icon().pixmap(form.btnKWM->iconSize(), density), {16, 16}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.shown.deviceIndependentSize().toSize(), c.room) << c.name;
    EXPECT_EQ(c.shown.size(), c.room * density) << c.name;
    EXPECT_EQ(c.shown.devicePixelRatio(), density) << c.name;
  }
  EXPECT_EQ(form.btnTTB->iconSize(), QSize(16, 16));

  // Each double-density variant is drawn at exactly twice the size.
  for (const char* path : {":/glyphs/arrow_down.bmp", ":/glyphs/arrow_up.bmp",
                           ":/images/banner.bmp", ":/images/about.bmp"}) {
    const QImage plain = voskelin::platform::loadPicture(path, 1);
    const QImage dense = voskelin::platform::loadPicture(path, 2);
    EXPECT_EQ(dense.size(), plain.size() * 2) << path;
    EXPECT_EQ(dense.devicePixelRatio(), 2) << path;
  }
}

}  // namespace
