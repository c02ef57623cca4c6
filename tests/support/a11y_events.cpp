// SPDX-License-Identifier: MIT
#include "a11y_events.h"

// Qt's accessibility is on only while a bridge to a screen reader says so,
// and the offscreen platform has none: the tests turn it on as one would.
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

namespace voskelin::testing {

namespace {

// Collects the accessibility events that Qt reports in one list shared by the whole process. Qt
// calls the handler as a plain function with no object at hand, so the list must be reachable
// without one. An AccessibleEvents installs that handler, turns accessibility on and empties the
// list; of() then picks out the events of one object.
std::vector<SeenEvent>& seen() {
  static std::vector<SeenEvent> events;
  return events;
}

}  // namespace

namespace {

void setAccessibilityOn(bool On) {
  if (QPlatformAccessibility* bridge =
          QGuiApplicationPrivate::platformIntegration()->accessibility()) {
    bridge->setActive(On);
  }
}

}  // namespace

AccessibleEvents::AccessibleEvents() : previous_(QAccessible::installUpdateHandler(record)) {
  setAccessibilityOn(true);
  // Comes last, so that whatever was recorded before, or while accessibility came on, is not taken
  // for the test's own.
  clear();
}

AccessibleEvents::~AccessibleEvents() {
  setAccessibilityOn(false);
  QAccessible::installUpdateHandler(previous_);
}

void AccessibleEvents::record(QAccessibleEvent* Event) {
  SeenEvent event;
  event.type = Event->type();
  // Kept for its address alone: of() compares it and nothing reads through it. SeenEvent's ==
  // leaves it out, so expected events can hold nullptr.
  event.object = Event->object();
  // The type tells which class Event really is, and so which cast below is valid. Fields a case
  // does not set keep SeenEvent's defaults.
  switch (Event->type()) {
    case QAccessible::TextInserted: {
      auto* inserted = static_cast<QAccessibleTextInsertEvent*>(Event);
      event.position = inserted->changePosition();
      event.inserted = inserted->textInserted();
      break;
    }
    case QAccessible::TextRemoved: {
      auto* removed = static_cast<QAccessibleTextRemoveEvent*>(Event);
      event.position = removed->changePosition();
      event.removed = removed->textRemoved();
      break;
    }
    case QAccessible::TextUpdated: {
      auto* updated = static_cast<QAccessibleTextUpdateEvent*>(Event);
      event.position = updated->changePosition();
      event.removed = updated->textRemoved();
      event.inserted = updated->textInserted();
      break;
    }
    case QAccessible::TextCaretMoved:
      event.position = static_cast<QAccessibleTextCursorEvent*>(Event)->cursorPosition();
      break;
    case QAccessible::TextSelectionChanged: {
      auto* selection = static_cast<QAccessibleTextSelectionEvent*>(Event);
      event.position = selection->cursorPosition();
      event.selectionStart = selection->selectionStart();
      event.selectionEnd = selection->selectionEnd();
      break;
    }
    case QAccessible::Focus:
      break;
    default:
      return;  // names, states, shown and hidden: not followed here
  }
  seen().push_back(event);
}

std::vector<SeenEvent> AccessibleEvents::of(const QObject* Object) const {
  std::vector<SeenEvent> events;
  for (const SeenEvent& event : seen()) {
    if (event.object == Object) events.push_back(event);
  }
  return events;
}

void AccessibleEvents::clear() {
  seen().clear();
}

}  // namespace voskelin::testing
