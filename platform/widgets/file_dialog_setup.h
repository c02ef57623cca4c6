// SPDX-License-Identifier: MIT
// What the open and the save dialogs share: the filter list in the
// "Description|pattern|Description|pattern" form as Qt's name filters, and the
// folder a dialog opens in for the name it offers.
#pragma once

#include <QString>
#include <QStringList>

class QFileDialog;

namespace voskelin::platform {

// Example: "Text Files (*.txt)|*.txt|All Files (*.*)|*.*" -> "Text Files
// (*.txt)", "All Files (*)" ("*.*" is every file only on Windows).
[[nodiscard]] QStringList nameFiltersOf(const QString& Filter);

// The folder a dialog offering Offered opens in: Offered's own, not one Qt's
// dialogs remember from before. A name without a folder, or no name, is
// offered in the working folder, or at home where that cannot be written. Give it to the
// dialog's constructor, so that no other folder is listed first.
[[nodiscard]] QString startFolderFor(const QString& Offered);

// Opens Dialog in Folder (over what Qt's settings may restore) and selects
// Offered's name there.
void startAt(QFileDialog& Dialog, const QString& Folder, const QString& Offered);

}  // namespace voskelin::platform
