// SPDX-License-Identifier: MIT
#include "open_dialog.h"

#include <gtest/gtest.h>

#include "qt_printers.h"

#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QTemporaryDir>

#include "modal_watcher.h"
#include "save_dialog.h"
#include "working_folder.h"

namespace {

// The folder a dialog lists when it opens, the dialog cancelled at once.
template <typename Dialog>
QString shownFolder(Dialog& Shown) {
  QString folder;
  voskelin::testing::ModalWatcher watcher([&](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    auto* listing = dialog->findChild<QFileSystemModel*>();
    ASSERT_NE(listing, nullptr);
    folder = listing->rootPath();
    dialog->reject();
  });
  EXPECT_FALSE(Shown.execute(nullptr));
  return folder;
}

// Qt's dialogs remember, for the whole process, the folder one showed last;
// an open dialog with no name yet starts where the save dialog starts a bare
// name, in the working folder, whatever another dialog showed before.
TEST(OpenDialog, WithoutANameOpensInTheWorkingFolderWhateverADialogShowedBefore) {
  QTemporaryDir elsewhere;
  QTemporaryDir working;
  const voskelin::testing::WorkingFolderKept kept;
  ASSERT_TRUE(QDir::setCurrent(working.path()));
  voskelin::platform::SaveDialog other;
  other.setFileName(QDir(elsewhere.path()).filePath("cloud.txt"));
  ASSERT_EQ(shownFolder(other), QDir(elsewhere.path()).absolutePath());

  voskelin::platform::OpenDialog dialog;
  EXPECT_EQ(shownFolder(dialog), QDir(working.path()).absolutePath());
  dialog.setFileName("binarydata.txt");
  EXPECT_EQ(shownFolder(dialog), QDir(working.path()).absolutePath());
}

}  // namespace
