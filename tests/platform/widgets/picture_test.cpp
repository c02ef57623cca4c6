// SPDX-License-Identifier: MIT
// Bitmaps load from their double-density variants on dense screens.
#include "picture.h"

#include <gtest/gtest.h>

#include "qt_printers.h"

#include <QImage>
#include <QTemporaryDir>

namespace {

using voskelin::platform::loadPicture;

// Checks that a picture asked for by its plain name comes from the @2x file beside it on a dense
// screen, if there is one, and otherwise from the plain file. The squares are 4 and 8 pixels wide,
// so the size alone tells which file was read.
TEST(Picture, ComesFromItsDoubleDensityVariantWhereTheScreenIsDense) {
  QTemporaryDir dir;
  const auto make = [&](const QString& Name, int Side) {
    QImage image(Side, Side, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(dir.filePath(Name)));
  };
  make("both.bmp", 4);
  make("both@2x.bmp", 8);
  make("single.bmp", 4);
  struct Case {
    const char* name;
    QString file;
    qreal density;
    QSize pixels;
    qreal ratio;
  };
  // The variant keeps ratio 2 even at density 1.5, so 8 pixels still stand for 4 logical ones. An
  // absent file gives an empty image.
  const Case cases[] = {
      {"plain screen", "both.bmp", 1, {4, 4}, 1},
      {"dense screen", "both.bmp", 2, {8, 8}, 2},
      {"a screen at 150 %", "both.bmp", 1.5, {8, 8}, 2},
      {"no variant to take", "single.bmp", 2, {4, 4}, 1},
      {"no picture at all", "absent.bmp", 2, {0, 0}, 1},
  };
  for (const Case& c : cases) {
    const QImage image = loadPicture(dir.filePath(c.file), c.density);
    EXPECT_EQ(image.size(), c.pixels) << c.name;
    EXPECT_EQ(image.devicePixelRatio(), c.ratio) << c.name;
  }
}

}  // namespace
