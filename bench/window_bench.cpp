// SPDX-License-Identifier: MIT
// The converter window on the offscreen platform: what a user waits for after
// a key release in the text memo, and after Binary to Text.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTextBlock>
#include <memory>

#include "ansi.h"
#include "form1.h"
#include "sample_text.h"

namespace {

using voskelin::Tform1;

// Paragraphs of ordinary sentences, Chars characters in all.
QString paragraphs(size_t Chars) {
  std::string text = voskelin::bench::sampleText(Chars);
  for (size_t i = 600; i < text.size(); i += 601) text[i] = '\n';
  return voskelin::platform::fromAnsi(text);
}

std::unique_ptr<Tform1> shownWindow() {
  auto form = std::make_unique<Tform1>();
  form->mmCTC->setChecked(true);
  form->show();
  QApplication::processEvents();
  return form;
}

// Paints the memo now: its visible lines are laid out and drawn.
void paintNow(QWidget* Memo) {
  Memo->repaint();
  QApplication::processEvents();
}

void releaseKey(QWidget* Memo) {
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier);
  QApplication::sendEvent(Memo, &release);
}

void LiveKeyRelease(benchmark::State& state) {
  auto form = shownWindow();
  form->memText->setPlainText(paragraphs(state.range(0)));
  paintNow(form->memText);
  for (auto _ : state) {
    releaseKey(form->memText);
    paintNow(form->memBinary);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BinaryToText(benchmark::State& state) {
  auto form = shownWindow();
  form->mmCTC->setChecked(false);  // no message box to wait for
  form->memText->setPlainText(paragraphs(state.range(0)));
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
    form->memText->clearLines();
    form->memText->replaceText(0, 0, text);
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

BENCHMARK(LiveKeyRelease)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BinaryToText)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(Paste)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(PasteThenKeyRelease)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
