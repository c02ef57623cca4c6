// SPDX-License-Identifier: MIT
// The program's icon, in the sizes that title bars, task switchers and menus
// pick from, for every window and message box.
#pragma once

#include <QIcon>

namespace voskelin {

[[nodiscard]] QIcon programIcon();

}  // namespace voskelin
