// SPDX-License-Identifier: MIT
#include "save_dialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>

namespace voskelin::platform {

SaveDialog::SaveDialog(QObject* Parent) : QObject(Parent) {}

QStringList SaveDialog::nameFilters() const {
  static const QRegularExpression trailingPatterns(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
  const QStringList parts = filter_.split(QLatin1Char('|'));
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString description = parts[i];
    description.remove(trailingPatterns);
    QString patterns = parts[i + 1];
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
#ifndef Q_OS_WIN
    // "*.*" means every file where it comes from, but only names with a dot here.
    if (patterns == QLatin1String("*.*")) patterns = QStringLiteral("*");
#endif
    filters.append(QStringLiteral("%1 (%2)").arg(description, patterns));
  }
  return filters;
}

bool SaveDialog::execute(QWidget* Parent) {
  // The dialog opens in the folder of the name it offers, not in one Qt's
  // dialogs remember from before. A name without a folder is offered in the
  // working folder; started from the desktop menu in the folder of the sample
  // About files, nothing can be saved there, so it goes home.
  const QFileInfo offered(fileName_);
  QString folder = offered.absolutePath();
  if (offered.isRelative() && !QFileInfo(QDir::currentPath()).isWritable()) {
    folder = QDir::homePath();
  }
  QFileDialog dialog(Parent, QString(), folder);
  dialog.setDirectory(folder);  // over the folder Qt's settings may restore
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setNameFilters(nameFilters());
  QString suffix = defaultExt_;
  if (suffix.startsWith(QLatin1Char('.'))) suffix.remove(0, 1);
  dialog.setDefaultSuffix(suffix);
  if (!fileName_.isEmpty())
    dialog.selectFile(offered.isRelative() ? offered.fileName() : fileName_);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  fileName_ = dialog.selectedFiles().constFirst();
  return true;
}

}  // namespace voskelin::platform
