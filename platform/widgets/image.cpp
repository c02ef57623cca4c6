// SPDX-License-Identifier: MIT
#include "image.h"

#include <QPixmap>

#include "picture.h"

namespace voskelin::platform {

// Shows the picture loaded from a path as the label's pixmap, and remembers the path.
Image::Image(QWidget* Parent) : QLabel(Parent) {}

void Image::setPicture(const QString& Path) {
  picture_ = Path;
  setPixmap(QPixmap::fromImage(loadPicture(Path)));
}

}  // namespace voskelin::platform
