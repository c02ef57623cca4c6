// SPDX-License-Identifier: MIT
#include "picture.h"

#include <QFileInfo>
#include <QGuiApplication>

namespace voskelin::platform {

// Tries the "@2x" neighbour first where the density is above 1, then Path itself. The shorter form
// passes the application's density, or 1.0 while there is no application object.
QImage loadPicture(const QString& Path, qreal Density) {
  if (Density > 1) {
    const QFileInfo file(Path);
    QImage dense(file.path() + QLatin1Char('/') + file.completeBaseName() + QLatin1String("@2x.") +
                 file.suffix());
    if (!dense.isNull()) {
      dense.setDevicePixelRatio(2);
      return dense;
    }
  }
  return QImage(Path);
}

QImage loadPicture(const QString& Path) {
  return loadPicture(Path, qGuiApp ? qGuiApp->devicePixelRatio() : 1.0);
}

}  // namespace voskelin::platform
