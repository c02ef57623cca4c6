// SPDX-License-Identifier: MIT
// Where a memo's text stands on screen: the wrap layout at the view's width
// and font, the first line shown, hit-testing, the boxes of characters and of
// the cursor, and painting.
//
// It reads the model's text and cursor and the input method's pre-edit, and
// changes none of them; it knows no widget, so it works out the same on a
// painter of any device, with a window or without. Coordinates are those of
// the view, inside which the text keeps a margin. Its top line moves only when
// asked: the memo scrolls it to the cursor, and by the wheel and the keys.
// It also answers the model's moves by display line (Up, Down, Home, End and
// the page keys) as their DisplayLines.
#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QRect>
#include <QSize>
#include <QTextLayout>
#include <functional>
#include <utility>

#include "input_method.h"
#include "memo_model.h"
#include "wrap_layout.h"

class QPainter;

namespace voskelin::memo {

class MemoGeometry final : public MemoModel::DisplayLines {
 public:
  // What a paint shows beside the text.
  struct Marks {
    qsizetype selectionStart = 0;  // no selection when start == end
    qsizetype selectionEnd = 0;
    bool cursor = false;        // the cursor, where its line is shown
    qsizetype dropOffset = -1;  // where dragged text would go, or -1
    // A band behind [bandStart, bandEnd) in bandColour, none when empty.
    qsizetype bandStart = 0;
    qsizetype bandEnd = 0;
    QColor bandColour;
    // Characters underlined with a red wave, none when empty.
    std::function<bool(char16_t)> marked;
  };

  MemoGeometry(const MemoModel& Model, const Preedit& Composing, const QFont& Font);

  void setFont(const QFont& Font);
  [[nodiscard]] const QFont& font() const { return font_; }
  // The view's size; the text wraps at its width less the margins.
  void setViewSize(QSize Size) { view_ = Size; }

  // The text changed from Offset on; or all of it, which starts again at the top.
  void textChangedFrom(qsizetype Offset) { layout_.invalidateFrom(Offset); }
  void textReplaced();

  // The first display line shown.
  [[nodiscard]] qsizetype top() const { return top_; }
  // Scrolls to Top, kept within the lines; whether the view moved.
  bool scrollTo(qsizetype Top);
  // Scrolls as little as shows Offset's line.
  void scrollToShow(qsizetype Offset);
  // After the width changed: the line that holds the old top's first offset.
  void keepTopOffset();
  [[nodiscard]] qsizetype visibleLineCount() const;
  [[nodiscard]] qreal lineHeight() const;
  // All display lines, laying out the whole text (for a scroll bar's range).
  [[nodiscard]] qsizetype allLineCount();

  [[nodiscard]] qsizetype lineOfOffset(qsizetype Offset);
  // The offset nearest to Point.
  [[nodiscard]] qsizetype offsetAt(const QPoint& Point);
  // The box of the character at Offset, empty where it is not shown.
  [[nodiscard]] QRect characterRect(qsizetype Offset);
  // The display line that holds Offset: its first offset and the first of the
  // next line.
  [[nodiscard]] std::pair<qsizetype, qsizetype> displayLineAround(qsizetype Offset);
  // The cursor's box, after the composed text's cursor.
  [[nodiscard]] QRect cursorRect();

  void paint(QPainter& Painter, const QPalette& Colours, const Marks& Marks);
  // The band's colour in Colours: the selection's, faint, so that the text
  // stays as readable as around it.
  [[nodiscard]] static QColor bandColour(const QPalette& Colours);

  // DisplayLines, for the model's moves by line.
  qsizetype lineOf(qsizetype Offset) override { return lineOfOffset(Offset); }
  Line line(qsizetype Index) override { return layout_.line(Index); }
  qsizetype lineCountThrough(qsizetype Index) override;
  double xOf(qsizetype Offset) override;
  qsizetype offsetAt(qsizetype Index, double X) override;

 private:
  // The wrap layout at the present width.
  [[nodiscard]] WrapLayout& wrapped();
  [[nodiscard]] QPointF lineOrigin(qsizetype Index) const;
  // The display line that shows the composed text, or -1.
  [[nodiscard]] qsizetype compositionLine();
  // Lays out display line Index; with Composing, the line that holds the
  // cursor also shows the text being composed there.
  void prepareLayout(QTextLayout& Layout, qsizetype Index, bool Composing = false,
                     QList<QTextLayout::FormatRange> Formats = {});
  // The band and the marked characters of display line Index as formats.
  [[nodiscard]] QList<QTextLayout::FormatRange> marksOf(qsizetype Index, const Marks& Marks) const;

  const MemoModel& model_;
  const Preedit& preedit_;
  QFont font_;
  QSize view_;
  qsizetype top_ = 0;
  WrapLayout layout_;
};

}  // namespace voskelin::memo
