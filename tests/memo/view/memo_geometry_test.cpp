// SPDX-License-Identifier: MIT
// Where the text stands, hit-tested and painted without a widget.
#include "memo_geometry.h"

#include <gtest/gtest.h>

#include "qt_printers.h"

#include <QFontDatabase>
#include <QImage>
#include <QPainter>

namespace {

using voskelin::memo::MemoGeometry;
using voskelin::memo::MemoModel;
using voskelin::memo::Preedit;

// Checks a memo's geometry with no widget in play: the geometry is built over the model and the
// preedit, so those two are declared before it. SetUp writes the text before it sizes the view,
// and each test starts with ten numbered lines, four of them in view. The tests then scroll,
// compare character boxes with hit tests, and paint into an image whose pixels they read back.
class MemoGeometryTest : public ::testing::Test {
 protected:
  // Ten lines of "line N" in a view four lines high.
  void SetUp() override {
    QString text;
    for (int i = 0; i < 10; ++i) text += QStringLiteral("line %1\n").arg(i);
    model_.write(text);
    const qreal height = geometry_.lineHeight();
    geometry_.setViewSize(QSize(400, static_cast<int>(4 * height + 8)));
  }

  MemoModel model_;
  Preedit preedit_;
  MemoGeometry geometry_{model_, preedit_, QFontDatabase::systemFont(QFontDatabase::FixedFont)};
};

TEST_F(MemoGeometryTest, EveryShownCharacterIsFoundAtItsOwnBox) {
  ASSERT_EQ(geometry_.visibleLineCount(), 4);
  for (const int top : {0, 3}) {
    geometry_.scrollToIndex(top);
    for (int offset = 0; offset < model_.size(); ++offset) {
      const QRect box = geometry_.characterRect(offset);
      const int line = offset / 7;  // "line N\n"
      const bool shown = line >= top && line < top + 4;
      EXPECT_EQ(!box.isEmpty(), shown) << "offset " << offset << ", top " << top;
      if (shown && offset % 7 != 6) {  // a line break's box ends its line
        EXPECT_EQ(geometry_.offsetAt(box.center()), offset) << offset;
      }
    }
  }
}

TEST_F(MemoGeometryTest, ScrollsAsLittleAsShowsAnOffsetAndNoFurtherThanTheEnd) {
  geometry_.scrollToShow(7 * 6);  // the start of line 6
  EXPECT_EQ(geometry_.topIndex(), 3);
  geometry_.scrollToShow(7 * 4);
  EXPECT_EQ(geometry_.topIndex(), 3) << "already shown";
  geometry_.scrollToShow(7);
  EXPECT_EQ(geometry_.topIndex(), 1);
  // Eleven lines less the four in view leave 7 as the highest top index; the result tells whether
  // the view moved.
  EXPECT_TRUE(geometry_.scrollToIndex(100));
  EXPECT_EQ(geometry_.topIndex(), 7) << "the last four lines fill the view";
  EXPECT_FALSE(geometry_.scrollToIndex(100));
  EXPECT_FALSE(geometry_.scrollBy(2)) << "nor does the wheel go further";
  EXPECT_TRUE(geometry_.scrollBy(-2));
  EXPECT_EQ(geometry_.topIndex(), 5);
  EXPECT_EQ(geometry_.lineCount(), 11) << "and the empty line after the last break";
  EXPECT_EQ(geometry_.displayLineAround(7 * 2 + 3), std::make_pair(qsizetype{14}, qsizetype{21}));
  // An edit before the top keeps the view on the text it shows.
  model_.replace(0, 0, "new\n");
  // Reports the edit just made: at 0, nothing removed, four units added. The top line started at
  // 35 and now starts at 39.
  geometry_.textChanged(0, 0, 4);
  EXPECT_EQ(geometry_.topLine().start, 4 + 7 * 5);
  geometry_.textReplaced();
  EXPECT_EQ(geometry_.topIndex(), 0) << "a new text starts at the top";
}

TEST_F(MemoGeometryTest, PaintsTheSelectionOnlyWhereItIs) {
  QImage image(400, static_cast<int>(4 * geometry_.lineHeight() + 8), QImage::Format_RGB32);
  QPalette colours;
  colours.setColor(QPalette::Highlight, Qt::red);
  const auto paint = [&](int From, int To) {
    // Red left from an earlier call must not pass for a selection.
    image.fill(Qt::white);
    QPainter painter(&image);
    MemoGeometry::Marks marks;
    marks.selectionStart = From;
    marks.selectionEnd = To;
    geometry_.paint(painter, colours, marks);
  };
  const QRect selected = geometry_.characterRect(7 + 2);  // "n" of line 1
  const QRect plain = geometry_.characterRect(2);
  paint(9, 10);
  EXPECT_EQ(image.pixelColor(selected.left() + 1, selected.top() + 1), QColor(Qt::red));
  EXPECT_EQ(image.pixelColor(plain.left() + 1, plain.top() + 1), QColor(Qt::white));
  paint(0, 0);
  EXPECT_NE(image.pixelColor(selected.left() + 1, selected.top() + 1), QColor(Qt::red));
}

}  // namespace
