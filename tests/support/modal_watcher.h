// SPDX-License-Identifier: MIT
// Answers the modal windows that a test's actions open. Each message box is
// recorded (caption, text, icon, buttons) and closed with the button of
// the first of `answers` not yet taken, else of `answer` (OK unless told), or
// with OK, its escape button or its first button where it has none such; a progress dialog is left
// to close when its work ends, unless the test has a handler; any other modal window goes to the
// test's handler, which must close it. A modal window that no handler expects fails
// the test and is closed, and so does one that a handler leaves open after a
// failed assertion or for a minute: no test waits for ever on a window.
#pragma once

#include <QElapsedTimer>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <vector>

namespace voskelin::testing {

struct SeenMessageBox {
  QString caption;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QStringList buttons;
};

class ModalWatcher : public QObject {
 public:
  using Handler = std::function<void(QWidget*)>;

  explicit ModalWatcher(Handler OnOtherModal = {});

  std::vector<SeenMessageBox> boxes;
  QMessageBox::StandardButton answer = QMessageBox::Ok;
  // The answers to the first boxes, one each, in order.
  std::vector<QMessageBox::StandardButton> answers;
  // Whether the handler is given the progress dialogs of long work too; else
  // they are left to close when the work ends, as they show or not with the
  // machine's speed (a handler that chose a file in a file dialog cancelled
  // the export whose progress showed on a slow run).
  bool handlesProgress = false;

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  void poll();
  void markHandled(QWidget* Modal);

  Handler onOtherModal_;
  QTimer timer_;
  QPointer<QWidget> handled_;
  QElapsedTimer handledFor_;
};

}  // namespace voskelin::testing
