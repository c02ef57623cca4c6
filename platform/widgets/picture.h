// SPDX-License-Identifier: MIT
// Pictures that stay sharp on dense screens. Beside a bitmap "name.ext" may
// lie "name@2x.ext", drawn at twice the size; where the screens are scaled
// beyond 100 % it is loaded instead, with a device pixel ratio of 2, so that
// it takes the same room and shows every one of its pixels.
#pragma once

#include <QImage>
#include <QString>

namespace voskelin::platform {

// The picture at Path, from its double-density variant where Density is
// above 1 and the variant exists. A null image where neither loads.
// Example: loadPicture(":/images/banner.bmp", 2) reads ":/images/banner@2x.bmp".
[[nodiscard]] QImage loadPicture(const QString& Path, qreal Density);
// The same for the densest screen the program shows on.
[[nodiscard]] QImage loadPicture(const QString& Path);

}  // namespace voskelin::platform
