// SPDX-License-Identifier: MIT
#include "resources.h"

#include <QtCore/qglobal.h>

// Q_INIT_RESOURCE must be used outside any namespace.
static void initVoskelinResources() {
  Q_INIT_RESOURCE(voskelin);
}

namespace voskelin {

void initResources() {
  initVoskelinResources();
}

}  // namespace voskelin
