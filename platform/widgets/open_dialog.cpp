// SPDX-License-Identifier: MIT
#include "open_dialog.h"

#include <QFileDialog>

#include "file_dialog_setup.h"

namespace voskelin::platform {

// Runs a modal file dialog that starts from the last name and its folder. The chosen path replaces
// that name, so the next run starts there; a cancelled dialog returns false and leaves it as it
// was.
bool OpenDialog::execute(QWidget* Parent) {
  const QString folder = startFolderFor(fileName_);
  QFileDialog dialog(Parent, QString(), folder);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setNameFilters(nameFiltersOf(filter_));
  startAt(dialog, folder, fileName_);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  fileName_ = dialog.selectedFiles().constFirst();
  return true;
}

}  // namespace voskelin::platform
