// SPDX-License-Identifier: MIT
#include "read_back.h"

#include <array>

#include "ansi.h"
#include "ansi_codepage.h"
#include "live_cloud.h"
#include "memo_units.h"
#include "utf8_error.h"

namespace voskelin {

namespace {

// Whether any of [From, To) is a byte of 0x80 to 0x9F; every byte is looked
// at, which the compiler does many at a time.
bool anyC1(const char* From, const char* To) {
  bool any = false;
  for (; From != To; ++From) any |= static_cast<uint8_t>(static_cast<uint8_t>(*From) - 0x80) < 0x20;
  return any;
}

// For each UTF-16 unit, whether Windows-1252 gives it back as itself: the
// unit of its byte is the unit.
const std::array<bool, 0x10000>& sameIn1252() {
  static const std::array<bool, 0x10000> same = [] {
    std::string bytes(256, '\0');
    for (int b = 0; b < 256; ++b) bytes[static_cast<size_t>(b)] = static_cast<char>(b);
    const QString back = platform::fromAnsi(bytes);
    const auto& ansi = AnsiBytesOfUnits();
    std::array<bool, 0x10000> made{};
    for (size_t unit = 0; unit < made.size(); ++unit) {
      made[unit] = back.size() == 256 && back[ansi[unit]].unicode() == unit;
    }
    return made;
  }();
  return same;
}

}  // namespace

std::shared_ptr<const memo::JoinedUnits> ownUnitsJoined(const memo::ChangedText& Text,
                                                        CloudCodePage CodePage,
                                                        const platform::Going& Go) {
  if (Text.latin1Bytes() || Text.derivedText()) return nullptr;
  const QString units = Text.toString();  // shared, not copied
  const auto size = static_cast<double>(units.size());
  const auto& same = sameIn1252();
  const bool utf8 = CodePage == CloudCodePage::Utf8;
  bool highBefore = false;  // the unit before was a high surrogate
  bool each = true;         // each unit so far reads back as itself
  auto joined = memo::JoinedUnits::of(units, [&](qsizetype From, qsizetype To) {
    for (qsizetype at = From; at < To && each; ++at) {
      const char16_t unit = units[at].unicode();
      if (utf8) {
        each = highBefore == QChar::isLowSurrogate(unit);  // else half of a pair alone
        highBefore = QChar::isHighSurrogate(unit);
      } else {
        each = unit == u'\n' || same[unit];
      }
    }
    return each && Go(static_cast<double>(To) / size);
  });
  if (!joined || highBefore || joined->joined() == 0) return nullptr;
  return joined;
}

std::shared_ptr<const memo::JoinedLines> ownTextJoined(const memo::ChangedText& Text,
                                                       CloudCodePage CodePage,
                                                       const platform::Going& Go) {
  const memo::ChangedText::Latin1Bytes& bytes = Text.latin1Bytes();
  if (!bytes) return nullptr;
  const auto size = static_cast<double>(bytes->size());
  auto joined = memo::JoinedLines::of(bytes, [&](qsizetype From, qsizetype To) {
    if (CodePage == CloudCodePage::Windows1252 && anyC1(bytes->data() + From, bytes->data() + To)) {
      return false;
    }
    return Go(static_cast<double>(To) / size);
  });
  if (!joined || joined->joined() == 0) return nullptr;
  return joined;
}

std::string bytesOfOwnText(const memo::ChangedText& Text, CloudCodePage CodePage,
                           const platform::Going& Go) {
  if (CodePage == CloudCodePage::Windows1252) return platform::ansiOfText(Text, Go);
  std::string bytes;
  bytes.reserve(static_cast<size_t>(Text.size()) + 1);
  // A high surrogate at a run's end waits for the run after it, its pair's
  // other half.
  QString carried;
  char16_t before = 0;
  const bool all = platform::forEachRun(
      Text,
      [&](QStringView Run) {
        QString units = carried;
        units.append(Run);
        carried.clear();
        if (units.size() > 0 && units.back().isHighSurrogate()) {
          carried = units.back();
          units.chop(1);
        }
        if (units.isEmpty()) return;
        const std::u16string_view view(reinterpret_cast<const char16_t*>(units.utf16()),
                                       static_cast<size_t>(units.size()));
        LiveCloud::bytesOf(view, before, bytes, CodePage);
        before = view.back();
      },
      Go);
  if (!all) return {};
  if (!carried.isEmpty()) {
    const char16_t last = carried.front().unicode();
    LiveCloud::bytesOf(std::u16string_view(&last, 1), before, bytes, CodePage);
  }
  return bytes;
}

void checkUtf8(const std::string& Bytes, const memo::TextStore& Cloud) {
  const std::optional<size_t> at = utf8BreakOf(Bytes);
  if (!at) return;
  // The word after the at-th space.
  constexpr qsizetype kLongestQuoted = 40;
  QString scratch;
  qsizetype start = 0;
  size_t spaces = 0;
  constexpr qsizetype kRun = qsizetype{1} << 16;
  for (qsizetype from = 0; from < Cloud.size() && spaces < *at; from += kRun) {
    const QStringView run = Cloud.run(from, std::min(kRun, Cloud.size() - from), scratch);
    for (qsizetype i = 0; i < run.size(); ++i) {
      if (run[i] == QLatin1Char(' ') && ++spaces == *at) {
        start = from + i + 1;
        break;
      }
    }
  }
  QString word;
  for (qsizetype i = start; i < Cloud.size() && Cloud[i] != QLatin1Char(' '); ++i) {
    if (Cloud[i] == QLatin1Char('\n')) continue;
    if (word.size() == kLongestQuoted) {
      word += QStringLiteral("...");
      break;
    }
    word += Cloud[i];
  }
  throw Utf8Error(word.toStdString(), *at + 1);
}

}  // namespace voskelin
