// SPDX-License-Identifier: MIT
#include "ansi.h"

#include "ansi_codepage.h"

namespace voskelin::platform {

std::string toAnsi(QStringView Text) {
  return Utf16ToAnsi(std::u16string_view(reinterpret_cast<const char16_t*>(Text.utf16()),
                                         static_cast<size_t>(Text.size())));
}

QString fromAnsi(std::string_view Ansi) {
  QString text(static_cast<qsizetype>(Ansi.size()), Qt::Uninitialized);
  AnsiToUtf16(Ansi, reinterpret_cast<char16_t*>(text.data()));
  return text;
}

}  // namespace voskelin::platform
