// SPDX-License-Identifier: MIT
// The converter window on the offscreen platform: what a user waits for after
// a key typed in the text memo, a caret move, a paste, a modifier's release,
// and after Binary to Text.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QTextBlock>
#include <memory>

#include "key_events.h"
#include "window_with_text.h"

namespace {

using voskelin::Tform1;
using voskelin::bench::paintNow;
using voskelin::bench::paragraphs;
using voskelin::bench::pressAndRelease;
using voskelin::bench::releaseKey;
using voskelin::bench::shownWindow;
using voskelin::bench::windowWithText;

// What a user waits for after a key in the middle of the text: press and
// release, until both memos are painted.
void keyInTheMiddle(benchmark::State& state, Qt::Key Key, const QString& Text = {}) {
  auto form = windowWithText(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    pressAndRelease(form->memText, Key, Text);
    paintNow(form->memText);
    paintNow(form->memBinary);
  }
}

void TypedLetter(benchmark::State& state) {
  keyInTheMiddle(state, Qt::Key_A, QStringLiteral("a"));
}

void Backspace(benchmark::State& state) {
  keyInTheMiddle(state, Qt::Key_Backspace);
}

// A caret move (Right) in the middle of the text: the band in the cloud
// memo, the count line and both memos painted.
void CaretMove(benchmark::State& state) {
  auto form = windowWithText(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    pressAndRelease(form->memText, Qt::Key_Right);
    paintNow(form->memText);
    paintNow(form->memBinary);
  }
}

// A paste of 1,000 characters in the middle of the text (Ctrl+V).
void PasteInTheMiddle(benchmark::State& state) {
  auto form = windowWithText(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    // Auto-copy offered the cloud at the last release: the text goes back.
    QGuiApplication::clipboard()->setText(paragraphs(1000));
    state.ResumeTiming();
    pressAndRelease(form->memText, Qt::Key_V, {}, Qt::ControlModifier);
    paintNow(form->memText);
    paintNow(form->memBinary);
  }
}

// The release of a modifier key: nothing changed, so nothing converts.
void ModifierRelease(benchmark::State& state) {
  auto form = windowWithText(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    releaseKey(form->memText);
    paintNow(form->memBinary);
  }
}

void BinaryToText(benchmark::State& state) {
  auto form = shownWindow();
  form->mmCTC->setChecked(false);  // no message box to wait for
  form->memText->model().write(paragraphs(state.range(0)));
  form->btnTTB->click();
  paintNow(form->memBinary);
  for (auto _ : state) {
    form->btnKWM->click();
    paintNow(form->memText);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// A paste into the text memo, and with Convert also the key release that
// follows it.
template <bool Convert>
void PasteCase(benchmark::State& state) {
  auto form = shownWindow();
  const QString text = paragraphs(state.range(0));
  for (auto _ : state) {
    form->memText->model().write(QString());
    form->memText->model().replace(0, 0, text);
    paintNow(form->memText);
    if constexpr (Convert) {
      releaseKey(form->memText);
      paintNow(form->memBinary);
    }
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void Paste(benchmark::State& state) {
  PasteCase<false>(state);
}
void PasteThenKeyRelease(benchmark::State& state) {
  PasteCase<true>(state);
}

BENCHMARK(TypedLetter)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Arg(10000000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(Backspace)->Arg(10000)->Arg(100000)->Arg(1000000)->Arg(10000000)->Unit(
    benchmark::kMillisecond);
BENCHMARK(CaretMove)->Arg(10000)->Arg(100000)->Arg(1000000)->Arg(10000000)->Unit(
    benchmark::kMillisecond);
BENCHMARK(PasteInTheMiddle)->Arg(10000)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond);
BENCHMARK(ModifierRelease)->Arg(10000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BinaryToText)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(Paste)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(PasteThenKeyRelease)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
