// SPDX-License-Identifier: MIT
// Records what widgets tell a screen reader, as Qt's accessibility bridge
// would pass it on: text inserted, removed or updated, the cursor moved, the
// selection changed, the focus. While an AccessibleEvents lives,
// accessibility is on and every such event is kept.
#pragma once

#include <QAccessible>
#include <QString>
#include <ostream>
#include <vector>

namespace voskelin::testing {

struct SeenEvent {
  QAccessible::Event type = QAccessible::Focus;
  int position = 0;  // of the change, or of the cursor
  QString removed;
  QString inserted;
  int selectionStart = 0;
  int selectionEnd = 0;
  const QObject* object = nullptr;

  bool operator==(const SeenEvent& Other) const {
    return type == Other.type && position == Other.position && removed == Other.removed &&
           inserted == Other.inserted && selectionStart == Other.selectionStart &&
           selectionEnd == Other.selectionEnd;
  }
};

// The events as a test expects them.
inline SeenEvent inserted(int Position, const QString& Text) {
  return {QAccessible::TextInserted, Position, {}, Text, 0, 0, nullptr};
}
inline SeenEvent removed(int Position, const QString& Text) {
  return {QAccessible::TextRemoved, Position, Text, {}, 0, 0, nullptr};
}
inline SeenEvent updated(int Position, const QString& Old, const QString& New) {
  return {QAccessible::TextUpdated, Position, Old, New, 0, 0, nullptr};
}
inline SeenEvent caretAt(int Position) {
  return {QAccessible::TextCaretMoved, Position, {}, {}, 0, 0, nullptr};
}
// Start and End are -1 for no selection.
inline SeenEvent selected(int Cursor, int Start, int End) {
  return {QAccessible::TextSelectionChanged, Cursor, {}, {}, Start, End, nullptr};
}
inline SeenEvent focused() {
  return {QAccessible::Focus, 0, {}, {}, 0, 0, nullptr};
}

inline void PrintTo(const SeenEvent& Event, std::ostream* Out) {
  *Out << "{event 0x" << std::hex << Event.type << std::dec << " at " << Event.position;
  if (!Event.removed.isEmpty() || !Event.inserted.isEmpty()) {
    *Out << ", \"" << Event.removed.toStdString() << "\" -> \"" << Event.inserted.toStdString()
         << '"';
  }
  if (Event.type == QAccessible::TextSelectionChanged) {
    *Out << ", selected " << Event.selectionStart << ".." << Event.selectionEnd;
  }
  *Out << '}';
}

class AccessibleEvents {
 public:
  AccessibleEvents();
  ~AccessibleEvents();
  AccessibleEvents(const AccessibleEvents&) = delete;
  AccessibleEvents& operator=(const AccessibleEvents&) = delete;

  // The events about Object, oldest first.
  [[nodiscard]] std::vector<SeenEvent> of(const QObject* Object) const;
  void clear();

 private:
  static void record(QAccessibleEvent* Event);

  QAccessible::UpdateHandler previous_ = nullptr;
};

}  // namespace voskelin::testing
