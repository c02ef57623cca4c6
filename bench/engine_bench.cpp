// SPDX-License-Identifier: MIT
// The staged conversions that the window's commands run, over texts of
// ordinary sentences.
#include <benchmark/benchmark.h>

#include "conversion_engine.h"
#include "sample_text.h"

namespace {

using voskelin::ConversionEngine;

// The sample text and the engine are made before the loop, so only the conversion is timed;
// DoNotOptimize keeps its unused result from being dropped.
void TextToCloud(benchmark::State& state) {
  const voskelin::Lines lines{voskelin::bench::sampleText(state.range(0))};
  ConversionEngine engine;
  for (auto _ : state) benchmark::DoNotOptimize(engine.TextToCloud(lines));
  state.SetBytesProcessed(state.iterations() * state.range(0));
}

void CloudToText(benchmark::State& state) {
  ConversionEngine engine;
  const voskelin::Lines cloud{engine.TextToCloud({voskelin::bench::sampleText(state.range(0))})};
  for (auto _ : state) benchmark::DoNotOptimize(engine.CloudToText(cloud));
  // Counts bytes of the original text, not of the longer cloud, so the rate compares directly with
  // TextToCloud's.
  state.SetBytesProcessed(state.iterations() * state.range(0));
}

// Text sizes are 1 KiB, 1 MiB and 16 MiB (16 << 20 is 16,777,216 bytes).
BENCHMARK(TextToCloud)->Arg(1 << 10)->Arg(1 << 20)->Arg(16 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(CloudToText)->Arg(1 << 10)->Arg(1 << 20)->Arg(16 << 20)->Unit(benchmark::kMillisecond);

}  // namespace
