// SPDX-License-Identifier: MIT
// Opens a widget's context menu as a right click does, hands the menu to the
// test once it is up, and closes it afterwards.
#pragma once

#include <functional>

class QMenu;
class QWidget;

namespace voskelin::testing {

// Sends View a context-menu event at (10, 10) and calls Use with the menu
// it opens; Use may trigger one of its actions.
void withContextMenu(QWidget* View, const std::function<void(QMenu*)>& Use);

}  // namespace voskelin::testing
