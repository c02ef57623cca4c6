// SPDX-License-Identifier: MIT
// A memo's text as the live conversion reads it: run by run, in place.
#pragma once

#include <optional>
#include <string_view>

#include "text_store.h"
#include "text_units.h"

namespace voskelin {

// Count units of Text (all unless told); Text must outlive the result and
// not change while it is read. A run of a text held as Latin-1 bytes is
// widened into a buffer the result keeps, or read as those bytes where they
// lie.
inline TextUnits unitsOf(const memo::TextStore& Text, std::optional<size_t> Count = {}) {
  return {Count.value_or(static_cast<size_t>(Text.size())),
          [&Text, scratch = QString()](size_t From, size_t Units) mutable {
            const QStringView run =
                Text.run(static_cast<qsizetype>(From), static_cast<qsizetype>(Units), scratch);
            return std::u16string_view(reinterpret_cast<const char16_t*>(run.utf16()),
                                       static_cast<size_t>(run.size()));
          },
          Text.isLatin1() ? TextUnits::Latin1Reader([&Text](size_t From, size_t Units) {
            return Text.latin1Run(static_cast<qsizetype>(From), static_cast<qsizetype>(Units));
          })
                          : TextUnits::Latin1Reader()};
}

}  // namespace voskelin
