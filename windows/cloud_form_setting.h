// SPDX-License-Identifier: MIT
// The cloud's form as the window remembers it between runs, in the user's
// settings where the platform keeps them (an INI file under ~/.config on
// Linux, under the user's application data on Windows): group "Cloud", keys
// "Digits" (shortest or eight) and "CodePage" (Windows-1252 or UTF-8). A
// value that is missing, damaged or of another program's making reads as
// the first form's, without a word.
#pragma once

#include "cloud_form.h"

namespace voskelin {

// The form kept last, or the first form.
[[nodiscard]] CloudForm readCloudForm();
// Keeps Form for the next run.
void writeCloudForm(CloudForm Form);

}  // namespace voskelin
