// SPDX-License-Identifier: MIT
// What the programs that time one whole run share: the offscreen platform
// unless told otherwise, the size in megabytes from the command line, and
// the program's message boxes answered as soon as they show.
#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

namespace voskelin::bench {

// Call before the application object is made.
inline void preferOffscreen() {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
}

// The first argument as megabytes (10 unless given); 0 after printing Usage
// where it is no positive number.
inline long megabytesArgument(int argc, char** argv, const char* Usage) {
  const long megabytes = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 10;
  if (megabytes <= 0) {
    std::fprintf(stderr, "usage: %s\n", Usage);
    return 0;
  }
  return megabytes;
}

// Answers each message box once it is the active modal window, while Timer
// runs, as Enter does: its default button, or else accepted.
inline void answerMessageBoxes(QTimer& Timer) {
  QObject::connect(&Timer, &QTimer::timeout, [] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    if (QPushButton* button = box->defaultButton()) {
      button->click();
    } else {
      box->accept();
    }
  });
  Timer.start(10);
}

}  // namespace voskelin::bench
