// SPDX-License-Identifier: MIT
// The text an input method is composing at the cursor, before it commits it:
// the text, the cursor within it and how it is drawn. The memo shows it at
// its cursor; the model never holds it.
// Example: composing "ni" with its cursor after "n" gives text() "ni" and
// cursor() 1, underlined unless the input method says how to draw it.
#pragma once

#include <QList>
#include <QString>
#include <QTextLayout>

class QInputMethodEvent;

namespace voskelin::memo {

class Preedit {
 public:
  // Takes the composition of Event: its pre-edit text, cursor and formats.
  void take(const QInputMethodEvent& Event);
  void clear();

  [[nodiscard]] bool isEmpty() const { return text_.isEmpty(); }
  [[nodiscard]] const QString& text() const { return text_; }
  [[nodiscard]] int cursor() const { return cursor_; }
  // The formats of the composed text, counted from At in the line shown.
  [[nodiscard]] QList<QTextLayout::FormatRange> formatsAt(int At) const;

 private:
  QString text_;
  int cursor_ = 0;
  QList<QTextLayout::FormatRange> formats_;
};

}  // namespace voskelin::memo
