// SPDX-License-Identifier: MIT
#include "bitmap_button.h"

#include <gtest/gtest.h>

#include "qt_printers.h"

#include <QIcon>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

using voskelin::platform::BitmapButton;

// A 4 x 2 sheet: two 2 x 2 images on olive, with one red pixel in the normal
// image and one grey pixel in the greyed one.
QString writeSheet(const QTemporaryDir& Dir) {
  QImage sheet(4, 2, QImage::Format_RGB32);
  sheet.fill(QColor(128, 128, 0));
  sheet.setPixel(1, 0, qRgb(255, 0, 0));
  // Column 3 of the sheet is column 1 of the second image, so both marks are found at (1, 0) after
  // the split.
  sheet.setPixel(3, 0, qRgb(128, 128, 128));
  const QString path = Dir.filePath("glyph.bmp");
  // The suffix selects BMP, which is lossless, so the colours can be compared exactly.
  sheet.save(path);
  return path;
}

TEST(BitmapButton, SplitsTheGlyphIntoNormalAndGreyedImagesOnATransparentGround) {
  QTemporaryDir dir;
  BitmapButton button;
  button.setGlyph(writeSheet(dir));
  // Half the sheet's width: the icon has the size of one image.
  EXPECT_EQ(button.iconSize(), QSize(2, 2));
  const QImage normal = button.icon().pixmap(QSize(2, 2), QIcon::Normal).toImage();
  const QImage greyed = button.icon().pixmap(QSize(2, 2), QIcon::Disabled).toImage();
  EXPECT_EQ(normal.pixel(1, 0), qRgb(255, 0, 0));
  EXPECT_EQ(greyed.pixel(1, 0), qRgb(128, 128, 128));
  // This pixel was olive in the sheet; alpha 0 shows that the ground was made transparent.
  EXPECT_EQ(qAlpha(normal.pixel(0, 1)), 0);
  EXPECT_EQ(qAlpha(greyed.pixel(0, 1)), 0);
}

TEST(BitmapButton, OfTheCloseKindClosesItsWindow) {
  QWidget window;
  // The window is the parent and deletes the button.
  auto* button = new BitmapButton(&window);
  button->setKind(BitmapButton::Close);
  EXPECT_EQ(button->text(), "&Close");
  EXPECT_FALSE(button->icon().isNull());
  window.show();
  // The window must have been up, or its being hidden at the end would prove nothing.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_FALSE(window.isVisible());
}

}  // namespace
