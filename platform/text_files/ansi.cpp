// SPDX-License-Identifier: MIT
#include "ansi.h"

#include <algorithm>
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
  constexpr size_t kHugePage = size_t{2} << 20;
  // madvise() takes whole pages: from the first huge page boundary in Data.
  const size_t skip = (kHugePage - reinterpret_cast<uintptr_t>(Data) % kHugePage) % kHugePage;
  if (Bytes < skip + 4 * kHugePage) return;
  const size_t length = (Bytes - skip) / kHugePage * kHugePage;
  madvise(static_cast<char*>(Data) + skip, length, MADV_HUGEPAGE);
#endif
}

}  // namespace

std::string toAnsi(QStringView Text) {
  const std::u16string_view units = unitsOf(Text);
  std::string ansi;
  ansi.reserve(units.size());
  preferHugePages(ansi.data(), units.size());
  ansi.resize(units.size());
  ansi.resize(Utf16ToAnsi(units, ansi.data()));
  return ansi;
}

std::string latin1ToAnsi(std::string_view Latin1) {
  const auto& bytes = AnsiBytesOfUnits();
  std::string ansi(Latin1.size(), '\0');
  std::transform(Latin1.begin(), Latin1.end(), ansi.begin(), [&bytes](char Byte) {
    return static_cast<char>(bytes[static_cast<uchar>(Byte)]);
  });
  return ansi;
}

QString fromAnsi(std::string_view Ansi) {
  // Room for a line break and a sixty-fourth more: a memo adds a line break
  // to a text it receives (Binary to Text's), and a memo that keeps it in
  // UTF-16 opens the gap for its first edits there, without copying tens of
  // megabytes into a larger buffer.
  QString text;
  const auto size = static_cast<qsizetype>(Ansi.size());
  text.reserve(size + size / 64 + 1);
  text.resize(static_cast<qsizetype>(Ansi.size()));
  preferHugePages(text.data(), Ansi.size() * sizeof(char16_t));
  AnsiToUtf16(Ansi, reinterpret_cast<char16_t*>(text.data()));
  return text;
}

}  // namespace voskelin::platform
