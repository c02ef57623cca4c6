// SPDX-License-Identifier: MIT
// The application services that windows expect of the platform: a title for
// every message box, a main form whose closing ends the program, the plain
// message box, and the standard error report.
//
// Every event handler runs its work through dispatch(): an exception it lets
// escape (a ConversionError, a FileError, anything else) is shown in the
// error report and the program goes on. No exception crosses Qt's event loop.
#pragma once

#include <QString>
#include <exception>
#include <utility>

class QWidget;

namespace voskelin::platform {

// The application's title, the caption of every message box: the
// application name.
void setApplicationTitle(const QString& Title);
[[nodiscard]] QString applicationTitle();

// Where the window designs' Windows fonts are missing, the closest fonts at
// hand take their place.
void substituteMissingFonts();

// The first form: closing it ends the event loop, whatever else is open.
void setMainForm(QWidget* Form);
[[nodiscard]] QWidget* mainForm();

// The plain message box: the text, one OK button, the title as caption.
void showMessage(const QString& Text);

// The error report's text: the message, with a full stop appended when its
// last character sorts after ".". Example: "'s' is not a valid integer value."
[[nodiscard]] QString errorReportText(const QString& Message);

// Shows the error report for an exception: its text, the title as caption,
// an error icon and one OK button.
void reportException(const std::exception_ptr& Error) noexcept;

template <typename Handler>
void dispatch(Handler&& handler) noexcept {
  try {
    std::forward<Handler>(handler)();
  } catch (...) {
    reportException(std::current_exception());
  }
}

}  // namespace voskelin::platform
