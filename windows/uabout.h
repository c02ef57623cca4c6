// SPDX-License-Identifier: MIT
// The About box: name, version and credit line, and a text area that shows
// comments.txt or, at the press of btnHistory, vhistory.txt, both read from
// the current working directory. btnHistory's caption tells which one is
// meant and keeps its state between openings.
#pragma once

#include <QDialog>

#include "ui_uabout.h"

namespace voskelin {

class TAboutBox : public QDialog, public Ui::TAboutBox {
  Q_OBJECT

 public:
  explicit TAboutBox(QWidget* Parent = nullptr);

  // Relative paths, resolved against the current working directory.
  static const QString CommentsFile;
  static const QString HistoryFile;

 public Q_SLOTS:
  void btnHistoryClick();
  void FormActivate();

 protected:
  void showEvent(QShowEvent* Event) override;

 private:
  // Loads the file into memComments, with the caret at its start.
  void ShowFile(const QString& Path);
};

extern TAboutBox* AboutBox;

}  // namespace voskelin
