// SPDX-License-Identifier: MIT
#include "progress_wait.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

namespace voskelin::platform {

namespace {

// Runs work on a thread while a progress dialog keeps the window answering. The caller first
// blocks briefly for short work, then hands over to an event loop that polls for progress and the
// end until the work is done or the user cancels. The job carries progress out and the cancel in;
// the mutex guards the end flag, which both threads use.
constexpr int kSteps = 1000;
constexpr auto kPoll = std::chrono::milliseconds(10);
// As long as work on a thread is waited for without the event loop.
constexpr auto kShortWork = std::chrono::milliseconds(50);

}  // namespace

bool waitWithProgress(QWidget* Parent, const QString& Label, const ProgressWork& Work,
                      std::chrono::milliseconds Delay) {
  if (Work.done()) return true;
  QProgressDialog dialog(Label, QCoreApplication::translate("voskelin::platform", "Cancel"), 0,
                         kSteps, Parent);
  dialog.setWindowTitle(QCoreApplication::applicationName());
  dialog.setWindowModality(Qt::WindowModal);
  // The dialog must not close or reset itself when the progress reaches kSteps before the work
  // reports its end.
  dialog.setAutoClose(false);
  dialog.setAutoReset(false);
  dialog.setMinimumDuration(static_cast<int>(Delay.count()));
  dialog.setValue(0);
  QEventLoop loop;
  bool cancelled = false;
  QObject::connect(&dialog, &QProgressDialog::canceled, &loop, [&] {
    cancelled = true;
    loop.quit();
  });
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    if (Work.done()) {
      loop.quit();
    } else {
      // A progress of 0.25 shows as 250 of the 1000 steps.
      dialog.setValue(static_cast<int>(Work.progress() * kSteps));
    }
  });
  poll.start(kPoll);
  loop.exec();
  return !cancelled;
}

bool runWithProgress(QWidget* Parent, const QString& Label, const std::function<void(Job&)>& Work,
                     std::chrono::milliseconds Delay) {
  Job job;
  std::mutex mutex;
  std::condition_variable ended;
  bool done = false;
  std::exception_ptr failure;
  std::thread thread([&] {
    try {
      Work(job);
    } catch (...) {
      // An exception leaving the thread's function would end the program, so it is carried over to
      // the caller.
      failure = std::current_exception();
    }
    const std::lock_guard lock(mutex);
    done = true;
    ended.notify_all();
  });
  // Work that ends at once (most) is waited for here, not at the next poll
  // of the event loop.
  bool finished = false;
  {
    std::unique_lock lock(mutex);
    finished = ended.wait_for(lock, kShortWork, [&] { return done; });
  }
  if (!finished) {
    finished = waitWithProgress(Parent, Label,
                                {[&] { return job.progress(); },
                                 [&] {
                                   const std::lock_guard lock(mutex);
                                   return done;
                                 }},
                                Delay);
  }
  if (!finished) job.cancel();
  // The thread uses this function's locals, so even cancelled work must return before they go.
  thread.join();
  // Read only after the join; after a cancel, a failure is dropped and the result is false.
  if (failure && finished) std::rethrow_exception(failure);
  return finished;
}

}  // namespace voskelin::platform
