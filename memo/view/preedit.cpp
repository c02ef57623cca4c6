// SPDX-License-Identifier: MIT
#include "preedit.h"

#include <QInputMethodEvent>
#include <QTextCharFormat>
#include <algorithm>

namespace voskelin::memo {

// Takes over one composition whole from each input event, so nothing of the previous one survives.
// Formats are kept relative to the composed text, and formatsAt() shifts a copy of them to the
// line.
void Preedit::take(const QInputMethodEvent& Event) {
  text_ = Event.preeditString();
  cursor_ = static_cast<int>(text_.size());
  formats_.clear();
  for (const QInputMethodEvent::Attribute& attribute : Event.attributes()) {
    if (attribute.type == QInputMethodEvent::Cursor) {
      // Kept between 0 and the text's length, so callers can add it to a column unchecked.
      cursor_ = std::clamp(attribute.start, 0, static_cast<int>(text_.size()));
    } else if (attribute.type == QInputMethodEvent::TextFormat) {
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

QList<QTextLayout::FormatRange> Preedit::formatsAt(int At) const {
  QList<QTextLayout::FormatRange> formats = formats_;
  // With At 5, a format at 0 of length 2 moves to 5.
  for (QTextLayout::FormatRange& range : formats) range.start += At;
  return formats;
}

}  // namespace voskelin::memo
