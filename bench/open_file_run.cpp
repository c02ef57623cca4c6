// SPDX-License-Identifier: MIT
// voskelin-open-file [MEGABYTES] [--accessible] [--keep FOLDER]: one whole
// session with a large text file (10 MB unless told) in the converter
// window, on the offscreen platform, timing each step as the user meets it:
//   - the file, lines of ordinary sentences ended by CR LF, is dropped on the
//     text memo as a file manager drops it: read, counted and both memos
//     painted;
//   - Ctrl+End in the text memo, then in the cloud memo, each painted;
//   - Export Binary Data of the cloud (to FOLDER/large-cloud.txt);
//   - Binary to Text, which gives the text back on one line;
//   - letters typed at the end of that line, each with both memos painted.
// Checks the opened text and the text Binary to Text gave against the file
// (by a hash, so the run holds no copy of its own); exit status 0 when both
// are right. With --accessible, accessibility is on, as with a screen reader,
// and each event's text is encoded as the bridge sends it. With --keep, the
// file and the export stay in FOLDER (scripts/bench compares the export with
// the command-line filter's cloud of the file). scripts/bench runs it under
// /usr/bin/time for the peak memory.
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
#include <string>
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

// The file's bytes: the sample sentences, with CR LF in place of the 81st
// and 82nd byte of each 82, as a document saved on Windows has them.
char fileByte(std::string_view Sentences, uint64_t At, uint64_t Size) {
  const uint64_t inLine = At % 82;
  if (inLine == 80 && At + 1 < Size) return '\r';
  if (inLine == 81 && At >= 1) return '\n';
  return Sentences[At % Sentences.size()];
}

// Writes the file a chunk at a time; hashes the text the window should
// read from it (line breaks as '\n') and the one Binary to Text gives (no
// line breaks).
bool writeFile(const QString& Path, uint64_t Size, Hash& Text, Hash& Joined) {
  QFile file(Path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  const std::string_view sentences = voskelin::bench::kSentences;
  std::string chunk;
  for (uint64_t at = 0; at < Size;) {
    chunk.clear();
    for (; at < Size && chunk.size() < (1u << 20); ++at) {
      const char byte = fileByte(sentences, at, Size);
      chunk.push_back(byte);
      if (byte == '\r') continue;
      Text.add(static_cast<uchar>(byte));
      if (byte != '\n') Joined.add(static_cast<uchar>(byte));
    }
    if (file.write(chunk.data(), static_cast<qint64>(chunk.size())) !=
        static_cast<qint64>(chunk.size())) {
      return false;
    }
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
  const long megabytes = voskelin::bench::megabytesArgument(
      argc, argv, "voskelin-open-file [MEGABYTES] [--accessible] [--keep FOLDER]");
  if (megabytes == 0) return 2;
  bool accessible = false;
  QString folderPath;
  for (int i = 2; i < argc; ++i) {
    if (std::strcmp(argv[i], "--accessible") == 0) {
      accessible = true;
    } else if (std::strcmp(argv[i], "--keep") == 0 && i + 1 < argc) {
      folderPath = QString::fromLocal8Bit(argv[++i]);
    }
  }
  if (accessible) accessibilityOn();

  QTemporaryDir temporary;
  const QString folder = folderPath.isEmpty() ? temporary.path() : folderPath;
  const QString path = folder + QStringLiteral("/large.txt");
  const uint64_t size = static_cast<uint64_t>(megabytes) << 20;
  Hash text;
  Hash joined;
  if (!writeFile(path, size, text, joined)) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return 1;
  }

  QTimer answer;
  voskelin::bench::answerMessageBoxes(answer);
  auto form = std::make_unique<voskelin::Tform1>();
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
  const bool opened = hashOf(form->memText->model().text()) == text.value;
  const qsizetype cloud = form->memBinary->model().size();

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

  clock.start();
  form->btnKWM->click();
  paint(*form);
  const double backMs = msSince(clock);
  const bool back = hashOf(form->memText->model().text(), QLatin1Char('\n')) == joined.value;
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
      "%ld MB file%s: opened and painted in %.0f ms (cloud of %lld characters, peak %.0f MiB), "
      "text %s; "
      "Ctrl+End %.1f ms in the text, %.1f ms in the cloud; export %.0f ms (peak %.0f MiB); "
      "Binary to Text %.0f ms (peak %.0f MiB), text %s; typed letter %.2f ms (median of %zu)\n",
      megabytes, accessible ? " (accessibility on)" : "", openMs, static_cast<long long>(cloud),
      openPeak, opened ? "as in the file" : "DIFFERENT", textEndMs, cloudEndMs, exportMs,
      exportPeak, backMs, backPeak, back ? "back unchanged" : "DIFFERENT", keys[keys.size() / 2],
      keys.size());
  return opened && back ? 0 : 1;
}
