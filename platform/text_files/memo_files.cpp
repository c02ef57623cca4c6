// SPDX-License-Identifier: MIT
#include "memo_files.h"

#include <QIODevice>
#include <algorithm>

#include "ansi.h"
#include "ansi_codepage.h"
#include "cloud_stream.h"
#include "file_error.h"
#include "line_list.h"
#include "live_cloud.h"
#include "whole_file_write.h"

namespace voskelin::platform {

voskelin::Lines ansiLinesOf(const memo::LazyMemo& Memo) {
  const memo::ChangedText whole = Memo.model().text().whole();
  const auto& latin1 = whole.latin1Bytes();
  if (!latin1) return ansiLinesOf(whole.toString());
  // A text of Latin-1 bytes (a cloud) is read where it lies, not widened.
  voskelin::Lines lines;
  memo::forEachLine(QByteArrayView(*latin1), false, [&](QByteArrayView Line) {
    lines.push_back(latin1ToAnsi(std::string_view(Line.data(), static_cast<size_t>(Line.size()))));
  });
  return lines;
}

void loadFromFile(memo::LazyMemo& Memo, const QString& Path) {
  Memo.model().write(memo::textOf(readAnsiLines(Path)));
}

namespace {

constexpr qsizetype kRun = qsizetype{1} << 20;

}  // namespace

bool forEachRun(const memo::ChangedText& Text, const std::function<void(QStringView Run)>& Take,
                const Going& Go) {
  const qsizetype size = Text.size();
  QString scratch(std::min(size, kRun), Qt::Uninitialized);
  for (qsizetype at = 0; at < size; at += kRun) {
    const qsizetype count = std::min(kRun, size - at);
    Text.read(at, count, scratch.data());
    Take(QStringView(scratch.constData(), count));
    if (!Go(static_cast<double>(at + count) / static_cast<double>(size))) return false;
  }
  return true;
}

std::string ansiOfText(const memo::ChangedText& Text, const Going& Go) {
  std::string bytes;
  // At most a byte a unit, and room for a line break after them: a text of a
  // gigabyte is not moved as it grows.
  bytes.reserve(static_cast<size_t>(Text.size()) + 1);
  char16_t before = 0;
  const bool all = forEachRun(
      Text,
      [&](QStringView Run) {
        const TextUnits units(unitsOf(Run));
        LiveCloud::bytesOf(units, before, bytes);
        before = Run.back().unicode();
      },
      Go);
  if (!all) return {};
  return bytes;  // moved, with the room for the line break
}

std::string bytesOfCloud(const memo::ChangedText& Cloud, const Going& Go) {
  const auto& ansi = AnsiBytesOfUnits();
  CloudDecoder decoder;
  std::string bytes;
  std::string run;
  const bool all = forEachRun(
      Cloud,
      [&](QStringView Run) {
        run.resize(static_cast<size_t>(Run.size()));
        std::transform(Run.begin(), Run.end(), run.begin(),
                       [&](QChar Unit) { return static_cast<char>(ansi[Unit.unicode()]); });
        decoder.decode(run, bytes);
      },
      Go);
  if (!all) return {};
  decoder.finish(bytes);
  return bytes;
}

bool saveTextToFile(const memo::ChangedText& Text, const QString& Path, const Going& Go,
                    WriteWay Way) {
  const auto& ansi = AnsiBytesOfUnits();
  bool stopped = false;
  try {
    writeWholeFile(
        Path,
        [&](QIODevice& File) {
          std::string bytes;
          char16_t before = 0;
          bool failed = false;
          stopped = !forEachRun(
              Text,
              [&](QStringView Run) {
                bytes.clear();
                for (const QChar character : Run) {
                  const char16_t unit = character.unicode();
                  if (unit == u'\n') {
                    bytes += "\r\n";
                  } else if (!(QChar::isLowSurrogate(unit) && QChar::isHighSurrogate(before))) {
                    bytes += static_cast<char>(ansi[unit]);  // a surrogate pair is one '?'
                  }
                  before = unit;
                }
                failed = failed || File.write(bytes.data(), static_cast<qint64>(bytes.size())) < 0;
              },
              [&](double Done) { return !failed && Go(Done); });
          // A last line without a break ends as every line does.
          if (!stopped && !failed && before != 0 && before != u'\n') {
            failed = File.write("\r\n", 2) < 0;
          }
          return !failed && !stopped;
        },
        Way);
  } catch (const FileError&) {
    if (!stopped) throw;
  }
  return !stopped;
}

}  // namespace voskelin::platform
