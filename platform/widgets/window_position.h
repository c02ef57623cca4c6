// SPDX-License-Identifier: MIT
// Window placement: forms open centred on the screen.
#pragma once

class QWidget;

namespace voskelin::platform {

// Moves a top-level window so that its frame is centred on the available area
// of its screen; a window larger than that area keeps its top-left corner on
// it.
void centerOnScreen(QWidget* Window);

}  // namespace voskelin::platform
