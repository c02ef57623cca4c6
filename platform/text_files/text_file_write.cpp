// SPDX-License-Identifier: MIT
#include "text_file_write.h"

#include <QIODevice>
#include <algorithm>
#include <string>

#include "ansi.h"
#include "whole_file_write.h"

namespace voskelin::platform {

namespace {

constexpr qsizetype kRun = qsizetype{1} << 20;

}  // namespace

LineEnd platformLineEnd() {
#ifdef Q_OS_WIN
  return LineEnd::CrLf;  // what Windows' own editors write
#else
  return LineEnd::Lf;
#endif
}

void writeTextFile(const QString& Path, const memo::TextStore& Text, const TextFileFormat& Format,
                   WriteWay Way) {
  // A text of Latin-1 bytes is encoded from its bytes where they lie, not
  // widened first.
  const memo::ChangedText::Latin1Bytes latin1 =
      Text.isLatin1() ? Text.whole().latin1Bytes() : nullptr;
  writeWholeFile(
      Path,
      [&](QIODevice& File) {
        TextFileEncoder encoder(Format);
        std::string bytes(TextFileEncoder::largestBytes(static_cast<size_t>(kRun)), '\0');
        const auto put = [&](size_t Count) {
          return File.write(bytes.data(), static_cast<qint64>(Count)) == static_cast<qint64>(Count);
        };
        QString scratch;
        qsizetype at = 0;
        do {
          qsizetype units = std::min(kRun, Text.size() - at);
          if (latin1) {
            const std::string_view run(latin1->data() + at, static_cast<size_t>(units));
            if (!put(encoder.encodeLatin1(run, bytes.data()))) return false;
            at += units;
            continue;
          }
          // A surrogate pair stays in one run.
          if (at + units < Text.size() && units > 1 && Text[at + units - 1].isHighSurrogate()) {
            --units;
          }
          if (!put(encoder.encode(unitsOf(Text.run(at, units, scratch)), bytes.data()))) {
            return false;
          }
          at += units;
        } while (at < Text.size());
        return true;
      },
      Way);
}

}  // namespace voskelin::platform
