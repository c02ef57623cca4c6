// SPDX-License-Identifier: MIT
// The bitmaps that the window designs name (":/glyphs/...", ":/images/...").
#pragma once

namespace voskelin {

// Makes the bitmaps available; every window calls it before loading its design.
void initResources();

}  // namespace voskelin
