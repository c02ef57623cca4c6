// SPDX-License-Identifier: MIT
#include "ansi.h"

#include <cstdint>

#include "ansi_codepage.h"

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace voskelin::platform {

namespace {

// A cloud's text of tens of megabytes is written once from end to end. With
// huge pages the kernel maps it in a few hundred page faults instead of tens
// of thousands; where it has none to give, nothing changes.
void preferHugePages([[maybe_unused]] void* Data, [[maybe_unused]] size_t Bytes) {
#ifdef __linux__
  constexpr uintptr_t kHugePage = uintptr_t{2} << 20;
  const auto address = reinterpret_cast<uintptr_t>(Data);
  const uintptr_t begin = (address + kHugePage - 1) & ~(kHugePage - 1);
  const uintptr_t end = (address + Bytes) & ~(kHugePage - 1);
  if (end > begin + 4 * kHugePage) {
    madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
  }
#endif
}

}  // namespace

std::string toAnsi(QStringView Text) {
  const std::u16string_view units(reinterpret_cast<const char16_t*>(Text.utf16()),
                                  static_cast<size_t>(Text.size()));
  std::string ansi;
  ansi.reserve(units.size());
  preferHugePages(ansi.data(), units.size());
  ansi.resize(units.size());
  ansi.resize(Utf16ToAnsi(units, ansi.data()));
  return ansi;
}

QString fromAnsi(std::string_view Ansi) {
  // Room for one more character: a memo adds a line break to the cloud it
  // receives without moving tens of megabytes.
  QString text;
  text.reserve(static_cast<qsizetype>(Ansi.size()) + 1);
  text.resize(static_cast<qsizetype>(Ansi.size()));
  preferHugePages(text.data(), Ansi.size() * sizeof(char16_t));
  AnsiToUtf16(Ansi, reinterpret_cast<char16_t*>(text.data()));
  return text;
}

}  // namespace voskelin::platform
