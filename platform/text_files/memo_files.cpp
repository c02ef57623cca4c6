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

// Moves a memo's text to and from bytes, either as a list of lines or in runs of bounded size. The
// line functions build the whole list in memory. The others go through forEachRun(), which copies
// the text piece by piece into one buffer and asks Go after each piece whether to continue. What
// must survive from one run to the next, such as the last unit or the decoder, lives outside the
// callback.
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

// Run points into a buffer that the next run overwrites, so Take must not keep it. With 2.5 * 2^20
// units, Take gets three runs and Go gets 0.4, 0.8 and 1.0. A false from Go counts even after the
// last run. An empty text calls neither and returns true.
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
        // A run holds at least one unit, so back() is valid.
        before = Run.back().unicode();
      },
      Go);
  // A stop gives an empty string, just as an empty text does; only Go's caller can tell them
  // apart.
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
        // The decoder outlives the runs and takes them in order, so run borders need not match
        // borders in the encoded text.
        decoder.decode(run, bytes);
      },
      Go);
  if (!all) return {};
  decoder.finish(bytes);
  return bytes;
}

namespace {

// The characters of a text as ANSI bytes into a file, each line break as
// CR LF, a run at a time.
class AnsiLineWriter {
 public:
  explicit AnsiLineWriter(QIODevice& File) : file_(File) {}

  // Runs of Latin-1 characters, and of UTF-16 units (a surrogate pair is one
  // '?', even where two runs part it).
  bool bytes(std::string_view Latin1) {
    if (Latin1.empty()) return !failed_;
    before_ = static_cast<uint8_t>(Latin1.back());
    any_ = true;
    if (isPlain(Latin1)) return put(Latin1);  // its bytes are the file's, as they are
    const auto& ansi = AnsiBytesOfUnits();
    scratch_.resize(Latin1.size() * 2);
    char* out = scratch_.data();
    for (const char character : Latin1) {
      const auto unit = static_cast<uint8_t>(character);
      if (unit == '\n') {
        *out++ = '\r';
        *out++ = '\n';
      } else {
        *out++ = static_cast<char>(ansi[unit]);
      }
    }
    return put(std::string_view(scratch_.data(), static_cast<size_t>(out - scratch_.data())));
  }
  bool units(QStringView Units) {
    if (Units.isEmpty()) return !failed_;
    any_ = true;
    const auto& ansi = AnsiBytesOfUnits();
    scratch_.resize(static_cast<size_t>(Units.size()) * 2);
    char* out = scratch_.data();
    for (const QChar character : Units) {
      const char16_t unit = character.unicode();
      if (unit == u'\n') {
        *out++ = '\r';
        *out++ = '\n';
      } else if (!(QChar::isLowSurrogate(unit) && QChar::isHighSurrogate(before_))) {
        *out++ = static_cast<char>(ansi[unit]);  // a surrogate pair is one '?'
      }
      before_ = unit;
    }
    return put(std::string_view(scratch_.data(), static_cast<size_t>(out - scratch_.data())));
  }
  // A last line without a break ends as every line does.
  bool finish() { return !any_ || before_ == u'\n' ? !failed_ : put("\r\n"); }

 private:
  // Whether Latin1 has no line break and no byte that ANSI writes otherwise.
  static bool isPlain(std::string_view Latin1) {
    unsigned char odd = 0;  // one pass, which the compiler makes in wide steps
    for (const char character : Latin1) {
      const auto byte = static_cast<unsigned char>(character);
      odd |= static_cast<unsigned char>((byte & 0x80) | (byte == '\n' ? 1 : 0));
    }
    return odd == 0;
  }
  bool put(std::string_view Bytes) {
    failed_ = failed_ || file_.write(Bytes.data(), static_cast<qint64>(Bytes.size())) < 0;
    return !failed_;
  }

  QIODevice& file_;
  std::string scratch_;
  char16_t before_ = 0;
  bool any_ = false;
  bool failed_ = false;
};

}  // namespace

bool saveTextToFile(const memo::ChangedText& Text, const QString& Path, const Going& Go,
                    WriteWay Way) {
  const qsizetype size = Text.size();
  bool stopped = false;
  try {
    writeWholeFile(
        Path,
        [&](QIODevice& File) {
          AnsiLineWriter writer(File);
          qsizetype done = 0;
          // How far it is after each run; false once the file failed or Go stopped it.
          const auto ran = [&](qsizetype Units, bool Wrote) {
            done += Units;
            stopped = Wrote && !Go(static_cast<double>(done) / static_cast<double>(size));
            return Wrote && !stopped;
          };
          const auto bytes = [&](std::string_view Latin1) {
            return ran(static_cast<qsizetype>(Latin1.size()), writer.bytes(Latin1));
          };
          const auto units = [&](QStringView Units) {
            return ran(Units.size(), writer.units(Units));
          };
          bool all = true;
          if (const auto& derived = Text.derivedText()) {
            all = derived->forEachRun(bytes, units);
          } else if (const auto& latin1 = Text.latin1Bytes()) {
            const std::string_view whole(*latin1);
            for (size_t at = 0; all && at < whole.size(); at += static_cast<size_t>(kRun)) {
              all = bytes(whole.substr(at, static_cast<size_t>(kRun)));
            }
          } else {
            const QString whole = Text.toString();  // shared, not copied
            for (qsizetype at = 0; all && at < whole.size(); at += kRun) {
              all = units(QStringView(whole).mid(at, kRun));
            }
          }
          return all && writer.finish();
        },
        Way);
  } catch (const FileError&) {
    if (!stopped) throw;
  }
  return !stopped;
}

}  // namespace voskelin::platform
