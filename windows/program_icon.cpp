// SPDX-License-Identifier: MIT
#include "program_icon.h"

namespace voskelin {

QIcon programIcon() {
  QIcon icon;
  for (const int size : {VOSKELIN_ICON_SIZES}) {  // from CMakeLists.txt
    icon.addFile(QStringLiteral(":/icons/voskelin-%1.png").arg(size), QSize(size, size));
  }
  return icon;
}

}  // namespace voskelin
