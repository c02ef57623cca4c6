// SPDX-License-Identifier: MIT
#include "save_dialog.h"

#include <QFileDialog>

#include "file_dialog_setup.h"

namespace voskelin::platform {

// Asks for a file name to save under and keeps the confirmed one, so that the next run starts from
// it; a cancelled run leaves the stored name as it was.
SaveDialog::SaveDialog(QObject* Parent) : QObject(Parent) {}

QStringList SaveDialog::nameFilters() const {
  return nameFiltersOf(filter_);
}

bool SaveDialog::execute(QWidget* Parent) {
  const QString folder = startFolderFor(fileName_);
  QFileDialog dialog(Parent, QString(), folder);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setNameFilters(nameFilters());
  QString suffix = defaultExt_;
  // Takes one leading dot off, so that ".txt" and "txt" both give the suffix "txt".
  if (suffix.startsWith(QLatin1Char('.'))) suffix.remove(0, 1);
  dialog.setDefaultSuffix(suffix);
  startAt(dialog, folder, fileName_);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  fileName_ = dialog.selectedFiles().constFirst();
  return true;
}

}  // namespace voskelin::platform
