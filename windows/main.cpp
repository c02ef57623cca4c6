// SPDX-License-Identifier: MIT
// The program entry: sets the title, creates the splash (the main form), the
// converter window and the About box in that order, and runs the event loop
// until the main form closes.
#include <QApplication>
#include <memory>

#include "application.h"
#include "form1.h"
#include "program_icon.h"
#include "uabout.h"
#include "utitle.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  // Lets the desktop match the windows to the menu entry and its icon.
  QGuiApplication::setDesktopFileName(QStringLiteral("org.voskelin.Voskelin"));
  voskelin::platform::substituteMissingFonts();
  voskelin::platform::setApplicationTitle(QStringLiteral("Voskelin"));
  QApplication::setWindowIcon(voskelin::programIcon());  // message boxes too

  auto title = std::make_unique<voskelin::TfrmTitle>();
  voskelin::frmTitle = title.get();
  voskelin::platform::setMainForm(title.get());
  auto converter = std::make_unique<voskelin::Tform1>();
  voskelin::form1 = converter.get();
  auto about = std::make_unique<voskelin::TAboutBox>();
  voskelin::AboutBox = about.get();

  title->show();
  return QApplication::exec();
}
