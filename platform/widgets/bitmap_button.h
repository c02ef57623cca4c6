// SPDX-License-Identifier: MIT
// A push button with a bitmap glyph beside or above its caption.
//
// A glyph bitmap holds its images side by side, each as wide as the bitmap is
// high: the normal image, then the greyed one shown while the button is
// disabled. The colour of the bottom-left pixel is drawn transparent. A button
// of the Close kind has the standard close caption and icon, and a click
// closes its window.
#pragma once

#include <QPushButton>
#include <QString>

namespace voskelin::platform {

class BitmapButton : public QPushButton {
  Q_OBJECT
  Q_PROPERTY(QString glyph READ glyph WRITE setGlyph)
  Q_PROPERTY(GlyphLayout glyphLayout READ glyphLayout WRITE setGlyphLayout)
  Q_PROPERTY(Kind kind READ kind WRITE setKind)

 public:
  enum GlyphLayout { GlyphLeft, GlyphRight, GlyphTop, GlyphBottom };
  Q_ENUM(GlyphLayout)
  enum Kind { Custom, Close };
  Q_ENUM(Kind)

  explicit BitmapButton(QWidget* Parent = nullptr);

  [[nodiscard]] QString glyph() const { return glyph_; }
  void setGlyph(const QString& Path);
  [[nodiscard]] GlyphLayout glyphLayout() const { return layout_; }
  void setGlyphLayout(GlyphLayout Layout);
  [[nodiscard]] Kind kind() const { return kind_; }
  void setKind(Kind NewKind);

  [[nodiscard]] QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* Event) override;

 private:
  QString glyph_;
  GlyphLayout layout_ = GlyphLeft;
  Kind kind_ = Custom;
};

}  // namespace voskelin::platform
