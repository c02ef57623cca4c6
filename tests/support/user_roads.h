// SPDX-License-Identifier: MIT
// The roads a user takes to a command: keys typed where the keyboard's
// events go, and the mouse on a menu bar's title and item or on a context
// menu's entry. Each returns once what it reached has run, the modal windows
// it opened included: a test answers those with a ModalWatcher.
#pragma once

#include <QString>
#include <QStringList>

class QMenuBar;
class QWidget;

namespace voskelin::testing {

// Where the keyboard's events go: the open popup menu, else the focused
// widget, else the active window.
QWidget* keyboardTarget();

// Presses and releases each of Keys in turn ("Alt+F", "Right", "B",
// "Ctrl+O", "Space", "Return"): the press where the keyboard goes then, the
// release where it goes once the press has been handled, as a desktop sends
// them after a menu closes or a dialog it opened.
void typeKeys(const QStringList& Keys);

// Clicks the title Menu of Bar, then its item Item, with the mouse (both as
// their captions, '&' included). Fails the test where either is missing,
// hidden or disabled.
void clickMenuItem(QMenuBar* Bar, const QString& Menu, const QString& Item);

// Opens View's context menu as a right click does and clicks its entry
// Caption with the mouse. Fails the test where there is no such entry, or
// it is disabled.
void clickContextMenuEntry(QWidget* View, const QString& Caption);

}  // namespace voskelin::testing
