// SPDX-License-Identifier: MIT
#include "file_dialog_setup.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>

namespace voskelin::platform {

QStringList nameFiltersOf(const QString& Filter) {
  static const QRegularExpression trailingPatterns(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
  const QStringList parts = Filter.split(QLatin1Char('|'));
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

QString startFolderFor(const QString& Offered) {
  // Started from the desktop menu in the folder of the sample About files,
  // nothing can be saved in the working folder, so a bare name goes home.
  const QFileInfo offered(Offered);
  if (offered.isRelative() && !QFileInfo(QDir::currentPath()).isWritable()) {
    return QDir::homePath();
  }
  // No name at all starts in the working folder too, not in the folder Qt's
  // dialogs showed last.
  return Offered.isEmpty() ? QDir::currentPath() : offered.absolutePath();
}

void startAt(QFileDialog& Dialog, const QString& Folder, const QString& Offered) {
  Dialog.setDirectory(Folder);
  if (Offered.isEmpty()) return;
  const QFileInfo offered(Offered);
  Dialog.selectFile(offered.isRelative() ? offered.fileName() : Offered);
}

}  // namespace voskelin::platform
