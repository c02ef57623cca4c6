// SPDX-License-Identifier: MIT
// voskelin-typing [--clipboard-reader] [--form FORM] [--text KIND]
// [CHARACTERS...]: what a typed letter costs in the converter window, timed
// without Google Benchmark, so that it builds and runs wherever the program
// does (under Wine too). For each size (10,000 and 10,000,000 characters
// unless told), a text of that size with its cloud shown, in a form of the
// cloud (run_form.h), gets kKeys letters of the text's kind typed in its
// middle, each timed from the key's press until both memos are painted. Prints the first key's
// time, the median and the slowest; exit status 0 when the cloud followed every key. With
// --clipboard-reader, a clipboard manager reads every new clipboard at once, as KDE's does by
// default and Windows' clipboard history does where turned on: Autocopy's offer of each change's
// cloud is then made whole.
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QMimeData>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "cloud_form.h"
#include "key_events.h"
#include "whole_run.h"
#include "window_with_text.h"

namespace {

constexpr int kKeys = 100;

// What the clipboard reader read, lest the reading be left out.
qsizetype readCharacters = 0;

// The letter typed in a text of Kind.
QString letterOf(voskelin::bench::TextKind Kind) {
  switch (Kind) {
    case voskelin::bench::TextKind::Greek:
      return QStringLiteral("\u03b1");
    case voskelin::bench::TextKind::Cjk:
      return QStringLiteral("\u5b57");
    case voskelin::bench::TextKind::Emoji:
      return QStringLiteral("\U0001F600");
    default:
      return QStringLiteral("a");
  }
}

bool timeTyping(long Chars, bool Reader, const voskelin::bench::RunForm& Run) {
  auto form = voskelin::bench::windowWithText(static_cast<size_t>(Chars), Run);
  const QString letter = letterOf(Run.text);
  // What each letter adds to the cloud: its words and a space.
  const auto grows = static_cast<qsizetype>(
      voskelin::cloudOfText(u"a" + letter.toStdU16String(), Run.form).size() -
      voskelin::cloudOfText(u"a", Run.form).size());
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
    voskelin::bench::pressAndRelease(form->memText, Qt::Key_A, letter);
    voskelin::bench::paintNow(form->memText);
    voskelin::bench::paintNow(form->memBinary);
    ms.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
  }
  QObject::disconnect(reading);
  const bool followed = form->memBinary->model().size() == cloudBefore + grows * kKeys;
  const double first = ms.front();
  std::sort(ms.begin(), ms.end());
  std::printf(
      "%ld characters%s%s: typed letter %.2f ms (median of %d keys; first %.2f, slowest %.2f)%s\n",
      Chars, Reader ? " with a clipboard reader" : "",
      Run.name == voskelin::bench::RunForm{}.name ? "" : (" (" + Run.name + ")").c_str(),
      ms[ms.size() / 2], kKeys, first, ms.back(), followed ? "" : " - the cloud did NOT follow");
  return followed;
}

}  // namespace

int main(int argc, char** argv) {
  voskelin::bench::preferOffscreen();
  QApplication application(argc, argv);
  const std::optional<voskelin::bench::RunForm> run = voskelin::bench::takeRunForm(argc, argv);
  if (!run) return 2;
  const auto settings = voskelin::bench::privateSettings();
  std::vector<long> sizes;
  bool reader = false;
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--clipboard-reader") {
      reader = true;
      continue;
    }
    const long chars = std::strtol(argv[i], nullptr, 10);
    if (chars <= 0) {
      std::fprintf(stderr,
                   "usage: voskelin-typing [--clipboard-reader] [--form FORM] [--text KIND] "
                   "[CHARACTERS...]\n");
      return 2;
    }
    sizes.push_back(chars);
  }
  if (sizes.empty()) sizes = {10000, 10000000};
  bool all = true;
  for (const long chars : sizes) all = timeTyping(chars, reader, *run) && all;
  if (reader) std::printf("the clipboard reader read %lld characters\n", readCharacters);
  std::fflush(stdout);
  return all ? 0 : 1;
}
