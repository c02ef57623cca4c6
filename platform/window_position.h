// SPDX-License-Identifier: MIT
// Window placement: forms open centred on the screen.
#pragma once

class QWidget;

namespace voskelin::platform {

// Moves a top-level window so that its frame is centred on its screen.
void centerOnScreen(QWidget* Window);

}  // namespace voskelin::platform
