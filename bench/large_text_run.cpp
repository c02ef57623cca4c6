// SPDX-License-Identifier: MIT
// voskelin-large-text [MEGABYTES] [--form FORM] [--text KIND]: one whole run
// of the converter window on a large text (10 MB of UTF-8 unless told), on
// the offscreen platform, in a form of the cloud (run_form.h): paste it into
// the text memo (the key release converts it, auto-copy on), then Binary to
// Text. Prints the time of each step and checks that the text came back;
// exit status 0 when it did. scripts/bench runs it under /usr/bin/time for
// the peak memory.
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "ansi.h"
#include "form1.h"
#include "key_events.h"
#include "run_form.h"
#include "whole_run.h"

int main(int argc, char** argv) {
  voskelin::bench::preferOffscreen();
  QApplication application(argc, argv);
  const std::optional<voskelin::bench::RunForm> run = voskelin::bench::takeRunForm(argc, argv);
  if (!run) return 2;
  const long megabytes = voskelin::bench::megabytesArgument(
      argc, argv, "voskelin-large-text [MEGABYTES] [--form FORM] [--text KIND]");
  if (megabytes == 0) return 2;

  // Lines of ordinary sentences, as a pasted document has them.
  const QString pasted = voskelin::bench::sampleOf(
      run->text, voskelin::bench::unitsOfMegabytes(run->text, megabytes), 80);

  QTimer answer;
  voskelin::bench::answerMessageBoxes(answer);

  const auto settings = voskelin::bench::privateSettings();
  auto form = std::make_unique<voskelin::Tform1>();
  voskelin::bench::chooseForm(*form, run->form);
  form->mmCTC->setChecked(true);
  form->show();
  QApplication::processEvents();

  QElapsedTimer clock;
  clock.start();
  QGuiApplication::clipboard()->setText(pasted);
  form->memText->setFocus();
  form->memText->selectAll();
  voskelin::bench::pressAndRelease(form->memText, Qt::Key_V, {}, Qt::ControlModifier);
  QApplication::processEvents();
  const qint64 pasteMs = clock.restart();
  const qsizetype cloudChars = form->memBinary->model().size();

  form->btnKWM->click();
  QApplication::processEvents();
  const qint64 backMs = clock.restart();

  // The text memo holds the pasted text without its line breaks as its one
  // line, followed by a break; compared in place.
  const voskelin::memo::TextStore& back = form->memText->model().text();
  qsizetype at = 0;
  bool same = true;
  for (const QChar c : pasted) {
    if (c == QLatin1Char('\n')) continue;
    same = same && at < back.size() && back[at++] == c;
  }
  same = same && at + 1 == back.size() && back[at] == QLatin1Char('\n');
  std::printf(
      "%ld MB, %s: paste and convert %lld ms (cloud of %lld characters), "
      "Binary to Text %lld ms, text %s\n",
      megabytes, run->name.c_str(), static_cast<long long>(pasteMs),
      static_cast<long long>(cloudChars), static_cast<long long>(backMs),
      same ? "back unchanged" : "DIFFERENT");
  return same ? 0 : 1;
}
