// SPDX-License-Identifier: MIT
// The open-file dialog: a filter list in the "Description|pattern" form, a
// name offered first, and the last chosen name kept for the next time. Only
// an existing file can be chosen.
#pragma once

#include <QObject>
#include <QString>

class QWidget;

namespace voskelin::platform {

class OpenDialog : public QObject {
  Q_OBJECT

 public:
  explicit OpenDialog(QObject* Parent = nullptr) : QObject(Parent) {}

  void setFileName(const QString& Name) { fileName_ = Name; }
  void setFilter(const QString& Filter) { filter_ = Filter; }
  [[nodiscard]] QString fileName() const { return fileName_; }

  // Runs the dialog; true when the user chose a file, now in fileName().
  bool execute(QWidget* Parent);

 private:
  QString fileName_;
  QString filter_;
};

}  // namespace voskelin::platform
