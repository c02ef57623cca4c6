// SPDX-License-Identifier: MIT
// Google Benchmark inside a QApplication on the offscreen platform, so the
// window cases run real widgets without a display.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "application.h"
#include "run_form.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  voskelin::platform::substituteMissingFonts();
  voskelin::platform::setApplicationTitle(QStringLiteral("Voskelin"));
  const auto settings = voskelin::bench::privateSettings();  // the first form, whatever the user's
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
