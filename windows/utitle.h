// SPDX-License-Identifier: MIT
// The splash window and the program's main form. It shows the banner for two
// ticks of its timer, then hides and shows the main converter window. It stays
// the main form, hidden, for the whole run: closing it ends the program.
#pragma once

#include <QTimer>
#include <QWidget>

#include "ui_utitle.h"

namespace voskelin {

class TfrmTitle : public QWidget, public Ui::TfrmTitle {
  Q_OBJECT

 public:
  explicit TfrmTitle(QWidget* Parent = nullptr);

  QTimer* const Timer1;

  [[nodiscard]] int32_t tickCounter() const { return TickCounter; }

 public Q_SLOTS:
  void Timer1Timer();
  void FormCreate();

 private:
  int32_t TickCounter = 0;
};

extern TfrmTitle* frmTitle;

}  // namespace voskelin
