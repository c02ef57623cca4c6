// SPDX-License-Identifier: MIT
// Waits for work done on another thread with the event loop running, so that
// the windows keep painting and answering. When the work takes longer than
// Delay, a progress dialog shows how far it is, with a Cancel button; its
// caption is the application's name, as the program's messages have.
#pragma once

#include <QString>
#include <atomic>
#include <chrono>
#include <functional>

class QWidget;

namespace voskelin::platform {

struct ProgressWork {
  std::function<double()> progress;  // from 0 to 1
  std::function<bool()> done;
};

// Returns false when the user cancelled before the work was done.
bool waitWithProgress(QWidget* Parent, const QString& Label, const ProgressWork& Work,
                      std::chrono::milliseconds Delay = std::chrono::milliseconds(500));

// Work that runs on a thread of its own, as runWithProgress() runs it: it
// tells how far it is, and stops soon once it is cancelled.
class Job {
 public:
  // The work tells how far it is (from 0 to 1): whether it is to go on,
  // which it is until the user cancels it.
  [[nodiscard]] bool goOn(double Progress) {
    progress_ = Progress;
    return !cancelled_;
  }
  [[nodiscard]] double progress() const { return progress_; }
  void cancel() { cancelled_ = true; }

 private:
  std::atomic<double> progress_{0};
  std::atomic<bool> cancelled_{false};
};

// Runs Work on a thread of its own and waits for it as waitWithProgress()
// does. Returns false where the user cancelled, once Work has stopped; an
// exception that Work throws is thrown here. Work must touch no widget.
bool runWithProgress(QWidget* Parent, const QString& Label, const std::function<void(Job&)>& Work,
                     std::chrono::milliseconds Delay = std::chrono::milliseconds(500));

}  // namespace voskelin::platform
