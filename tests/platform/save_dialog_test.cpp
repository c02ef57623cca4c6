// SPDX-License-Identifier: MIT
#include "save_dialog.h"

#include <gtest/gtest.h>

#include "qt_printers.h"

namespace {

// Checks that label and pattern pairs become Qt name filters, the patterns appended, with spaces
// for semicolons, only where the label lacks them.
TEST(SaveDialog, TurnsTheFilterListIntoNameFilters) {
  voskelin::platform::SaveDialog dialog;
  dialog.setFilter("Text Files (*.txt)|*.txt|All Files (*.*)|*.*");
#ifdef Q_OS_WIN
  const QStringList expected{"Text Files (*.txt)", "All Files (*.*)"};
#else
  // Here *.* would miss names without a dot.
  const QStringList expected{"Text Files (*.txt)", "All Files (*)"};
#endif
  EXPECT_EQ(dialog.nameFilters(), expected);
  dialog.setFilter("Logs|*.log;*.txt");
  EXPECT_EQ(dialog.nameFilters(), QStringList{"Logs (*.log *.txt)"});
}

}  // namespace
