// SPDX-License-Identifier: MIT
#include "bitmap_button.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

#include "picture.h"

namespace voskelin::platform {

namespace {

// Cuts a sheet of square images into a button icon, and paints that icon and the caption in one of
// four layouts over the style's own bevel. Setting a glyph puts the images in the QPushButton's
// icon, which the size hint and the painting read later. Both also read the layout and this
// spacing, so a change to how one adds up the content belongs in the other too.
constexpr int kSpacing = 4;  // between glyph and caption

// Index counts squares from the left: in a 32 x 16 sheet, Index 1 copies the columns 16 to 31. The
// colours are compared without their alpha, and a match becomes 0, which is fully transparent in
// ARGB32.
QPixmap transparentImage(const QImage& Sheet, int Index, QRgb Transparent) {
  const int side = Sheet.height();
  QImage image = Sheet.copy(Index * side, 0, side, side).convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < image.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      if ((row[x] & RGB_MASK) == (Transparent & RGB_MASK)) row[x] = 0;
    }
  }
  return QPixmap::fromImage(image);
}

}  // namespace

BitmapButton::BitmapButton(QWidget* Parent) : QPushButton(Parent) {
  // Enter presses a focused button, in any window, as Space does.
  setAutoDefault(true);
  // The kind is read at each click, so setKind() needs no connecting of its own.
  connect(this, &QPushButton::clicked, this, [this] {
    if (kind_ == Close) window()->close();
  });
}

void BitmapButton::setGlyph(const QString& Path) {
  glyph_ = Path;
  const QImage sheet = loadPicture(Path);
  // The height is checked before it divides below; a picture that does not load leaves the button
  // without an icon.
  if (sheet.isNull() || sheet.height() == 0) {
    setIcon(QIcon());
    return;
  }
  const int images = qMax(1, sheet.width() / sheet.height());
  // Taken from the whole sheet, so the same colour is cleared in both images.
  const QRgb transparent = sheet.pixel(0, sheet.height() - 1);
  QIcon icon;
  icon.addPixmap(transparentImage(sheet, 0, transparent), QIcon::Normal);
  if (images > 1) icon.addPixmap(transparentImage(sheet, 1, transparent), QIcon::Disabled);
  setIcon(icon);
  // In logical pixels: a sheet 32 pixels high with a device pixel ratio of 2 gives an icon of 16.
  const int side = qRound(sheet.height() / sheet.devicePixelRatio());
  setIconSize(QSize(side, side));
}

void BitmapButton::setGlyphLayout(GlyphLayout Layout) {
  layout_ = Layout;
  // The size hint depends on the layout, so the parent's layout has to ask for it again.
  updateGeometry();
  update();
}

void BitmapButton::setKind(Kind NewKind) {
  kind_ = NewKind;
  // Replaces the caption and icon set before; those set afterwards stay.
  if (kind_ == Close) {
    setText(tr("&Close"));
    setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton, nullptr, this));
  }
}

QSize BitmapButton::sizeHint() const {
  const QSize text = fontMetrics().size(Qt::TextShowMnemonic, this->text());
  const QSize glyph = icon().isNull() ? QSize() : iconSize();
  const bool vertical = layout_ == GlyphTop || layout_ == GlyphBottom;
  // A caption of 40 x 15 and a glyph of 16 x 16 need 60 x 16 side by side, or 40 x 35 stacked; the
  // style then adds its frame and margins.
  const QSize content =
      vertical
          ? QSize(qMax(text.width(), glyph.width()), text.height() + kSpacing + glyph.height())
          : QSize(text.width() + kSpacing + glyph.width(), qMax(text.height(), glyph.height()));
  QStyleOptionButton option;
  initStyleOption(&option);
  return style()->sizeFromContents(QStyle::CT_PushButton, &option, content, this);
}

void BitmapButton::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  // Only the bevel, as the whole control would draw the icon and caption in the style's own
  // places.
  painter.drawControl(QStyle::CE_PushButtonBevel, option);

  QRect contents = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
  // Glyph and caption are both placed from the centre of this rectangle, so they shift together
  // while pressed.
  if (isDown()) {
    contents.translate(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
                       style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this));
  }
  const QPixmap glyph =
      icon().pixmap(iconSize(), devicePixelRatio(), isEnabled() ? QIcon::Normal : QIcon::Disabled);
  const QSize glyphSize = glyph.isNull() ? QSize(0, 0) : iconSize();
  const int flags = Qt::TextShowMnemonic;
  const QSize textSize = fontMetrics().size(flags, text());
  const int gap = glyph.isNull() || text().isEmpty() ? 0 : kSpacing;

  QRect glyphRect(QPoint(), glyphSize);
  QRect textRect(QPoint(), textSize);
  const QPoint centre = contents.center();
  if (layout_ == GlyphLeft || layout_ == GlyphRight) {
    // The pair is centred as one block: with widths 16 and 40, the gap 4 and the centre at 100, it
    // starts at 70, and the caption at 90 or, with GlyphRight, the glyph at 114.
    const int width = glyphSize.width() + gap + textSize.width();
    const int left = centre.x() - width / 2;
    const bool glyphFirst = layout_ == GlyphLeft;
    glyphRect.moveTo(glyphFirst ? left : left + textSize.width() + gap,
                     centre.y() - glyphSize.height() / 2);
    textRect.moveTo(glyphFirst ? left + glyphSize.width() + gap : left,
                    centre.y() - textSize.height() / 2);
  } else {
    const int height = glyphSize.height() + gap + textSize.height();
    const int top = centre.y() - height / 2;
    const bool glyphFirst = layout_ == GlyphTop;
    glyphRect.moveTo(centre.x() - glyphSize.width() / 2,
                     glyphFirst ? top : top + textSize.height() + gap);
    textRect.moveTo(centre.x() - textSize.width() / 2,
                    glyphFirst ? top + glyphSize.height() + gap : top);
  }
  if (!glyph.isNull()) painter.drawPixmap(glyphRect, glyph);
  painter.drawItemText(textRect, Qt::AlignCenter | flags, palette(), isEnabled(), text(),
                       QPalette::ButtonText);

  if (hasFocus()) {
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    focus.rect = style()->subElementRect(QStyle::SE_PushButtonFocusRect, &option, this);
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
  }
}

}  // namespace voskelin::platform
