// SPDX-License-Identifier: MIT
#include "lazy_memo.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDrag>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextLayout>
#include <QWheelEvent>
#include <algorithm>
#include <limits>
#include <utility>

#include "lazy_memo_accessible.h"
#include "line_list.h"

namespace voskelin::platform {

namespace {

constexpr qreal kMargin = 4;  // around the text, as in Qt's text boxes

// How far either side of the cursor an input method sees of its paragraph.
constexpr int kSurroundingReach = 1000;

// The width of a character in Font.
WrapLayout::CharWidth charWidthOf(const QFont& Font) {
  return [metrics = QFontMetricsF(Font)](QChar Character) {
    return metrics.horizontalAdvance(Character);
  };
}

bool isTypedText(const QString& Text) {
  if (Text.isEmpty()) return false;
  return std::all_of(Text.begin(), Text.end(), [](QChar c) {
    return c.isPrint() || c.isSurrogate() || c == QLatin1Char('\t');
  });
}

QString normalizedLineBreaks(QString Text) {
  Text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  Text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return Text;
}

}  // namespace

LazyMemo::LazyMemo(QWidget* Parent)
    : QAbstractScrollArea(Parent), layout_(text_, charWidthOf(font())) {
  LazyMemoAccessible::install();
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_InputMethodEnabled);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  viewport()->setCursor(Qt::IBeamCursor);
  viewport()->setBackgroundRole(QPalette::Base);
  viewport()->setAutoFillBackground(true);
  setAcceptDrops(true);
  viewport()->setAcceptDrops(true);
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &LazyMemo::scrollTo);
}

LazyMemo::~LazyMemo() = default;

QSize LazyMemo::sizeHint() const {
  return QSize(256, 192);
}

// --- The line list -------------------------------------------------------

QStringList LazyMemo::lines() const {
  return linesOf(text_);
}

void LazyMemo::setLines(const QStringList& NewLines) {
  setTextByProgram(textOf(NewLines));
}

void LazyMemo::clearLines() {
  setTextByProgram(QString());
}

void LazyMemo::addLine(QString Line) {
  const QChar lineBreak(QLatin1Char('\n'));
  if (text_.isEmpty()) {
    Line.append(lineBreak);  // no copy of a cloud
    setTextByProgram(std::move(Line));
  } else if (text_.endsWith(lineBreak)) {
    setTextByProgram(text_ + Line + lineBreak);
  } else {
    setTextByProgram(text_ + lineBreak + Line);
  }
}

QString LazyMemo::line(int Index) const {
  return lines().value(Index);
}

int LazyMemo::lineCount() const {
  const int breaks = static_cast<int>(text_.count(QLatin1Char('\n')));
  return text_.isEmpty() || text_.endsWith(QLatin1Char('\n')) ? breaks : breaks + 1;
}

voskelin::Lines LazyMemo::ansiLines() const {
  return ansiLinesOf(text_);
}

void LazyMemo::setPlainText(const QString& Text) {
  setTextByProgram(normalizedLineBreaks(Text));
}

void LazyMemo::setReadOnly(bool ReadOnly) {
  readOnly_ = ReadOnly;
  setAttribute(Qt::WA_InputMethodEnabled, !ReadOnly);
  viewport()->update();
}

QString LazyMemo::selectedText() const {
  return text_.mid(selectionStart(), selectionEnd() - selectionStart());
}

// --- Editing -------------------------------------------------------------

// What the program writes is not the user's editing: it clears undo, as the
// memos users know do, and keeps a cloud from piling up in the undo history
// at every key release.
void LazyMemo::setTextByProgram(QString Text) {
  // The text before is freed at once, unless a screen reader is told of it.
  QString before;
  if (QAccessible::isActive()) before = text_;
  text_ = std::move(Text);
  preedit_.clear();
  const int oldCursor = std::exchange(cursor_, static_cast<int>(text_.size()));
  const int oldAnchor = std::exchange(anchor_, cursor_);
  history_.clear();
  desiredX_ = -1;
  top_ = 0;
  layout_.invalidateAll();
  syncScrollBar();
  viewport()->update();
  if (QAccessible::isActive()) {
    QAccessibleTextUpdateEvent event(this, 0, before, text_);
    QAccessible::updateAccessibility(&event);
    announceCaret(oldCursor, oldAnchor);
  }
}

void LazyMemo::replace(int From, int To, const QString& With, bool Typing) {
  if (readOnly_) return;
  changed(history_.replace(text_, From, To, With, Typing));
}

void LazyMemo::changed(const EditHistory::Change& Change) {
  const int oldCursor =
      std::exchange(cursor_, Change.position + static_cast<int>(Change.inserted.size()));
  const int oldAnchor = std::exchange(anchor_, cursor_);
  desiredX_ = -1;
  layout_.invalidateFrom(Change.position);
  ensureCursorVisible();  // also brings the scroll bar up to date
  restartBlink();
  viewport()->update();
  if (QAccessible::isActive()) {
    if (Change.removed.isEmpty()) {
      QAccessibleTextInsertEvent event(this, Change.position, Change.inserted);
      QAccessible::updateAccessibility(&event);
    } else if (Change.inserted.isEmpty()) {
      QAccessibleTextRemoveEvent event(this, Change.position, Change.removed);
      QAccessible::updateAccessibility(&event);
    } else {
      QAccessibleTextUpdateEvent event(this, Change.position, Change.removed, Change.inserted);
      QAccessible::updateAccessibility(&event);
    }
    announceCaret(oldCursor, oldAnchor);
  }
}

void LazyMemo::announceCaret(int OldCursor, int OldAnchor) {
  if (hasFocus() && (cursor_ != OldCursor || anchor_ != OldAnchor)) {
    QGuiApplication::inputMethod()->update(Qt::ImQueryInput);
  }
  if (!QAccessible::isActive()) return;
  const bool hadSelection = OldCursor != OldAnchor;
  if ((hadSelection || hasSelection()) && (qMin(OldCursor, OldAnchor) != selectionStart() ||
                                           qMax(OldCursor, OldAnchor) != selectionEnd())) {
    QAccessibleTextSelectionEvent event(this, hasSelection() ? selectionStart() : -1,
                                        hasSelection() ? selectionEnd() : -1);
    event.setCursorPosition(cursor_);
    QAccessible::updateAccessibility(&event);
  }
  if (cursor_ != OldCursor) {
    QAccessibleTextCursorEvent event(this, cursor_);
    QAccessible::updateAccessibility(&event);
  }
}

void LazyMemo::replaceText(int From, int To, const QString& With) {
  const int size = static_cast<int>(text_.size());
  From = std::clamp(From, 0, size);
  To = std::clamp(To, From, size);
  replace(From, To, normalizedLineBreaks(With), false);
}

void LazyMemo::insertTyped(const QString& Text) {
  const bool typing = !hasSelection() && Text.size() == 1 && Text != QLatin1String("\n");
  replace(selectionStart(), selectionEnd(), Text, typing);
}

void LazyMemo::deleteSelectionOr(int From, int To) {
  if (hasSelection()) {
    replace(selectionStart(), selectionEnd(), QString(), false);
    return;
  }
  From = std::clamp(From, 0, static_cast<int>(text_.size()));
  To = std::clamp(To, 0, static_cast<int>(text_.size()));
  if (From < To) replace(From, To, QString(), false);
}

// Lays out nothing: a cloud selected for auto-copy at every key release
// must cost no more than its copy.
void LazyMemo::selectAll() {
  const int oldAnchor = std::exchange(anchor_, 0);
  const int oldCursor = std::exchange(cursor_, static_cast<int>(text_.size()));
  viewport()->update();
  announceCaret(oldCursor, oldAnchor);
}

void LazyMemo::copy() {
  if (hasSelection()) QGuiApplication::clipboard()->setText(selectedText());
}

void LazyMemo::cut() {
  if (!hasSelection() || readOnly_) return;
  copy();
  replace(selectionStart(), selectionEnd(), QString(), false);
}

void LazyMemo::paste() {
  if (readOnly_) return;
  const QString pasted = normalizedLineBreaks(QGuiApplication::clipboard()->text());
  if (!pasted.isEmpty()) replace(selectionStart(), selectionEnd(), pasted, false);
}

void LazyMemo::undo() {
  if (readOnly_) return;
  if (const auto change = history_.undo(text_)) changed(*change);
}

void LazyMemo::redo() {
  if (readOnly_) return;
  if (const auto change = history_.redo(text_)) changed(*change);
}

// --- Layout --------------------------------------------------------------

WrapLayout& LazyMemo::wrapped() const {
  layout_.setWidth(viewport()->width() - 2 * kMargin);
  return layout_;
}

qreal LazyMemo::lineHeight() const {
  return qCeil(QFontMetricsF(font()).lineSpacing());
}

int LazyMemo::visibleLineCount() const {
  return qMax(1, static_cast<int>((viewport()->height() - 2 * kMargin) / lineHeight()));
}

int LazyMemo::lineOfOffset(int Offset) const {
  return wrapped().lineOfOffset(Offset);
}

QPointF LazyMemo::lineOrigin(int Index) const {
  return QPointF(kMargin, kMargin + (Index - top_) * lineHeight());
}

int LazyMemo::compositionLine() const {
  return preedit_.isEmpty() ? -1 : lineOfOffset(cursor_);
}

void LazyMemo::prepareLayout(QTextLayout& Layout, int Index, bool Composing) const {
  const WrapLayout::Line& line = layout_.line(Index);
  Layout.setText(text_.mid(line.start, line.length));
  Layout.setFont(font());
  if (Composing && Index == compositionLine()) {
    const int at = cursor_ - line.start;
    Layout.setPreeditArea(at, preedit_);
    QList<QTextLayout::FormatRange> formats = preeditFormats_;
    for (QTextLayout::FormatRange& range : formats) range.start += at;
    Layout.setFormats(formats);
  }
  QTextOption option;
  option.setWrapMode(QTextOption::NoWrap);
  option.setTextDirection(Qt::LeftToRight);
  option.setTabStopDistance(WrapLayout::kTabColumns * layout_.advance(QLatin1Char(' ')));
  Layout.setTextOption(option);
  Layout.setCacheEnabled(true);
  Layout.beginLayout();
  QTextLine textLine = Layout.createLine();
  textLine.setPosition(QPointF(0, 0));
  Layout.endLayout();
}

qreal LazyMemo::xOfOffset(int Offset) const {
  const int index = lineOfOffset(Offset);
  QTextLayout layout;
  prepareLayout(layout, index);
  return layout.lineAt(0).cursorToX(Offset - layout_.line(index).start);
}

int LazyMemo::offsetAtX(int Line, qreal X) const {
  wrapped().layoutThroughLine(Line);
  Line = std::clamp(Line, 0, layout_.lineCount() - 1);
  const WrapLayout::Line& line = layout_.line(Line);
  QTextLayout layout;
  prepareLayout(layout, Line);
  int column = layout.lineAt(0).xToCursor(X);
  // The end of a wrapped line is the start of the next: stay on this one.
  if (line.next == line.start + line.length && column >= line.length && line.length > 0) {
    column = line.length - 1;
  }
  return line.start + column;
}

int LazyMemo::offsetAt(const QPoint& Point) const {
  const int line = top_ + static_cast<int>(qFloor((Point.y() - kMargin) / lineHeight()));
  return offsetAtX(qMax(0, line), Point.x() - kMargin);
}

QRect LazyMemo::characterRect(int Offset) const {
  if (Offset < 0 || Offset >= text_.size()) return {};
  // A character below the view needs no layout of all the text before it.
  const int last = top_ + visibleLineCount();
  wrapped().layoutThroughLine(last);
  if (Offset >= layout_.line(std::min(last, layout_.lineCount() - 1)).next) return {};
  const int line = lineOfOffset(Offset);
  if (line < top_ || line >= top_ + visibleLineCount()) return {};
  const QPointF origin = lineOrigin(line);
  const qreal x = origin.x() + xOfOffset(Offset);
  return QRectF(x, origin.y(), layout_.advance(text_[Offset]), lineHeight()).toAlignedRect();
}

std::pair<int, int> LazyMemo::displayLineAround(int Offset) const {
  const WrapLayout::Line& line = layout_.line(lineOfOffset(Offset));
  return {line.start, std::min(line.next, static_cast<int>(text_.size()))};
}

QRect LazyMemo::cursorRect() const {
  const int index = lineOfOffset(cursor_);
  QTextLayout layout;
  prepareLayout(layout, index, true);
  const int column =
      cursor_ - layout_.line(index).start + (preedit_.isEmpty() ? 0 : preeditCursor_);
  const QPointF origin = lineOrigin(index);
  const qreal x = origin.x() + layout.lineAt(0).cursorToX(column);
  return QRect(qFloor(x), qFloor(origin.y()), 1, static_cast<int>(lineHeight()));
}

// --- Movement ------------------------------------------------------------

int LazyMemo::wordEndAfter(int Offset) const {
  const int size = static_cast<int>(text_.size());
  while (Offset < size && text_[Offset].isSpace()) ++Offset;
  while (Offset < size && !text_[Offset].isSpace()) ++Offset;
  return Offset;
}

int LazyMemo::wordStartBefore(int Offset) const {
  while (Offset > 0 && text_[Offset - 1].isSpace()) --Offset;
  while (Offset > 0 && !text_[Offset - 1].isSpace()) --Offset;
  return Offset;
}

void LazyMemo::setCursorPosition(int Position, bool KeepAnchor) {
  select(KeepAnchor ? anchor_ : Position, Position);
}

void LazyMemo::select(int Anchor, int Position) {
  const int size = static_cast<int>(text_.size());
  const int oldCursor = std::exchange(cursor_, std::clamp(Position, 0, size));
  const int oldAnchor = std::exchange(anchor_, std::clamp(Anchor, 0, size));
  ensureCursorVisible();
  restartBlink();
  viewport()->update();
  announceCaret(oldCursor, oldAnchor);
}

bool LazyMemo::moveByKey(QKeyEvent* Event) {
  const int size = static_cast<int>(text_.size());
  const auto step = [&](int From, int By) {
    int to = std::clamp(From + By, 0, size);
    if (to > 0 && to < size && text_[to].isLowSurrogate()) to += By;
    return std::clamp(to, 0, size);
  };
  const auto vertical = [&](int Count) {
    if (desiredX_ < 0) desiredX_ = xOfOffset(cursor_);
    const int target = lineOfOffset(cursor_) + Count;
    if (target < 0) return 0;
    wrapped().layoutThroughLine(target);
    if (target >= layout_.lineCount()) return size;
    return offsetAtX(target, desiredX_);
  };
  const int line = lineOfOffset(cursor_);
  const WrapLayout::Line current = layout_.line(line);  // a copy: moving may lay out more lines
  const bool softEnd = current.next == current.start + current.length && current.length > 0;
  struct Move {
    QKeySequence::StandardKey move;
    QKeySequence::StandardKey select;
    bool keepsColumn;
  };
  const Move moves[] = {
      {QKeySequence::MoveToNextChar, QKeySequence::SelectNextChar, false},
      {QKeySequence::MoveToPreviousChar, QKeySequence::SelectPreviousChar, false},
      {QKeySequence::MoveToNextWord, QKeySequence::SelectNextWord, false},
      {QKeySequence::MoveToPreviousWord, QKeySequence::SelectPreviousWord, false},
      {QKeySequence::MoveToNextLine, QKeySequence::SelectNextLine, true},
      {QKeySequence::MoveToPreviousLine, QKeySequence::SelectPreviousLine, true},
      {QKeySequence::MoveToNextPage, QKeySequence::SelectNextPage, true},
      {QKeySequence::MoveToPreviousPage, QKeySequence::SelectPreviousPage, true},
      {QKeySequence::MoveToStartOfLine, QKeySequence::SelectStartOfLine, false},
      {QKeySequence::MoveToEndOfLine, QKeySequence::SelectEndOfLine, false},
      {QKeySequence::MoveToStartOfDocument, QKeySequence::SelectStartOfDocument, false},
      {QKeySequence::MoveToEndOfDocument, QKeySequence::SelectEndOfDocument, false},
  };
  for (const Move& m : moves) {
    const bool select = Event->matches(m.select);
    if (!select && !Event->matches(m.move)) continue;
    int target = cursor_;
    switch (m.move) {
      case QKeySequence::MoveToNextChar:
        target = !select && hasSelection() ? selectionEnd() : step(cursor_, 1);
        break;
      case QKeySequence::MoveToPreviousChar:
        target = !select && hasSelection() ? selectionStart() : step(cursor_, -1);
        break;
      case QKeySequence::MoveToNextWord:
        target = wordEndAfter(cursor_);
        break;
      case QKeySequence::MoveToPreviousWord:
        target = wordStartBefore(cursor_);
        break;
      case QKeySequence::MoveToNextLine:
        target = vertical(1);
        break;
      case QKeySequence::MoveToPreviousLine:
        target = vertical(-1);
        break;
      case QKeySequence::MoveToNextPage:
        scrollTo(top_ + visibleLineCount());
        target = vertical(visibleLineCount());
        break;
      case QKeySequence::MoveToPreviousPage:
        scrollTo(top_ - visibleLineCount());
        target = vertical(-visibleLineCount());
        break;
      case QKeySequence::MoveToStartOfLine:
        target = current.start;
        break;
      case QKeySequence::MoveToEndOfLine:
        target = softEnd ? current.start + current.length - 1 : current.start + current.length;
        break;
      case QKeySequence::MoveToStartOfDocument:
        target = 0;
        break;
      default:
        target = size;
        break;
    }
    const qreal column = desiredX_;
    setCursorPosition(target, select);
    desiredX_ = m.keepsColumn ? column : -1;
    return true;
  }
  return false;
}

void LazyMemo::scrollTo(int Top) {
  Top = qMax(0, Top);
  const int visible = visibleLineCount();
  wrapped().layoutThroughLine(Top + visible);
  const int lastTop = qMax(0, layout_.lineCount() - visible);
  if (layout_.complete() && Top > lastTop) Top = lastTop;
  if (Top != top_) {
    top_ = Top;
    viewport()->update();
  }
  syncScrollBar();
}

void LazyMemo::syncScrollBar() {
  if (verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff) return;
  // A memo with a scroll bar lays out all its text, to know the bar's range.
  wrapped().layoutThroughLine(std::numeric_limits<int>::max());
  const int visible = visibleLineCount();
  QScrollBar* bar = verticalScrollBar();
  const QSignalBlocker quiet(bar);
  bar->setRange(0, qMax(0, layout_.lineCount() - visible));
  bar->setPageStep(visible);
  bar->setValue(top_);
}

void LazyMemo::ensureCursorVisible() {
  const int line = lineOfOffset(cursor_);
  const int visible = visibleLineCount();
  if (line < top_) {
    top_ = line;
  } else if (line >= top_ + visible) {
    top_ = line - visible + 1;
  }
  syncScrollBar();
}

void LazyMemo::restartBlink() {
  cursorShown_ = true;
  const int flash = QApplication::cursorFlashTime();
  if (hasFocus() && flash > 0) {
    blink_.start(flash / 2, this);
  } else {
    blink_.stop();
  }
}

// --- Events --------------------------------------------------------------

// The edit commands' keys, which the memo claims before any shortcut of its
// window can.
LazyMemo::Command LazyMemo::editCommandOf(const QKeyEvent* Key) {
  struct Binding {
    QKeySequence::StandardKey key;
    Command command;
  };
  static const Binding bindings[] = {
      {QKeySequence::SelectAll, &LazyMemo::selectAll},
      {QKeySequence::Copy, &LazyMemo::copy},
      {QKeySequence::Cut, &LazyMemo::cut},
      {QKeySequence::Paste, &LazyMemo::paste},
      {QKeySequence::Undo, &LazyMemo::undo},
      {QKeySequence::Redo, &LazyMemo::redo},
  };
  for (const Binding& binding : bindings) {
    if (Key->matches(binding.key)) return binding.command;
  }
  return nullptr;
}

bool LazyMemo::event(QEvent* Event) {
  if (Event->type() == QEvent::ShortcutOverride) {
    auto* key = static_cast<QKeyEvent*>(Event);
    const bool command =
        (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (editCommandOf(key) || (!command && !readOnly_ && isTypedText(key->text()))) {
      Event->accept();
      return true;
    }
  }
  // A memo that keeps Tab types it instead of passing the focus on.
  if (Event->type() == QEvent::KeyPress && !tabChangesFocus_ && !readOnly_) {
    auto* key = static_cast<QKeyEvent*>(Event);
    if (key->key() == Qt::Key_Tab && !(key->modifiers() & ~Qt::KeypadModifier)) {
      keyPressEvent(key);
      return true;
    }
  }
  return QAbstractScrollArea::event(Event);
}

void LazyMemo::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  const int visible = visibleLineCount() + 1;
  wrapped().layoutThroughLine(top_ + visible);
  const int last = qMin(layout_.lineCount(), top_ + visible);
  // As in the memos users know, the selection shows only while the memo has
  // the focus: the cloud that auto-copy selects does not glare at the user.
  const int from = hasFocus() ? selectionStart() : 0;
  const int to = hasFocus() ? selectionEnd() : 0;
  const QPalette& colours = palette();
  // Only a cursor within the lines shown is drawn: finding its line would lay
  // out all the text before it.
  const bool cursorShown = hasFocus() && cursorShown_ && !readOnly_ && top_ < last &&
                           cursor_ >= layout_.line(top_).start &&
                           cursor_ < layout_.line(last - 1).next;
  const int cursorLine = cursorShown ? lineOfOffset(cursor_) : -1;
  const int dropLine = dropOffset_ >= 0 ? lineOfOffset(dropOffset_) : -1;
  const qreal spaceWidth = layout_.advance(QLatin1Char(' '));
  painter.setPen(colours.color(QPalette::Text));
  for (int i = top_; i < last; ++i) {
    const WrapLayout::Line& line = layout_.line(i);
    QTextLayout layout;
    prepareLayout(layout, i, true);
    QList<QTextLayout::FormatRange> selections;
    const int a = qMax(from, line.start);
    const int b = qMin(to, line.start + line.length);
    if (a < b) {
      QTextLayout::FormatRange range;
      range.start = a - line.start;
      range.length = b - a;
      range.format.setBackground(colours.brush(QPalette::Highlight));
      range.format.setForeground(colours.brush(QPalette::HighlightedText));
      selections.append(range);
    }
    const QPointF origin = lineOrigin(i);
    layout.draw(&painter, origin, selections);
    const int lineBreak = line.start + line.length;
    if (line.next == lineBreak + 1 && from <= lineBreak && lineBreak < to) {  // a selected break
      painter.fillRect(QRectF(origin.x() + layout.lineAt(0).naturalTextWidth(), origin.y(),
                              spaceWidth, lineHeight()),
                       colours.brush(QPalette::Highlight));
    }
    const bool composing = !preedit_.isEmpty() && i == compositionLine();
    if (i == cursorLine) {
      const int column = cursor_ - line.start + (composing ? preeditCursor_ : 0);
      layout.drawCursor(&painter, origin, column, 1);
    }
    if (i == dropLine) layout.drawCursor(&painter, origin, dropOffset_ - line.start, 2);
  }
}

void LazyMemo::resizeEvent(QResizeEvent* Event) {
  QAbstractScrollArea::resizeEvent(Event);
  const int topOffset = top_ < layout_.lineCount() ? layout_.line(top_).start : 0;
  top_ = lineOfOffset(topOffset);
  syncScrollBar();
}

void LazyMemo::changeEvent(QEvent* Event) {
  QAbstractScrollArea::changeEvent(Event);
  if (Event->type() == QEvent::FontChange || Event->type() == QEvent::StyleChange) {
    layout_.setCharWidth(charWidthOf(font()));
    viewport()->update();
  }
}

void LazyMemo::keyPressEvent(QKeyEvent* Event) {
  const auto command = editCommandOf(Event);
  // A read-only memo takes only the commands that leave the text alone; its
  // other keys, Enter among them, go on to the dialog's default button.
  const bool allowed = !readOnly_ || command == &LazyMemo::selectAll || command == &LazyMemo::copy;
  if (moveByKey(Event)) {
    if (Event->modifiers() & Qt::ShiftModifier) offerPrimarySelection();
  } else if (command && allowed) {
    (this->*command)();
    if (command == &LazyMemo::selectAll) offerPrimarySelection();
  } else if (readOnly_ || !editByKey(Event)) {
    Event->ignore();
    return;
  }
  Event->accept();
}

bool LazyMemo::editByKey(const QKeyEvent* Event) {
  if (Event->matches(QKeySequence::DeleteStartOfWord)) {
    deleteSelectionOr(wordStartBefore(cursor_), cursor_);
  } else if (Event->matches(QKeySequence::DeleteEndOfWord)) {
    deleteSelectionOr(cursor_, wordEndAfter(cursor_));
  } else if (Event->matches(QKeySequence::Delete)) {
    const bool pair = cursor_ + 1 < text_.size() && text_[cursor_].isHighSurrogate();
    deleteSelectionOr(cursor_, cursor_ + (pair ? 2 : 1));
  } else if (Event->key() == Qt::Key_Backspace &&
             !(Event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier))) {
    const bool pair = cursor_ > 1 && text_[cursor_ - 1].isLowSurrogate();
    deleteSelectionOr(cursor_ - (pair ? 2 : 1), cursor_);
  } else if (Event->matches(QKeySequence::InsertParagraphSeparator) ||
             Event->matches(QKeySequence::InsertLineSeparator)) {
    insertTyped(QStringLiteral("\n"));
  } else if (!(Event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) &&
             isTypedText(Event->text())) {
    insertTyped(Event->text());
  } else {
    return false;
  }
  return true;
}

void LazyMemo::keyReleaseEvent(QKeyEvent* Event) {
  QAbstractScrollArea::keyReleaseEvent(Event);
  if (!Event->isAutoRepeat()) Q_EMIT keyUp(Event->key(), Event->modifiers());
}

void LazyMemo::mousePressEvent(QMouseEvent* Event) {
  if (!preedit_.isEmpty()) QGuiApplication::inputMethod()->commit();
  const QPoint point = Event->position().toPoint();
  if (Event->button() == Qt::MiddleButton) {
    pastePrimarySelection(point);
    return;
  }
  if (Event->button() != Qt::LeftButton) return;
  const int at = offsetAt(point);
  if (tripleClick_.isActive() &&
      (point - doubleClickPoint_).manhattanLength() < QApplication::startDragDistance()) {
    // The third click: the whole line, without its line break.
    tripleClick_.stop();
    const QChar lineBreak(QLatin1Char('\n'));
    const int start = at > 0 ? static_cast<int>(text_.lastIndexOf(lineBreak, at - 1)) + 1 : 0;
    const int end = static_cast<int>(text_.indexOf(lineBreak, at));
    select(start, end < 0 ? static_cast<int>(text_.size()) : end);
    offerPrimarySelection();
    return;
  }
  const bool extend = Event->modifiers() & Qt::ShiftModifier;
  if (!extend && hasSelection() && at >= selectionStart() && at < selectionEnd()) {
    mayDrag_ = true;  // a drag of the selection, or a click in it
    pressPoint_ = point;
    return;
  }
  selectingWithMouse_ = true;
  setCursorPosition(at, extend);
}

void LazyMemo::mouseMoveEvent(QMouseEvent* Event) {
  if (!(Event->buttons() & Qt::LeftButton)) return;
  const QPoint point = Event->position().toPoint();
  if (mayDrag_) {
    if ((point - pressPoint_).manhattanLength() >= QApplication::startDragDistance()) {
      mayDrag_ = false;
      dragSelection();
    }
    return;
  }
  if (selectingWithMouse_) setCursorPosition(offsetAt(point), true);
}

void LazyMemo::mouseReleaseEvent(QMouseEvent* Event) {
  if (Event->button() == Qt::LeftButton) {
    if (mayDrag_) setCursorPosition(offsetAt(Event->position().toPoint()));
    if (selectingWithMouse_) offerPrimarySelection();
    mayDrag_ = false;
    selectingWithMouse_ = false;
  }
  Event->setAccepted(Event->button() == Qt::LeftButton || Event->button() == Qt::MiddleButton);
}

void LazyMemo::mouseDoubleClickEvent(QMouseEvent* Event) {
  if (Event->button() != Qt::LeftButton) return;
  mayDrag_ = false;
  selectingWithMouse_ = false;
  const int at = offsetAt(Event->position().toPoint());
  int start = at;
  int end = at;
  while (start > 0 && !text_[start - 1].isSpace()) --start;
  while (end < text_.size() && !text_[end].isSpace()) ++end;
  select(start, end);
  offerPrimarySelection();
  doubleClickPoint_ = Event->position().toPoint();
  tripleClick_.start(QApplication::doubleClickInterval(), this);
}

void LazyMemo::offerPrimarySelection() {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (hasSelection() && clipboard->supportsSelection()) {
    clipboard->setText(selectedText(), QClipboard::Selection);
  }
}

void LazyMemo::pastePrimarySelection(const QPoint& Point) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (readOnly_ || !clipboard->supportsSelection()) return;
  const QString pasted = normalizedLineBreaks(clipboard->text(QClipboard::Selection));
  if (pasted.isEmpty()) return;
  const int at = offsetAt(Point);
  setCursorPosition(at);
  replace(at, at, pasted, false);
}

void LazyMemo::dragSelection() {
  const int from = selectionStart();
  const int to = selectionEnd();
  const QString dragged = selectedText();
  auto* data = new QMimeData;
  data->setText(dragged);
  QDrag drag(this);
  drag.setMimeData(data);
  movedWithin_ = false;
  const Qt::DropActions actions = readOnly_ ? Qt::CopyAction : Qt::CopyAction | Qt::MoveAction;
  const Qt::DropAction done = drag.exec(actions, readOnly_ ? Qt::CopyAction : Qt::MoveAction);
  // Moved to another place: the text leaves here, if it is still as dragged.
  if (done == Qt::MoveAction && !movedWithin_ && to <= text_.size() &&
      QStringView(text_).mid(from, to - from) == dragged) {
    replace(from, to, QString(), false);
  }
  movedWithin_ = false;
}

void LazyMemo::dragEnterEvent(QDragEnterEvent* Event) {
  dragMoveEvent(Event);
}

// Shows where the text would go, if the memo takes it.
void LazyMemo::dragMoveEvent(QDragMoveEvent* Event) {
  if (readOnly_ || !Event->mimeData()->hasText()) {
    Event->ignore();
    return;
  }
  dropOffset_ = offsetAt(Event->position().toPoint());
  viewport()->update();
  Event->acceptProposedAction();
}

void LazyMemo::dragLeaveEvent(QDragLeaveEvent*) {
  dropOffset_ = -1;
  viewport()->update();
}

void LazyMemo::dropEvent(QDropEvent* Event) {
  dropOffset_ = -1;
  viewport()->update();
  if (readOnly_ || !Event->mimeData()->hasText()) {
    Event->ignore();
    return;
  }
  const QString dropped = normalizedLineBreaks(Event->mimeData()->text());
  int at = offsetAt(Event->position().toPoint());
  if (Event->source() == this && Event->proposedAction() == Qt::MoveAction) {
    movedWithin_ = true;  // the drag does not remove the text again
    if (at >= selectionStart() && at <= selectionEnd()) {  // onto itself
      Event->acceptProposedAction();
      return;
    }
    const int from = selectionStart();
    const int to = selectionEnd();
    replace(from, to, QString(), false);
    if (at > to) at -= to - from;
  }
  replace(at, at, dropped, false);
  select(at, at + static_cast<int>(dropped.size()));
  setFocus(Qt::MouseFocusReason);
  Event->acceptProposedAction();
}

void LazyMemo::wheelEvent(QWheelEvent* Event) {
  const int steps = Event->angleDelta().y() / 120 * QApplication::wheelScrollLines();
  scrollTo(top_ - steps);
  Event->accept();
}

void LazyMemo::focusInEvent(QFocusEvent* Event) {
  QAbstractScrollArea::focusInEvent(Event);
  restartBlink();
  viewport()->update();
  if (entry_.focusIn(Event->reason())) Q_EMIT enter();
}

void LazyMemo::focusOutEvent(QFocusEvent* Event) {
  entry_.focusOut(Event->reason());
  QAbstractScrollArea::focusOutEvent(Event);
  blink_.stop();
  viewport()->update();
}

QMenu* LazyMemo::createContextMenu() {
  auto* menu = new QMenu(this);
  const auto add = [&](const QString& Caption, QKeySequence::StandardKey Key, bool Enabled,
                       void (LazyMemo::*Slot)()) {
    QAction* action = menu->addAction(Caption, this, Slot);
    action->setShortcut(QKeySequence(Key));
    action->setEnabled(Enabled);
  };
  if (readOnly_) {
    add(tr("&Copy"), QKeySequence::Copy, hasSelection(), &LazyMemo::copy);
    menu->addSeparator();
    add(tr("Select All"), QKeySequence::SelectAll, !text_.isEmpty(), &LazyMemo::selectAll);
    return menu;
  }
  const bool pasteable = !QGuiApplication::clipboard()->text().isEmpty();
  add(tr("&Undo"), QKeySequence::Undo, isUndoAvailable(), &LazyMemo::undo);
  add(tr("&Redo"), QKeySequence::Redo, isRedoAvailable(), &LazyMemo::redo);
  menu->addSeparator();
  add(tr("Cu&t"), QKeySequence::Cut, hasSelection(), &LazyMemo::cut);
  add(tr("&Copy"), QKeySequence::Copy, hasSelection(), &LazyMemo::copy);
  add(tr("&Paste"), QKeySequence::Paste, pasteable, &LazyMemo::paste);
  QAction* remove = menu->addAction(tr("Delete"), this, [this] { deleteSelectionOr(0, 0); });
  remove->setEnabled(hasSelection());
  menu->addSeparator();
  add(tr("Select All"), QKeySequence::SelectAll, !text_.isEmpty(), &LazyMemo::selectAll);
  return menu;
}

void LazyMemo::contextMenuEvent(QContextMenuEvent* Event) {
  QMenu* menu = createContextMenu();
  menu->exec(Event->globalPos());
  delete menu;
}

void LazyMemo::inputMethodEvent(QInputMethodEvent* Event) {
  if (readOnly_) {
    Event->ignore();
    return;
  }
  const QString& commit = Event->commitString();
  if (!commit.isEmpty() || Event->replacementLength() > 0) {
    int from = selectionStart();
    int to = selectionEnd();
    if (!hasSelection() && Event->replacementLength() > 0) {
      const int size = static_cast<int>(text_.size());
      from = std::clamp(cursor_ + Event->replacementStart(), 0, size);
      to = std::clamp(from + Event->replacementLength(), from, size);
    }
    replace(from, to, normalizedLineBreaks(commit), commit.size() == 1 && from == to);
  }
  preedit_ = Event->preeditString();
  preeditCursor_ = static_cast<int>(preedit_.size());
  preeditFormats_.clear();
  for (const QInputMethodEvent::Attribute& attribute : Event->attributes()) {
    if (attribute.type == QInputMethodEvent::Cursor) {
      preeditCursor_ = std::clamp(attribute.start, 0, static_cast<int>(preedit_.size()));
    } else if (attribute.type == QInputMethodEvent::TextFormat) {
      const QTextCharFormat format = qvariant_cast<QTextFormat>(attribute.value).toCharFormat();
      if (format.isValid()) preeditFormats_.append({attribute.start, attribute.length, format});
    }
  }
  if (!preedit_.isEmpty() && preeditFormats_.isEmpty()) {
    // Composed text is underlined, as in Qt's own text boxes.
    QTextCharFormat underlined;
    underlined.setFontUnderline(true);
    preeditFormats_.append({0, static_cast<int>(preedit_.size()), underlined});
  }
  restartBlink();
  viewport()->update();
  Event->accept();
}

QVariant LazyMemo::inputMethodQuery(Qt::InputMethodQuery Query) const {
  // An input method sees the cursor's paragraph, at most kSurroundingReach
  // characters either side: a cloud is one paragraph of millions.
  const auto surrounding = [this] {
    int start = cursor_;
    const int first = qMax(0, cursor_ - kSurroundingReach);
    while (start > first && text_[start - 1] != QLatin1Char('\n')) --start;
    int end = cursor_;
    const int last = static_cast<int>(qMin(text_.size(), qsizetype{cursor_} + kSurroundingReach));
    while (end < last && text_[end] != QLatin1Char('\n')) ++end;
    return std::pair{start, end};
  };
  switch (Query) {
    case Qt::ImEnabled:
      return !readOnly_;
    case Qt::ImCursorRectangle:
      return cursorRect().translated(viewport()->pos());
    case Qt::ImFont:
      return font();
    case Qt::ImAbsolutePosition:
      return cursor_;
    case Qt::ImCurrentSelection:
      return selectedText();
    case Qt::ImSurroundingText: {
      const auto [start, end] = surrounding();
      return text_.mid(start, end - start);
    }
    case Qt::ImCursorPosition:
      return cursor_ - surrounding().first;
    case Qt::ImAnchorPosition: {
      const auto [start, end] = surrounding();
      return std::clamp(anchor_, start, end) - start;
    }
    case Qt::ImTextBeforeCursor: {
      const int start = surrounding().first;
      return text_.mid(start, cursor_ - start);
    }
    case Qt::ImTextAfterCursor: {
      const int end = surrounding().second;
      return text_.mid(cursor_, end - cursor_);
    }
    default:
      return QAbstractScrollArea::inputMethodQuery(Query);
  }
}

void LazyMemo::timerEvent(QTimerEvent* Event) {
  if (Event->timerId() == tripleClick_.timerId()) {
    tripleClick_.stop();
    return;
  }
  if (Event->timerId() != blink_.timerId()) {
    QAbstractScrollArea::timerEvent(Event);
    return;
  }
  cursorShown_ = !cursorShown_;
  viewport()->update(cursorRect().adjusted(-1, 0, 1, 0));
}

}  // namespace voskelin::platform
