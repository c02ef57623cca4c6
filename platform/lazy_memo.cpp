// SPDX-License-Identifier: MIT
#include "lazy_memo.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTextLayout>
#include <QWheelEvent>
#include <algorithm>
#include <utility>

#include "lazy_memo_accessible.h"
#include "line_list.h"

namespace voskelin::platform {

namespace {

constexpr qreal kMargin = 4;  // around the text, as in Qt's text boxes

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

void LazyMemo::addLine(const QString& Line) {
  const QChar lineBreak(QLatin1Char('\n'));
  if (text_.isEmpty() || text_.endsWith(lineBreak)) {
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

QString LazyMemo::selectedText() const {
  return text_.mid(selectionStart(), selectionEnd() - selectionStart());
}

// --- Editing -------------------------------------------------------------

// What the program writes is not the user's editing: it clears undo, as the
// memos users know do, and keeps a cloud from piling up in the undo history
// at every key release.
void LazyMemo::setTextByProgram(const QString& Text) {
  const QString before = std::exchange(text_, Text);
  const int oldCursor = std::exchange(cursor_, static_cast<int>(text_.size()));
  const int oldAnchor = std::exchange(anchor_, cursor_);
  history_.clear();
  desiredX_ = -1;
  top_ = 0;
  layout_.invalidateAll();
  viewport()->update();
  if (QAccessible::isActive()) {
    QAccessibleTextUpdateEvent event(this, 0, before, text_);
    QAccessible::updateAccessibility(&event);
    announceCaret(oldCursor, oldAnchor);
  }
}

void LazyMemo::replace(int From, int To, const QString& With, bool Typing) {
  changed(history_.replace(text_, From, To, With, Typing));
}

void LazyMemo::changed(const EditHistory::Change& Change) {
  const int oldCursor =
      std::exchange(cursor_, Change.position + static_cast<int>(Change.inserted.size()));
  const int oldAnchor = std::exchange(anchor_, cursor_);
  desiredX_ = -1;
  layout_.invalidateFrom(Change.position);
  ensureCursorVisible();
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
  if (!hasSelection()) return;
  copy();
  replace(selectionStart(), selectionEnd(), QString(), false);
}

void LazyMemo::paste() {
  const QString pasted = normalizedLineBreaks(QGuiApplication::clipboard()->text());
  if (!pasted.isEmpty()) replace(selectionStart(), selectionEnd(), pasted, false);
}

void LazyMemo::undo() {
  if (const auto change = history_.undo(text_)) changed(*change);
}

void LazyMemo::redo() {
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

void LazyMemo::prepareLayout(QTextLayout& Layout, int Index) const {
  const WrapLayout::Line& line = layout_.line(Index);
  Layout.setText(text_.mid(line.start, line.length));
  Layout.setFont(font());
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
  const QPointF origin = lineOrigin(lineOfOffset(cursor_));
  const qreal x = origin.x() + xOfOffset(cursor_);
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
}

void LazyMemo::ensureCursorVisible() {
  const int line = lineOfOffset(cursor_);
  const int visible = visibleLineCount();
  if (line < top_) {
    top_ = line;
  } else if (line >= top_ + visible) {
    top_ = line - visible + 1;
  }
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
    if (editCommandOf(key) || (!command && isTypedText(key->text()))) {
      Event->accept();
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
  const bool cursorShown = hasFocus() && cursorShown_ && top_ < last &&
                           cursor_ >= layout_.line(top_).start &&
                           cursor_ < layout_.line(last - 1).next;
  const int cursorLine = cursorShown ? lineOfOffset(cursor_) : -1;
  const qreal spaceWidth = layout_.advance(QLatin1Char(' '));
  painter.setPen(colours.color(QPalette::Text));
  for (int i = top_; i < last; ++i) {
    const WrapLayout::Line& line = layout_.line(i);
    QTextLayout layout;
    prepareLayout(layout, i);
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
    if (i == cursorLine) {
      layout.drawCursor(&painter, origin, cursor_ - line.start, 1);
    }
  }
}

void LazyMemo::resizeEvent(QResizeEvent* Event) {
  QAbstractScrollArea::resizeEvent(Event);
  const int topOffset = top_ < layout_.lineCount() ? layout_.line(top_).start : 0;
  top_ = lineOfOffset(topOffset);
}

void LazyMemo::changeEvent(QEvent* Event) {
  QAbstractScrollArea::changeEvent(Event);
  if (Event->type() == QEvent::FontChange || Event->type() == QEvent::StyleChange) {
    layout_.setCharWidth(charWidthOf(font()));
    viewport()->update();
  }
}

void LazyMemo::keyPressEvent(QKeyEvent* Event) {
  if (moveByKey(Event)) {
  } else if (const auto command = editCommandOf(Event)) {
    (this->*command)();
  } else if (Event->matches(QKeySequence::DeleteStartOfWord)) {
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
    Event->ignore();
    return;
  }
  Event->accept();
}

void LazyMemo::keyReleaseEvent(QKeyEvent* Event) {
  QAbstractScrollArea::keyReleaseEvent(Event);
  if (!Event->isAutoRepeat()) Q_EMIT keyUp(Event->key(), Event->modifiers());
}

void LazyMemo::mousePressEvent(QMouseEvent* Event) {
  if (Event->button() != Qt::LeftButton) return;
  setCursorPosition(offsetAt(Event->position().toPoint()), Event->modifiers() & Qt::ShiftModifier);
}

void LazyMemo::mouseMoveEvent(QMouseEvent* Event) {
  if (Event->buttons() & Qt::LeftButton)
    setCursorPosition(offsetAt(Event->position().toPoint()), true);
}

void LazyMemo::mouseReleaseEvent(QMouseEvent* Event) {
  Event->setAccepted(Event->button() == Qt::LeftButton);
}

void LazyMemo::mouseDoubleClickEvent(QMouseEvent* Event) {
  if (Event->button() != Qt::LeftButton) return;
  const int at = offsetAt(Event->position().toPoint());
  int start = at;
  int end = at;
  while (start > 0 && !text_[start - 1].isSpace()) --start;
  while (end < text_.size() && !text_[end].isSpace()) ++end;
  select(start, end);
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
  if (!Event->commitString().isEmpty()) insertTyped(Event->commitString());
  Event->accept();
}

QVariant LazyMemo::inputMethodQuery(Qt::InputMethodQuery Query) const {
  switch (Query) {
    case Qt::ImEnabled:
      return true;
    case Qt::ImCursorRectangle:
      return cursorRect();
    case Qt::ImCursorPosition:
      return cursor_;
    case Qt::ImAnchorPosition:
      return anchor_;
    default:
      return QAbstractScrollArea::inputMethodQuery(Query);
  }
}

void LazyMemo::timerEvent(QTimerEvent* Event) {
  if (Event->timerId() != blink_.timerId()) {
    QAbstractScrollArea::timerEvent(Event);
    return;
  }
  cursorShown_ = !cursorShown_;
  viewport()->update(cursorRect().adjusted(-1, 0, 1, 0));
}

}  // namespace voskelin::platform
