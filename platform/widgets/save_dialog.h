// SPDX-License-Identifier: MIT
// The save-file dialog: a default extension, an initial file name, a filter
// list in the "Description|pattern|Description|pattern" form, and the last
// chosen name kept for the next time. Before a name that exists is
// confirmed, it asks whether to replace the file, as the platforms' own save
// dialogs do.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QWidget;

namespace voskelin::platform {

class SaveDialog : public QObject {
  Q_OBJECT

 public:
  explicit SaveDialog(QObject* Parent = nullptr);

  void setDefaultExt(const QString& Extension) { defaultExt_ = Extension; }
  void setFileName(const QString& Name) { fileName_ = Name; }
  void setFilter(const QString& Filter) { filter_ = Filter; }
  [[nodiscard]] QString fileName() const { return fileName_; }

  // The filter as Qt's name filters: "Text Files (*.txt)", "All Files (*)".
  [[nodiscard]] QStringList nameFilters() const;

  // Runs the dialog; true when the user confirmed a name, now in fileName().
  bool execute(QWidget* Parent);

 private:
  QString defaultExt_;
  QString fileName_;
  QString filter_;
};

}  // namespace voskelin::platform
