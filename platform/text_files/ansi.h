// SPDX-License-Identifier: MIT
// The bridge between Qt's Unicode strings and the engine's ANSI bytes, through
// the program's code page (Windows-1252 everywhere).
#pragma once

#include <QString>
#include <QStringView>
#include <string>
#include <string_view>

namespace voskelin::platform {

// Text's UTF-16 units as the engine reads them; the view lives as Text does.
[[nodiscard]] inline std::u16string_view unitsOf(QStringView Text) {
  return {reinterpret_cast<const char16_t*>(Text.utf16()), static_cast<size_t>(Text.size())};
}

[[nodiscard]] std::string toAnsi(QStringView Text);
// The same for text held as Latin-1 bytes: most bytes are their own ANSI
// byte; those of U+0080 to U+009F are not.
[[nodiscard]] std::string latin1ToAnsi(std::string_view Latin1);
[[nodiscard]] QString fromAnsi(std::string_view Ansi);

}  // namespace voskelin::platform
