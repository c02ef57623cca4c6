// SPDX-License-Identifier: MIT
// voskelin-typing [--clipboard-reader] [CHARACTERS...]: what a typed letter
// costs in the converter window, timed without Google Benchmark, so that it
// builds and runs wherever the program does (under Wine too). For each size
// (10,000 and 10,000,000 characters unless told), a text of that size with
// its cloud shown gets kKeys letters typed in its middle, each timed from the
// key's press until both memos are painted. Prints the first key's time, the
// median and the slowest; exit status 0 when the cloud followed every key.
// With --clipboard-reader, a clipboard manager reads every new clipboard at
// once, as KDE's does by default and Windows' clipboard history does where
// turned on: Autocopy's offer of each change's cloud is then made whole.
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QMimeData>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "key_events.h"
#include "whole_run.h"
#include "window_with_text.h"

namespace {

constexpr int kKeys = 100;

// What the clipboard reader read, lest the reading be left out.
qsizetype readCharacters = 0;

bool timeTyping(long Chars, bool Reader) {
  auto form = voskelin::bench::windowWithText(static_cast<size_t>(Chars));
  QClipboard* clipboard = QGuiApplication::clipboard();
  QMetaObject::Connection reading;
  if (Reader) {
    reading = QObject::connect(clipboard, &QClipboard::dataChanged, [clipboard] {
      if (const QMimeData* data = clipboard->mimeData()) readCharacters += data->text().size();
    });
  }
  const qsizetype cloudBefore = form->memBinary->model().size();
  std::vector<double> ms;
  QElapsedTimer clock;
  for (int key = 0; key < kKeys; ++key) {
    clock.start();
    voskelin::bench::pressAndRelease(form->memText, Qt::Key_A, QStringLiteral("a"));
    voskelin::bench::paintNow(form->memText);
    voskelin::bench::paintNow(form->memBinary);
    ms.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
  }
  QObject::disconnect(reading);
  // Each "a" adds its word, 1100001, and a space.
  const bool followed = form->memBinary->model().size() == cloudBefore + 8 * kKeys;
  const double first = ms.front();
  std::sort(ms.begin(), ms.end());
  std::printf(
      "%ld characters%s: typed letter %.2f ms (median of %d keys; first %.2f, slowest %.2f)%s\n",
      Chars, Reader ? " with a clipboard reader" : "", ms[ms.size() / 2], kKeys, first, ms.back(),
      followed ? "" : " - the cloud did NOT follow");
  return followed;
}

}  // namespace

int main(int argc, char** argv) {
  voskelin::bench::preferOffscreen();
  QApplication application(argc, argv);
  std::vector<long> sizes;
  bool reader = false;
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--clipboard-reader") {
      reader = true;
      continue;
    }
    const long chars = std::strtol(argv[i], nullptr, 10);
    if (chars <= 0) {
      std::fprintf(stderr, "usage: voskelin-typing [--clipboard-reader] [CHARACTERS...]\n");
      return 2;
    }
    sizes.push_back(chars);
  }
  if (sizes.empty()) sizes = {10000, 10000000};
  bool all = true;
  for (const long chars : sizes) all = timeTyping(chars, reader) && all;
  if (reader) std::printf("the clipboard reader read %lld characters\n", readCharacters);
  std::fflush(stdout);
  return all ? 0 : 1;
}
