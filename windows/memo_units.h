// SPDX-License-Identifier: MIT
// A memo's text as the live conversion reads it: run by run, in place.
#pragma once

#include <string_view>

#include "text_store.h"
#include "text_units.h"

namespace voskelin {

// Text must outlive the result and not change while it is read.
inline TextUnits unitsOf(const memo::TextStore& Text) {
  return {static_cast<size_t>(Text.size()), [&Text](size_t From, size_t Count) {
            const QStringView run = Text.view(static_cast<int>(From), static_cast<int>(Count));
            return std::u16string_view(reinterpret_cast<const char16_t*>(run.utf16()),
                                       static_cast<size_t>(run.size()));
          }};
}

}  // namespace voskelin
