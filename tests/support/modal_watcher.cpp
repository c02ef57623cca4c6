// SPDX-License-Identifier: MIT
#include "modal_watcher.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QProgressDialog>

namespace voskelin::testing {

ModalWatcher::ModalWatcher(Handler OnOtherModal) : onOtherModal_(std::move(OnOtherModal)) {
  timer_.setInterval(5);
  connect(&timer_, &QTimer::timeout, this, &ModalWatcher::poll);
  timer_.start();
}

namespace {

// A window the test handles but never closes would hold the test for ever.
constexpr qint64 kPatienceMs = 60'000;

void closeModal(QWidget* Modal) {
  if (auto* dialog = qobject_cast<QDialog*>(Modal)) {
    dialog->reject();
  } else {
    Modal->close();
  }
}

}  // namespace

void ModalWatcher::poll() {
  QWidget* modal = QApplication::activeModalWidget();
  if (!modal || !modal->isVisible()) return;
  if (modal == handled_) {
    if (handledFor_.hasExpired(kPatienceMs)) {
      ADD_FAILURE() << "a window the test handled was still open after " << kPatienceMs / 1000
                    << " s, and is closed: " << modal->metaObject()->className() << " \""
                    << modal->windowTitle().toStdString() << '"';
      handledFor_.restart();
      closeModal(modal);
    }
    return;
  }
  // The user answers a window once it is in front, as the desktop puts it
  // there. One closed before its activation came took the focus with it
  // when the activation came after (the main window then stayed inactive,
  // its keys going nowhere). A progress dialog the test leaves alone is
  // not answered, nor activated.
  const bool answered =
      !qobject_cast<QProgressDialog*>(modal) || (onOtherModal_ && handlesProgress);
  if (answered && !modal->isActiveWindow()) {
    modal->activateWindow();
    return;
  }
  if (auto* box = qobject_cast<QMessageBox*>(modal)) {
    SeenMessageBox seen{box->windowTitle(), box->text(), box->icon(), {}};
    for (QAbstractButton* button : box->buttons()) seen.buttons.append(button->text());
    boxes.push_back(seen);
    markHandled(box);
    QMessageBox::StandardButton given = answer;
    if (boxes.size() <= answers.size()) given = answers[boxes.size() - 1];
    QAbstractButton* button = box->button(given);
    if (!button) button = box->button(QMessageBox::Ok);
    if (!button) button = box->escapeButton();
    if (!button && !box->buttons().isEmpty()) button = box->buttons().constFirst();
    if (button) button->click();
  } else if (!answered) {
    // Long work shows its progress after a while, so whether it shows at all
    // depends on the machine; it closes when the work ends, and is waited
    // for as a handled window is.
    markHandled(modal);
  } else if (onOtherModal_) {
    markHandled(modal);
    const QPointer<QWidget> handled = modal;
    onOtherModal_(modal);
    // A handler whose assertion failed returned early, with its window open.
    if (::testing::Test::HasFatalFailure() && handled && handled->isVisible()) closeModal(handled);
  } else {
    // Left open, it would hold the test until its time runs out.
    ADD_FAILURE() << "a window no test expects opened: " << modal->metaObject()->className()
                  << " \"" << modal->windowTitle().toStdString() << '"';
    markHandled(modal);
    closeModal(modal);
  }
}

// A window that closes may open again later as a new modal.
void ModalWatcher::markHandled(QWidget* Modal) {
  handled_ = Modal;
  handledFor_.start();
  Modal->installEventFilter(this);
}

bool ModalWatcher::eventFilter(QObject* Watched, QEvent* Event) {
  if (Event->type() == QEvent::Hide && Watched == handled_) {
    Watched->removeEventFilter(this);
    handled_ = nullptr;
  }
  return false;
}

}  // namespace voskelin::testing
