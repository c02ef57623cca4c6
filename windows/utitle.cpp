// SPDX-License-Identifier: MIT
#include "utitle.h"

#include "application.h"
#include "form1.h"
#include "program_icon.h"
#include "window_position.h"

namespace voskelin {

// Times the splash: the constructor starts a repeating timer and sets the count, and each tick
// raises it until the handler swaps this window for the converter.
TfrmTitle* frmTitle = nullptr;

namespace {
constexpr int kTickMilliseconds = 750;
}

TfrmTitle::TfrmTitle(QWidget* Parent)
    // A splash to the window system, and to screen readers by its name.
    : QWidget(Parent, Qt::SplashScreen | Qt::FramelessWindowHint), Timer1(new QTimer(this)) {
  setupUi(this);
  setWindowIcon(programIcon());
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setInterval(kTickMilliseconds);
  connect(Timer1, &QTimer::timeout, this, &TfrmTitle::Timer1Timer);
  Timer1->start();
  platform::centerOnScreen(this);
  FormCreate();
}

void TfrmTitle::FormCreate() {
  platform::dispatch([this] { TickCounter = 1; });
}

void TfrmTitle::Timer1Timer() {
  platform::dispatch([this] {
    // The count starts at 1, so the first tick only makes it 2; the second, about 1500 ms after
    // the start, swaps the windows.
    if (TickCounter == 2) {
      hide();
      // main sets form1 after constructing this window, so the pointer starts out null.
      if (form1) form1->show();
      Timer1->stop();
    }
    ++TickCounter;
  });
}

}  // namespace voskelin
