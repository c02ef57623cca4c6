// SPDX-License-Identifier: MIT
// The bridge between Qt's Unicode strings and the engine's ANSI bytes, through
// the program's code page (Windows-1252 everywhere).
#pragma once

#include <QString>
#include <QStringView>
#include <string>
#include <string_view>

namespace voskelin::platform {

[[nodiscard]] std::string toAnsi(QStringView Text);
[[nodiscard]] QString fromAnsi(std::string_view Ansi);

}  // namespace voskelin::platform
