// SPDX-License-Identifier: MIT
// Waits for work done on another thread with the event loop running, so that
// the windows keep painting and answering. When the work takes longer than
// Delay, a progress dialog shows how far it is, with a Cancel button; its
// caption is the application's name, as the program's messages have.
#pragma once

#include <QString>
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

}  // namespace voskelin::platform
