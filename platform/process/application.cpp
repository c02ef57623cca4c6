// SPDX-License-Identifier: MIT
#include "application.h"

#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include "conversion_error.h"

namespace voskelin::platform {

namespace {

// Ties the event loop to one main window and turns exceptions into message boxes. A single event
// filter, made at first use and shared by setMainForm() and mainForm(), holds the watched window.
// An exception is turned into text by its type, may gain a full stop, and ends in the same modal
// box as a plain message.
class MainFormWatcher : public QObject {
 public:
  using QObject::QObject;

  bool eventFilter(QObject* Watched, QEvent* Event) override {
    if (Watched == form && Event->type() == QEvent::Close) QCoreApplication::quit();
    // False passes the event on, so the form still handles its own closing.
    return false;
  }

  // Becomes null when the form is destroyed, so mainForm() never returns a dangling pointer.
  QPointer<QWidget> form;
};

MainFormWatcher& watcher() {
  // Owned by qApp, so the application object must exist before the first call.
  static auto* instance = new MainFormWatcher(qApp);
  return *instance;
}

void showBox(QMessageBox::Icon Icon, const QString& Text) {
  QMessageBox box(Icon, applicationTitle(), Text, QMessageBox::Ok, QApplication::activeWindow());
  box.exec();
}

QString messageOf(const std::exception_ptr& Error) {
  try {
    std::rethrow_exception(Error);
  } catch (const ConversionError& error) {
    return QString::fromStdU16String(error.displayMessage());
  } catch (const std::exception& error) {
    return QString::fromUtf8(error.what());
  } catch (...) {
    return QStringLiteral("Unknown error");
  }
}

}  // namespace

void setApplicationTitle(const QString& Title) {
  QCoreApplication::setApplicationName(Title);
}

QString applicationTitle() {
  return QCoreApplication::applicationName();
}

void substituteMissingFonts() {
  for (const QString& windowsFont :
       {QStringLiteral("MS Sans Serif"), QStringLiteral("Small Fonts")}) {
    QFont::insertSubstitutions(windowsFont,
                               {QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
  }
}

void setMainForm(QWidget* Form) {
  MainFormWatcher& w = watcher();
  // The former form loses the filter first; otherwise closing it would still quit.
  if (w.form) w.form->removeEventFilter(&w);
  w.form = Form;
  if (Form) Form->installEventFilter(&w);
  QApplication::setQuitOnLastWindowClosed(false);
}

QWidget* mainForm() {
  return watcher().form;
}

void showMessage(const QString& Text) {
  showBox(QMessageBox::NoIcon, Text);
}

QString errorReportText(const QString& Message) {
  // Compares character codes: "Failed" gains a full stop, while "Stop!" stays, since "!" sorts
  // before ".".
  if (!Message.isEmpty() && Message.back() > QLatin1Char('.')) return Message + QLatin1Char('.');
  return Message;
}

void reportException(const std::exception_ptr& Error) noexcept {
  try {
    showBox(QMessageBox::Critical, errorReportText(messageOf(Error)));
  } catch (...) {
    // Nothing is left to report with; the program goes on.
  }
}

}  // namespace voskelin::platform
