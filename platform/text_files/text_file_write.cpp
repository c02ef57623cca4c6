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
  writeWholeFile(
      Path,
      [&](QIODevice& File) {
        TextFileEncoder encoder(Format);
        QString scratch;
        qsizetype at = 0;
        do {
          qsizetype units = std::min(kRun, Text.size() - at);
          // A surrogate pair stays in one run.
          if (at + units < Text.size() && units > 1 && Text[at + units - 1].isHighSurrogate()) {
            --units;
          }
          const std::string bytes = encoder.encode(unitsOf(Text.run(at, units, scratch)));
          if (File.write(bytes.data(), static_cast<qint64>(bytes.size())) !=
              static_cast<qint64>(bytes.size())) {
            return false;
          }
          at += units;
        } while (at < Text.size());
        return true;
      },
      Way);
}

}  // namespace voskelin::platform
