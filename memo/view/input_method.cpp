// SPDX-License-Identifier: MIT
#include "input_method.h"

#include <QInputMethodEvent>
#include <QTextCharFormat>
#include <algorithm>
#include <limits>
#include <utility>

namespace voskelin::memo {

// Each event replaces the whole preedit state, so nothing of the previous composition lingers.
// Without a cursor attribute the caret stands at the end of the text.
void Preedit::take(const QInputMethodEvent& Event) {
  text_ = Event.preeditString();
  cursor_ = static_cast<int>(text_.size());
  formats_.clear();
  for (const QInputMethodEvent::Attribute& attribute : Event.attributes()) {
    if (attribute.type == QInputMethodEvent::Cursor) {
      // The event's position is held inside the text: 5 in "abc" becomes 3.
      cursor_ = std::clamp(attribute.start, 0, static_cast<int>(text_.size()));
    } else if (attribute.type == QInputMethodEvent::TextFormat) {
      // A value that holds no character format converts to an invalid one and is skipped; if none
      // remains, the underline below applies.
      const QTextCharFormat format = qvariant_cast<QTextFormat>(attribute.value).toCharFormat();
      if (format.isValid()) formats_.append({attribute.start, attribute.length, format});
    }
  }
  if (!text_.isEmpty() && formats_.isEmpty()) {
    // Composed text is underlined, as in Qt's own text boxes.
    QTextCharFormat underlined;
    underlined.setFontUnderline(true);
    formats_.append({0, static_cast<int>(text_.size()), underlined});
  }
}

void Preedit::clear() {
  text_.clear();
  cursor_ = 0;
  formats_.clear();
}

// The stored ranges count from the start of the preedit, so a shifted copy is returned: a range at
// 2 with At 10 starts at 12.
QList<QTextLayout::FormatRange> Preedit::formatsAt(int At) const {
  QList<QTextLayout::FormatRange> formats = formats_;
  for (QTextLayout::FormatRange& range : formats) range.start += At;
  return formats;
}

std::optional<QVariant> answerAboutText(const MemoModel& Model, Qt::InputMethodQuery Query) {
  const TextStore& text = Model.text();
  const qsizetype cursor = Model.cursor();
  // The caret's paragraph, cut off at kSurroundingReach units on either side, so a huge paragraph
  // is never scanned whole. The answers below share this window, so their offsets fit the text
  // handed out. In "ab\ncdef" with the caret at 5 it is [3, 7): the text is "cdef" and the cursor
  // position 2.
  const auto surrounding = [&] {
    qsizetype start = cursor;
    const qsizetype first = qMax(qsizetype{0}, cursor - kSurroundingReach);
    while (start > first && text[start - 1] != QLatin1Char('\n')) --start;
    qsizetype end = cursor;
    const qsizetype last = qMin(text.size(), cursor + kSurroundingReach);
    while (end < last && text[end] != QLatin1Char('\n')) ++end;
    return std::pair{start, end};
  };
  switch (Query) {
    case Qt::ImAbsolutePosition:
      // Input methods count in int: a caret beyond that is where int ends.
      return static_cast<int>(std::min<qsizetype>(cursor, std::numeric_limits<int>::max()));
    case Qt::ImCurrentSelection:
      return Model.selectedText();
    case Qt::ImSurroundingText: {
      const auto [start, end] = surrounding();
      return text.mid(start, end - start);
    }
    case Qt::ImCursorPosition:
      return static_cast<int>(cursor - surrounding().first);
    case Qt::ImAnchorPosition: {
      const auto [start, end] = surrounding();
      // An anchor outside the window is reported at its nearer edge, so a selection from another
      // paragraph appears cut there.
      return static_cast<int>(std::clamp(Model.anchor(), start, end) - start);
    }
    case Qt::ImTextBeforeCursor: {
      const qsizetype start = surrounding().first;
      return text.mid(start, cursor - start);
    }
    case Qt::ImTextAfterCursor: {
      const qsizetype end = surrounding().second;
      return text.mid(cursor, end - cursor);
    }
    default:
      // Empty means the query is not answered here, unlike an empty string, which is an answer.
      return std::nullopt;
  }
}

}  // namespace voskelin::memo
