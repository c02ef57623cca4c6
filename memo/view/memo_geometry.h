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
// The top is kept as the offset of its first character, so the view stays on
// the text it shows while lines elsewhere are worked out; only the lines
// around what is shown are laid out (wrap_layout.h), and a line's number from
// the top, which a scroll bar shows, is worked out where the text is short
// and estimated where it is long.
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
#include <optional>
#include <utility>
#include <vector>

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

  // A text of at most this many units is laid out whole for a scroll bar,
  // which then counts its lines exactly.
  static constexpr qsizetype kCountedUnits = qsizetype{1} << 20;

  MemoGeometry(const MemoModel& Model, const Preedit& Composing, const QFont& Font);

  void setFont(const QFont& Font);
  [[nodiscard]] const QFont& font() const { return font_; }
  // The view's size; the text wraps at its width less the margins.
  void setViewSize(QSize Size) { view_ = Size; }

  // The text changed at Offset (Removed units gave way to Inserted); the
  // view stays on the text it shows. Or all of it, which starts again at
  // the top.
  void textChanged(qsizetype Offset, qsizetype Removed, qsizetype Inserted);
  void textReplaced();

  // The first display line shown, and its number from the top of the text
  // (estimated in a long text).
  [[nodiscard]] Line topLine();
  [[nodiscard]] qsizetype topIndex();
  // Scrolls so that line Index (as topIndex() counts) is the first shown,
  // or by Lines lines, without scrolling the last line above the bottom;
  // whether the view moved.
  bool scrollToIndex(qsizetype Index);
  bool scrollBy(qsizetype Lines);
  // Scrolls as little as shows Offset's line.
  void scrollToShow(qsizetype Offset);
  // After the width changed: the line that holds the old top's first offset.
  void keepTopOffset();
  [[nodiscard]] int visibleLineCount() const;
  [[nodiscard]] qreal lineHeight() const;
  // All display lines, for a scroll bar: counted where the text is short,
  // else estimated from the lines worked out.
  [[nodiscard]] qsizetype lineCount();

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
  Line lineAt(qsizetype Offset) override { return wrapped().lineAt(Offset); }
  std::optional<Line> lineAfter(const Line& Of) override { return wrapped().lineAfter(Of); }
  std::optional<Line> lineBefore(const Line& Of) override { return wrapped().lineBefore(Of); }
  double xOf(qsizetype Offset) override;
  qsizetype offsetAt(const Line& Of, double X) override;

 private:
  // The wrap layout at the present width.
  [[nodiscard]] WrapLayout& wrapped();
  // The lines shown, from the top: as many as fit, and the one cut at the
  // bottom.
  [[nodiscard]] std::vector<Line> shownLines();
  [[nodiscard]] QPointF lineOrigin(qsizetype Row) const;
  // Lays out Line; with Composing, where it holds the cursor, it also shows
  // the text being composed there.
  void prepareLayout(QTextLayout& Layout, const Line& Of, bool Composing = false,
                     QList<QTextLayout::FormatRange> Formats = {});
  [[nodiscard]] bool holdsCursor(const Line& Of) const;
  // The band and the marked characters of Line as formats.
  [[nodiscard]] QList<QTextLayout::FormatRange> marksOf(const Line& Of, const Marks& Marks) const;
  // Moves the top so that the lines below it fill the view, where they can.
  void fillToBottom();

  const MemoModel& model_;
  const Preedit& preedit_;
  QFont font_;
  QSize view_;
  qsizetype top_ = 0;  // the first offset of the first line shown
  WrapLayout layout_;
};

}  // namespace voskelin::memo
