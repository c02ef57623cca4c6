// SPDX-License-Identifier: MIT
// What an input method composes in a memo and what it sees of the text.
//
// Preedit is the text an input method is composing at the cursor, before it
// commits it: the text, the cursor within it and how it is drawn. The memo
// shows it at its cursor; the model never holds it.
// Example: composing "ni" with its cursor after "n" gives text() "ni" and
// cursor() 1, underlined unless the input method says how to draw it.
#pragma once

#include <QList>
#include <QString>
#include <QTextLayout>
#include <QVariant>
#include <optional>

#include "memo_model.h"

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

// The answer to an input method's question about the text, the cursor and the
// selection; nothing for the questions the widget answers (the cursor's box,
// the font, whether input is enabled). An input method sees the cursor's
// paragraph, at most kSurroundingReach characters either side: a cloud is one
// paragraph of millions.
[[nodiscard]] std::optional<QVariant> answerAboutText(const MemoModel& Model,
                                                      Qt::InputMethodQuery Query);
constexpr qsizetype kSurroundingReach = 1000;

}  // namespace voskelin::memo
