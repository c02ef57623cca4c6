// SPDX-License-Identifier: MIT
#include "context_menu.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTimer>

namespace voskelin::testing {

void withContextMenu(QWidget* View, const std::function<void(QMenu*)>& Use) {
  // The menu runs its own event loop: it is looked for from a timer, however
  // long it takes to come up.
  QTimer poll;
  poll.setInterval(10);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return;
    poll.stop();
    Use(menu);
    menu->close();
  });
  poll.start();
  const QPoint at(10, 10);
  QContextMenuEvent event(QContextMenuEvent::Mouse, at, View->mapToGlobal(at));
  QApplication::sendEvent(View, &event);
}

}  // namespace voskelin::testing
