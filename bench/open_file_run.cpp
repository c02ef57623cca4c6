// SPDX-License-Identifier: MIT
// voskelin-open-file [MEGABYTES] [--shape SHAPE] [--form FORM] [--accessible]
//                    [--keep FOLDER]
// One whole session with a large text file (10 MB unless told) in the
// converter window, on the offscreen platform, timing each step as the user
// meets it:
//   - the file is dropped on the text memo as a file manager drops it: read,
//     counted and both memos painted;
//   - Save Text As to a new file (FOLDER/large-saved.txt), which must hold
//     the opened file's bytes;
//   - Ctrl+End in the text memo, then in the cloud memo, each painted;
//   - Export Binary Data of the cloud (to FOLDER/large-cloud.txt);
//   - Binary to Text, which gives the text back on one line;
//   - letters typed at the end of that line, each with both memos painted.
// SHAPE is the file's bytes, each stressing another part:
//   sentences  lines of ordinary sentences ended by CR LF (unless told)
//   zeros      all zero bytes
//   bytes      every byte value, 0 to 255, again and again (a CR LF among
//              them)
//   words      one line of words
//   cr         the sentences in lines ended by CR alone
//   short      lines of six characters ended by CR LF
//   utf16      the sentences with "é" and "€" among them, in UTF-16 LE with
//              its byte order mark
// FORM is the cloud's form, from the Convert menu (run_form.h). Checks that
// the saved file holds the opened one's bytes and that Binary to Text gave
// the text's characters back (by a hash, so the run holds no copy of its
// own); exit status 0 when both hold. With --accessible, accessibility is
// on, as with a screen reader, and each event's text is encoded as the
// bridge sends it. With --keep, the file, the saved text and the export stay
// in FOLDER (scripts/bench compares the export with the command-line
// filter's cloud of the file and times the filter on the same files).
// scripts/bench runs it under /usr/bin/time for the peak memory.
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>
#include <QApplication>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#ifdef _WIN32
#include <windows.h>
// After windows.h, which it needs.
#include <psapi.h>
#else
#include <sys/resource.h>
#endif

#include "form1.h"
#include "key_events.h"
#include "run_form.h"
#include "sample_text.h"
#include "whole_run.h"

namespace {

// FNV-1a over the characters given, one at a time.
struct Hash {
  uint64_t value = 1469598103934665603ULL;
  void add(char16_t Character) {
    value ^= Character;
    value *= 1099511628211ULL;
  }
};

enum class Shape { Sentences, Zeros, Bytes, Words, Cr, Short, Utf16 };

struct ShapeName {
  const char* name;
  Shape shape;
};
constexpr ShapeName kShapes[] = {
    {"sentences", Shape::Sentences}, {"zeros", Shape::Zeros}, {"bytes", Shape::Bytes},
    {"words", Shape::Words},         {"cr", Shape::Cr},       {"short", Shape::Short},
    {"utf16", Shape::Utf16}};

// The At-th byte of a file of Shape that is Size bytes long.
char fileByte(Shape Kind, uint64_t At, uint64_t Size) {
  const std::string_view sentences = voskelin::bench::kSentences;
  switch (Kind) {
    case Shape::Zeros:
      return '\0';
    case Shape::Bytes: {
      // 0 to 255, with 10 (LF) after 13 (CR): every line end a CR LF.
      const auto value = static_cast<int>(At % 256);
      return static_cast<char>(value == 10   ? 11
                               : value == 11 ? 12
                               : value == 12 ? 13
                               : value == 13 ? 10
                                             : value);
    }
    case Shape::Words:
      return sentences[At % sentences.size()];
    case Shape::Cr:
      return At % 81 == 80 ? '\r' : sentences[At % sentences.size()];
    case Shape::Short:
      // CR LF in place of the 7th and 8th byte of each 8.
      if (At % 8 == 6 && At + 1 < Size) return '\r';
      if (At % 8 == 7 && At >= 1) return '\n';
      return sentences[At % sentences.size()];
    case Shape::Utf16: {
      if (At < 2) return At == 0 ? '\xFF' : '\xFE';
      // Units of the sentences, every 37th "é" or "€", CR LF ending each 82.
      const uint64_t unit = (At - 2) / 2;
      char16_t character = static_cast<uchar>(sentences[unit % sentences.size()]);
      if (unit % 82 == 80)
        character = u'\r';
      else if (unit % 82 == 81)
        character = u'\n';
      else if (unit % 37 == 0)
        character = unit % 74 == 0 ? u'\u00E9' : u'\u20AC';
      return static_cast<char>((At - 2) % 2 == 0 ? character & 0xFF : character >> 8);
    }
    case Shape::Sentences:
      break;
  }
  // CR LF in place of the 81st and 82nd byte of each 82, as a document
  // saved on Windows has them.
  const uint64_t inLine = At % 82;
  if (inLine == 80 && At + 1 < Size) return '\r';
  if (inLine == 81 && At >= 1) return '\n';
  return sentences[At % sentences.size()];
}

// Writes the file a chunk at a time.
bool writeFile(const QString& Path, Shape Kind, uint64_t Size) {
  QFile file(Path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  std::string chunk;
  for (uint64_t at = 0; at < Size;) {
    chunk.clear();
    for (; at < Size && chunk.size() < (1u << 20); ++at) chunk.push_back(fileByte(Kind, at, Size));
    if (file.write(chunk.data(), static_cast<qint64>(chunk.size())) !=
        static_cast<qint64>(chunk.size())) {
      return false;
    }
  }
  return true;
}

// Whether the two files hold the same bytes.
bool sameBytes(const QString& One, const QString& Other) {
  QFile one(One);
  QFile other(Other);
  if (!one.open(QIODevice::ReadOnly) || !other.open(QIODevice::ReadOnly)) return false;
  if (one.size() != other.size()) return false;
  constexpr qint64 kChunk = qint64{1} << 20;
  while (!one.atEnd()) {
    if (one.read(kChunk) != other.read(kChunk)) return false;
  }
  return true;
}

// The memo's text hashed, a run at a time; Without is a unit left out.
uint64_t hashOf(const voskelin::memo::TextStore& Text, QChar Without = QChar(0xFFFF)) {
  Hash hash;
  QString scratch;
  for (qsizetype at = 0; at < Text.size(); at += qsizetype{1} << 20) {
    for (const QChar c : Text.run(at, qsizetype{1} << 20, scratch)) {
      if (c != Without) hash.add(c.unicode());
    }
  }
  return hash.value;
}

// Accessibility on, as a screen reader's bridge turns it on, with a handler
// that encodes each event's text as the bridge does to send it.
void accessibilityOn() {
  if (QPlatformAccessibility* bridge =
          QGuiApplicationPrivate::platformIntegration()->accessibility()) {
    bridge->setActive(true);
  }
  QAccessible::installUpdateHandler([](QAccessibleEvent* Event) {
    static qsizetype sent = 0;
    switch (Event->type()) {
      case QAccessible::TextInserted:
        sent += static_cast<QAccessibleTextInsertEvent*>(Event)->textInserted().toUtf8().size();
        break;
      case QAccessible::TextRemoved:
        sent += static_cast<QAccessibleTextRemoveEvent*>(Event)->textRemoved().toUtf8().size();
        break;
      case QAccessible::TextUpdated: {
        auto* update = static_cast<QAccessibleTextUpdateEvent*>(Event);
        sent += update->textRemoved().toUtf8().size() + update->textInserted().toUtf8().size();
        break;
      }
      default:
        break;
    }
  });
}

double msSince(const QElapsedTimer& Clock) {
  return static_cast<double>(Clock.nsecsElapsed()) / 1e6;
}

// The most memory the run has held so far, in MiB.
double peakMiB() {
#ifdef _WIN32
  PROCESS_MEMORY_COUNTERS counters{};
  if (!K32GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) return 0;
  return static_cast<double>(counters.PeakWorkingSetSize) / (1 << 20);
#else
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024;  // KiB on Linux
#endif
}

void paint(voskelin::Tform1& Form) {
  Form.memText->viewport()->repaint();
  Form.memBinary->viewport()->repaint();
}

}  // namespace

int main(int argc, char** argv) {
  voskelin::bench::preferOffscreen();
  QApplication application(argc, argv);
  const std::optional<voskelin::bench::RunForm> run = voskelin::bench::takeRunForm(argc, argv);
  if (!run) return 2;
  const long megabytes = voskelin::bench::megabytesArgument(
      argc, argv,
      "voskelin-open-file [MEGABYTES] [--shape SHAPE] [--form FORM] [--accessible] "
      "[--keep FOLDER]");
  if (megabytes == 0) return 2;
  bool accessible = false;
  QString folderPath;
  const ShapeName* shape = &kShapes[0];
  for (int i = 2; i < argc; ++i) {
    if (std::strcmp(argv[i], "--accessible") == 0) {
      accessible = true;
    } else if (std::strcmp(argv[i], "--keep") == 0 && i + 1 < argc) {
      folderPath = QString::fromLocal8Bit(argv[++i]);
    } else if (std::strcmp(argv[i], "--shape") == 0 && i + 1 < argc) {
      const std::string_view name = argv[++i];
      shape = std::find_if(std::begin(kShapes), std::end(kShapes),
                           [&](const ShapeName& Each) { return name == Each.name; });
      if (shape == std::end(kShapes)) {
        std::fprintf(stderr, "--shape takes sentences, zeros, bytes, words, cr, short or utf16\n");
        return 2;
      }
    }
  }
  if (accessible) accessibilityOn();

  QTemporaryDir temporary;
  const QString folder = folderPath.isEmpty() ? temporary.path() : folderPath;
  const QString path = folder + QStringLiteral("/large.txt");
  const uint64_t size = static_cast<uint64_t>(megabytes) << 20;
  if (!writeFile(path, shape->shape, size)) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return 1;
  }

  const auto settings = voskelin::bench::privateSettings();
  QTimer answer;
  voskelin::bench::answerMessageBoxes(answer);
  auto form = std::make_unique<voskelin::Tform1>();
  voskelin::bench::chooseForm(*form, run->form);
  form->mmCTC->setChecked(false);  // no clipboard of gigabytes
  form->show();
  QApplication::processEvents();

  QElapsedTimer clock;
  clock.start();
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(path)});
  QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(form->memText->viewport(), &enter);
  QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(form->memText->viewport(), &drop);
  paint(*form);
  const double openMs = msSince(clock);
  const double openPeak = peakMiB();
  const qsizetype cloud = form->memBinary->model().size();
  const uint64_t text = hashOf(form->memText->model().text(), QLatin1Char('\n'));

  const QString saved = folder + QStringLiteral("/large-saved.txt");
  clock.start();
  form->SaveTextAs(saved);
  const double saveMs = msSince(clock);
  const bool kept = sameBytes(path, saved);
  if (folderPath.isEmpty()) QFile::remove(saved);

  // The first letter typed into the text as opened, where the caret is, and
  // its undo.
  form->memText->setFocus();
  clock.start();
  voskelin::bench::pressAndRelease(form->memText, Qt::Key_A, QStringLiteral("a"));
  paint(*form);
  const double firstKeyMs = msSince(clock);
  clock.start();
  voskelin::bench::pressAndRelease(form->memText, Qt::Key_Z, {}, Qt::ControlModifier);
  paint(*form);
  const double firstUndoMs = msSince(clock);

  clock.start();
  voskelin::bench::pressAndRelease(form->memText, Qt::Key_End, {}, Qt::ControlModifier);
  paint(*form);
  const double textEndMs = msSince(clock);
  form->memBinary->setFocus();
  clock.start();
  voskelin::bench::pressAndRelease(form->memBinary, Qt::Key_End, {}, Qt::ControlModifier);
  paint(*form);
  const double cloudEndMs = msSince(clock);

  clock.start();
  form->ExportBinaryData(folder + QStringLiteral("/large-cloud.txt"));
  const double exportMs = msSince(clock);
  const double exportPeak = peakMiB();
  if (folderPath.isEmpty()) QFile::remove(folder + QStringLiteral("/large-cloud.txt"));

  clock.start();
  form->btnKWM->click();
  paint(*form);
  const double backMs = msSince(clock);
  const bool back = hashOf(form->memText->model().text(), QLatin1Char('\n')) == text;
  const double backPeak = peakMiB();

  form->memText->setFocus();
  voskelin::bench::pressAndRelease(form->memText, Qt::Key_End, {}, Qt::ControlModifier);
  std::vector<double> keys;
  for (int key = 0; key < 20; ++key) {
    clock.start();
    voskelin::bench::pressAndRelease(form->memText, Qt::Key_A, QStringLiteral("a"));
    paint(*form);
    keys.push_back(msSince(clock));
  }
  std::sort(keys.begin(), keys.end());

  std::printf(
      "%ld MB file (%s; %s%s): opened and painted in %.0f ms (cloud of %lld characters, peak %.0f "
      "MiB); saved in %.0f ms, %s; first letter typed %.1f ms, its undo %.1f ms; "
      "Ctrl+End %.1f ms in the text, %.1f ms in the cloud; export %.0f ms (peak %.0f MiB); "
      "Binary to Text %.0f ms (peak %.0f MiB), text %s; typed letter %.2f ms (median of %zu)\n",
      megabytes, shape->name, run->name.c_str(), accessible ? ", accessibility on" : "", openMs,
      static_cast<long long>(cloud), openPeak, saveMs,
      kept ? "bytes as in the file" : "bytes DIFFERENT", firstKeyMs, firstUndoMs, textEndMs,
      cloudEndMs, exportMs, exportPeak, backMs, backPeak, back ? "back unchanged" : "DIFFERENT",
      keys[keys.size() / 2], keys.size());
  return kept && back ? 0 : 1;
}
