// SPDX-License-Identifier: MIT
#include "save_dialog.h"

#include <gtest/gtest.h>

#include "qt_printers.h"

#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>

#include "modal_watcher.h"
#include "working_folder.h"

namespace {

TEST(SaveDialog, TurnsTheFilterListIntoNameFilters) {
  voskelin::platform::SaveDialog dialog;
  dialog.setFilter("Text Files (*.txt)|*.txt|All Files (*.*)|*.*");
#ifdef Q_OS_WIN
  const QStringList expected{"Text Files (*.txt)", "All Files (*.*)"};
#else
  const QStringList expected{"Text Files (*.txt)", "All Files (*)"};
#endif
  EXPECT_EQ(dialog.nameFilters(), expected);
  dialog.setFilter("Logs|*.log;*.txt");
  EXPECT_EQ(dialog.nameFilters(), QStringList{"Logs (*.log *.txt)"});
}

// The name each opening offers, the dialog cancelled at once.
QString offeredName(voskelin::platform::SaveDialog& Dialog) {
  QString offered;
  voskelin::testing::ModalWatcher watcher([&](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    offered = dialog->selectedFiles().value(0);
    dialog->reject();
  });
  EXPECT_FALSE(Dialog.execute(nullptr));
  return offered;
}

TEST(SaveDialog, OffersANameWithoutAFolderInTheCurrentFolderOrElseAtHome) {
  voskelin::platform::SaveDialog dialog;
  dialog.setFileName("binarydata");
  QTemporaryDir writable;
  const voskelin::testing::WorkingFolderKept
      kept;  // left before the folder is removed, as Windows needs
  ASSERT_TRUE(QDir::setCurrent(writable.path()));
  EXPECT_EQ(offeredName(dialog), QDir(writable.path()).filePath("binarydata"));
#ifdef __linux__
  // A folder where nobody, root included, may create files.
  ASSERT_TRUE(QDir::setCurrent("/proc/1"));
  EXPECT_EQ(offeredName(dialog), QDir::home().filePath("binarydata"));
  dialog.setFileName(QDir(writable.path()).filePath("chosen.txt"));  // a folder of its own
  EXPECT_EQ(offeredName(dialog), QDir(writable.path()).filePath("chosen.txt"));
#endif
}

}  // namespace
