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
#include <functional>
#include <limits>
#include <utility>

#include "lazy_memo_accessible.h"
#include "line_list.h"

namespace voskelin::platform {

namespace {

// Runs a plain-text editor widget over a text model and lays out only as many display lines as a
// task needs. Events become calls on model_; textChanged() and caretMoved() then follow the model,
// dropping stale lines, scrolling, repainting and telling screen readers and the input method.
// Offsets in the text and display line numbers are converted through layout_, reached by wrapped()
// so that its width is current. top_ is the number of the first line shown, so it has to be worked
// out again when the text wraps differently.
constexpr qreal kMargin = 4;  // around the text, as in Qt's text boxes

// How far either side of the cursor an input method sees of its paragraph.
constexpr int kSurroundingReach = 1000;

// The width of a character in Font.
WrapLayout::CharWidth charWidthOf(const QFont& Font) {
  return [metrics = QFontMetricsF(Font)](QChar Character) {
    return metrics.horizontalAdvance(Character);
  };
}

// Whether a key's text is typed into the memo, by the rule of Qt's editors:
// format characters always (Ctrl+Shift types some on Windows); nothing with
// Ctrl or Ctrl+Shift alone, which are commands; then printable and private-use
// characters, surrogate pairs, and tabs. AltGr arrives as Ctrl+Alt on Windows
// and types.
bool isTypedText(const QString& Text, Qt::KeyboardModifiers Modifiers) {
  if (Text.isEmpty()) return false;
  const QChar c = Text.front();
  if (c.category() == QChar::Other_Format) return true;
  if (Modifiers == Qt::ControlModifier || Modifiers == (Qt::ControlModifier | Qt::ShiftModifier)) {
    return false;
  }
  return c.isPrint() || c.category() == QChar::Other_PrivateUse ||
         (c.isHighSurrogate() && Text.size() > 1 && Text[1].isLowSurrogate()) ||
         c == QLatin1Char('\t');
}

QString normalizedLineBreaks(QString Text) {
  // The pairs go first: the other way round "a\r\nb" would become "a\n\nb", with one line too
  // many.
  Text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  Text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return Text;
}

}  // namespace

LazyMemo::LazyMemo(QWidget* Parent)
    : QAbstractScrollArea(Parent), model_(this), layout_(model_.text(), charWidthOf(font())) {
  LazyMemoAccessible::install();
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_InputMethodEnabled);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // While this policy holds, syncScrollBar() returns at once and the text is not laid out whole; a
  // memo that shows the bar pays for all of it.
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  viewport()->setCursor(Qt::IBeamCursor);
  viewport()->setBackgroundRole(QPalette::Base);
  viewport()->setAutoFillBackground(true);
  setAcceptDrops(true);
  viewport()->setAcceptDrops(true);
  // syncScrollBar() sets the bar with its signals blocked, so the memo's own scrolling does not
  // come back through here.
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &LazyMemo::scrollTo);
}

LazyMemo::~LazyMemo() = default;

QSize LazyMemo::sizeHint() const {
  return QSize(256, 192);
}

// --- The line list -------------------------------------------------------

QStringList LazyMemo::lines() const {
  return linesOf(model_.text());
}

void LazyMemo::setLines(const QStringList& NewLines) {
  model_.write(textOf(NewLines));
}

void LazyMemo::clearLines() {
  model_.write(QString());
}

// The text ends in a line break afterwards, and one is added first where the old text lacks it:
// "a" and "a\n" with "b" both give "a\nb\n". Breaks inside Line are not normalized here.
void LazyMemo::addLine(QString Line) {
  const QChar lineBreak(QLatin1Char('\n'));
  const QString& text = model_.text();
  if (text.isEmpty()) {
    Line.append(lineBreak);  // no copy of a cloud
    model_.write(std::move(Line));
  } else if (text.endsWith(lineBreak)) {
    model_.write(text + Line + lineBreak);
  } else {
    model_.write(text + lineBreak + Line + lineBreak);
  }
}

QString LazyMemo::line(int Index) const {
  // Builds the whole list on each call, so a loop should take lines() once. An index out of range
  // gives an empty string.
  return lines().value(Index);
}

// Counts the text's own lines, not display lines. A final break ends a line and starts none:
// "a\nb" and "a\nb\n" both have 2, an empty text 0.
int LazyMemo::lineCount() const {
  const QString& text = model_.text();
  const int breaks = static_cast<int>(text.count(QLatin1Char('\n')));
  return text.isEmpty() || text.endsWith(QLatin1Char('\n')) ? breaks : breaks + 1;
}

voskelin::Lines LazyMemo::ansiLines() const {
  return ansiLinesOf(model_.text());
}

void LazyMemo::setPlainText(const QString& Text) {
  model_.write(normalizedLineBreaks(Text));
}

void LazyMemo::setReadOnly(bool ReadOnly) {
  model_.setReadOnly(ReadOnly);
  setAttribute(Qt::WA_InputMethodEnabled, !ReadOnly);
  viewport()->update();
}

// --- Following the model -------------------------------------------------

void LazyMemo::textChanged(const MemoModel::Change& Change) {
  if (Change.byUser) {
    // Old lines go before ensureCursorVisible() asks for the cursor's line, which would otherwise
    // be looked up in the layout of the old text.
    layout_.invalidateFrom(Change.position);
    ensureCursorVisible();  // also brings the scroll bar up to date
    restartBlink();
  } else if (Change.position == 0 && Change.inserted.size() == model_.size()) {
    // The program wrote the whole text.
    preedit_.clear();
    // The old top is a line number in a text that is gone. A cleared memo takes this branch too,
    // as 0 units inserted equal a size of 0.
    top_ = 0;
    layout_.invalidateAll();
    syncScrollBar();
  } else {
    // The program changed a part, as the live cloud follows the text: the
    // view stays where it is.
    layout_.invalidateFrom(Change.position);
    syncScrollBar();
    if (hasFocus()) QGuiApplication::inputMethod()->update(Qt::ImQueryInput);
  }
  viewport()->update();
  if (QAccessible::isActive()) {
    tellHeldCaret();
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
  }
  // Last, so that a slot which reads the memo finds layout and scroll position already following
  // the new text.
  Q_EMIT edited(Change);
}

void LazyMemo::caretMoved(int OldCursor, int OldAnchor) {
  viewport()->update();
  if (hasFocus()) QGuiApplication::inputMethod()->update(Qt::ImQueryInput);
  if (!QAccessible::isActive()) return;
  if (entering_) {
    // Only the first old position is kept: moves from 0 to 5 and then to 9 while entering are told
    // as one, from 0 to 9.
    if (!heldCaret_) heldCaret_ = {OldCursor, OldAnchor};
    return;
  }
  tellHeldCaret();
  tellCaret(OldCursor, OldAnchor);
}

void LazyMemo::tellCaret(int OldCursor, int OldAnchor) {
  const bool hadSelection = OldCursor != OldAnchor;
  // The range is compared by its ends, whichever of them is the cursor. A move from 3 to 4 without
  // selection sends only the cursor event below; growing 3 to 4 into 3 to 5 sends both.
  if ((hadSelection || hasSelection()) && (qMin(OldCursor, OldAnchor) != selectionStart() ||
                                           qMax(OldCursor, OldAnchor) != selectionEnd())) {
    QAccessibleTextSelectionEvent event(this, hasSelection() ? selectionStart() : -1,
                                        hasSelection() ? selectionEnd() : -1);
    event.setCursorPosition(cursorPosition());
    QAccessible::updateAccessibility(&event);
  }
  if (cursorPosition() != OldCursor) {
    QAccessibleTextCursorEvent event(this, cursorPosition());
    QAccessible::updateAccessibility(&event);
  }
}

void LazyMemo::tellHeldCaret() {
  // Emptied before it is told, so the queued call from focusInEvent() finds nothing if an edit or
  // a move has told it already.
  if (const std::optional<std::pair<int, int>> held = std::exchange(heldCaret_, std::nullopt)) {
    tellCaret(held->first, held->second);
  }
}

void LazyMemo::showCaret() {
  ensureCursorVisible();
  restartBlink();
  viewport()->update();
}

void LazyMemo::replaceText(int From, int To, const QString& With) {
  // Normalizing can shorten the text: "a\r\nb" takes 3 units in the memo, not 4, so later offsets
  // must not be counted from With.
  model_.replace(From, To, normalizedLineBreaks(With));
}

void LazyMemo::setCursorPosition(int Position, bool KeepAnchor) {
  model_.setCursorPosition(Position, KeepAnchor);
  showCaret();
}

void LazyMemo::select(int Anchor, int Position) {
  model_.select(Anchor, Position);
  showCaret();
}

// Lays out nothing: selecting a cloud of millions of characters (Select All,
// Text to Binary) costs no layout.
void LazyMemo::selectAll() {
  model_.selectAll();
}

void LazyMemo::copy() {
  if (hasSelection()) QGuiApplication::clipboard()->setText(selectedText());
}

void LazyMemo::cut() {
  if (!hasSelection() || isReadOnly()) return;
  copy();
  model_.deleteSelection();
}

void LazyMemo::paste() {
  if (isReadOnly()) return;
  const QString pasted = normalizedLineBreaks(QGuiApplication::clipboard()->text());
  // An empty clipboard, or one without text, leaves the selection standing instead of deleting it.
  if (!pasted.isEmpty()) model_.replace(selectionStart(), selectionEnd(), pasted);
}

void LazyMemo::undo() {
  model_.undo();
}

void LazyMemo::redo() {
  model_.redo();
}

// --- Layout --------------------------------------------------------------

WrapLayout& LazyMemo::wrapped() const {
  // Set on each call, because the viewport can be resized between two. A method that uses layout_
  // directly for the current width relies on a call to this one before it.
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
  // Lays out the text up to Offset where that is still to be done, which in a huge text is slow;
  // characterRect() and paintEvent() therefore rule out offsets below the view first.
  return wrapped().lineOfOffset(Offset);
}

QPointF LazyMemo::lineOrigin(int Index) const {
  return QPointF(kMargin, kMargin + (Index - top_) * lineHeight());
}

int LazyMemo::compositionLine() const {
  return preedit_.isEmpty() ? -1 : lineOfOffset(model_.cursor());
}

// Shapes one display line for drawing or measuring. Index must be laid out already, as the line is
// read here without wrapped(). Composing adds the pre-edit, which goes into the QTextLayout alone
// and not into the model's text.
void LazyMemo::prepareLayout(QTextLayout& Layout, int Index, bool Composing) const {
  const WrapLayout::Line& line = layout_.line(Index);
  Layout.setText(model_.text().mid(line.start, line.length));
  Layout.setFont(font());
  if (Composing && Index == compositionLine()) {
    const int at = model_.cursor() - line.start;
    Layout.setPreeditArea(at, preedit_);
    QList<QTextLayout::FormatRange> formats = preeditFormats_;
    // The stored formats count from the composed text's start: one at 0 of length 2, with the
    // cursor in column 5, covers columns 5 and 6 here.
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
  // A line past the end becomes the last one, known only after the layout above. The clamp needs
  // at least one line, in an empty text too.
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
  // Floored, not truncated: a point 2 pixels down gives (2 - 4) / 17, so row -1, the line before
  // the top. A mouse dragged above the view thus selects and scrolls upwards.
  const int line = top_ + static_cast<int>(qFloor((Point.y() - kMargin) / lineHeight()));
  return offsetAtX(qMax(0, line), Point.x() - kMargin);
}

QRect LazyMemo::characterRect(int Offset) const {
  if (Offset < 0 || Offset >= model_.text().size()) return {};
  // A character below the view needs no layout of all the text before it.
  const int last = top_ + visibleLineCount();
  wrapped().layoutThroughLine(last);
  // What lies past the lines just laid out is below the view, so lineOfOffset() is not asked for
  // it.
  if (Offset >= layout_.line(std::min(last, layout_.lineCount() - 1)).next) return {};
  const int line = lineOfOffset(Offset);
  if (line < top_ || line >= top_ + visibleLineCount()) return {};
  const QPointF origin = lineOrigin(line);
  const qreal x = origin.x() + xOfOffset(Offset);
  return QRectF(x, origin.y(), layout_.advance(model_.text()[Offset]), lineHeight())
      .toAlignedRect();
}

std::pair<int, int> LazyMemo::displayLineAround(int Offset) const {
  const WrapLayout::Line& line = layout_.line(lineOfOffset(Offset));
  return {line.start, std::min(line.next, static_cast<int>(model_.text().size()))};
}

QRect LazyMemo::cursorRect() const {
  const int index = lineOfOffset(model_.cursor());
  QTextLayout layout;
  prepareLayout(layout, index, true);
  const int column =
      model_.cursor() - layout_.line(index).start + (preedit_.isEmpty() ? 0 : preeditCursor_);
  const QPointF origin = lineOrigin(index);
  const qreal x = origin.x() + layout.lineAt(0).cursorToX(column);
  return QRect(qFloor(x), qFloor(origin.y()), 1, static_cast<int>(lineHeight()));
}

// --- Keys ----------------------------------------------------------------

// The display lines as the model's moves see them.
class LazyMemo::Lines final : public MemoModel::DisplayLines {
 public:
  explicit Lines(const LazyMemo& Memo) : memo_(Memo) {}
  int lineOf(int Offset) override { return memo_.lineOfOffset(Offset); }
  Line line(int Index) override { return memo_.layout_.line(Index); }
  // Counts only what is laid out, so the result may fall short of the whole text. It tells whether
  // line Index exists without laying out the rest.
  int lineCountThrough(int Index) override {
    memo_.wrapped().layoutThroughLine(Index);
    return memo_.layout_.lineCount();
  }
  double xOf(int Offset) override { return memo_.xOfOffset(Offset); }
  int offsetAt(int Index, double X) override { return memo_.offsetAtX(Index, X); }

 private:
  const LazyMemo& memo_;
};

// Tries the key as a cursor move, then as an edit, then as text to type, and returns false where
// none fits, so that keyPressEvent() passes it on. The tables are built anew for each key, since
// their functions refer to lines and page of this call.
bool LazyMemo::runKey(const QKeyEvent* Event) {
  using Key = QKeySequence::StandardKey;
  using Unit = MemoModel::Unit;
  MemoModel& m = model_;
  Lines lines(*this);
  const int page = visibleLineCount();
  // Keys that move the cursor, without and with Shift.
  struct Move {
    Key move;
    Key select;
    std::function<void(bool)> run;
  };
  const Move moves[] = {
      {Key::MoveToNextChar, Key::SelectNextChar, [&](bool s) { m.moveByCharacter(1, s); }},
      {Key::MoveToPreviousChar, Key::SelectPreviousChar, [&](bool s) { m.moveByCharacter(-1, s); }},
      {Key::MoveToNextWord, Key::SelectNextWord, [&](bool s) { m.moveByWord(1, s); }},
      {Key::MoveToPreviousWord, Key::SelectPreviousWord, [&](bool s) { m.moveByWord(-1, s); }},
      {Key::MoveToNextLine, Key::SelectNextLine, [&](bool s) { m.moveVertically(1, s, lines); }},
      {Key::MoveToPreviousLine, Key::SelectPreviousLine,
       [&](bool s) { m.moveVertically(-1, s, lines); }},
      {Key::MoveToNextPage, Key::SelectNextPage,
       [&](bool s) {
         // View and cursor move by the same number of lines, so the cursor keeps its row: top 20
         // and cursor 23 with a page of 10 become 30 and 33. At the ends of the text scrollTo()
         // stops short and showCaret() brings the cursor into view.
         scrollTo(top_ + page);
         m.moveVertically(page, s, lines);
       }},
      {Key::MoveToPreviousPage, Key::SelectPreviousPage,
       [&](bool s) {
         scrollTo(top_ - page);
         m.moveVertically(-page, s, lines);
       }},
      {Key::MoveToStartOfLine, Key::SelectStartOfLine,
       [&](bool s) { m.moveToLineStart(s, lines); }},
      {Key::MoveToEndOfLine, Key::SelectEndOfLine, [&](bool s) { m.moveToLineEnd(s, lines); }},
      {Key::MoveToStartOfBlock, Key::SelectStartOfBlock,
       [&](bool s) { m.moveToParagraphStart(s); }},
      {Key::MoveToEndOfBlock, Key::SelectEndOfBlock, [&](bool s) { m.moveToParagraphEnd(s); }},
      {Key::MoveToStartOfDocument, Key::SelectStartOfDocument,
       [&](bool s) { m.setCursorPosition(0, s); }},
      {Key::MoveToEndOfDocument, Key::SelectEndOfDocument,
       [&](bool s) { m.setCursorPosition(m.size(), s); }},
  };
  for (const Move& move : moves) {
    const bool select = Event->matches(move.select);
    if (!select && !Event->matches(move.move)) continue;
    move.run(select);
    showCaret();
    if (select) offerPrimarySelection();
    return true;
  }
  // Moving and selecting work in a read-only memo; whatever comes after would change the text.
  if (isReadOnly()) return false;
  // Keys that edit at the cursor.
  const struct {
    Key key;
    std::function<void()> run;
  } edits[] = {
      {Key::DeleteStartOfWord, [&] { m.deleteBackward(Unit::Word); }},
      {Key::DeleteEndOfWord, [&] { m.deleteForward(Unit::Word); }},
      {Key::Delete, [&] { m.deleteForward(Unit::Character); }},
      {Key::InsertParagraphSeparator, [&] { m.insertTyped(QStringLiteral("\n")); }},
      {Key::InsertLineSeparator, [&] { m.insertTyped(QStringLiteral("\n")); }},
  };
  for (const auto& edit : edits) {
    if (!Event->matches(edit.key)) continue;
    edit.run();
    return true;
  }
  if (Event->key() == Qt::Key_Backspace &&
      !(Event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier))) {
    m.deleteBackward(Unit::Character);
    return true;
  }
  if (isTypedText(Event->text(), Event->modifiers())) {
    m.insertTyped(Event->text());
    return true;
  }
  return false;
}

void LazyMemo::scrollTo(int Top) {
  Top = qMax(0, Top);
  const int visible = visibleLineCount();
  wrapped().layoutThroughLine(Top + visible);
  const int lastTop = qMax(0, layout_.lineCount() - visible);
  // Only a complete layout knows the last top: 50 lines with 10 visible stop at 40. An incomplete
  // one has lines past the view, so Top needs no limit.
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
  // Without this, setRange() and setValue() could emit valueChanged, which calls scrollTo() and
  // leads back here.
  const QSignalBlocker quiet(bar);
  // The bar's value is the top line, so 50 lines with 10 visible give 0 to 40. The range comes
  // before the value, which the bar would otherwise cut to the old range.
  bar->setRange(0, qMax(0, layout_.lineCount() - visible));
  bar->setPageStep(visible);
  bar->setValue(top_);
}

void LazyMemo::ensureCursorVisible() {
  const int line = lineOfOffset(model_.cursor());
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
    // The flash time covers one on and one off: 1000 ms toggles every 500. A time of 0 means no
    // blinking, and the cursor stays on.
    blink_.start(flash / 2, this);
  } else {
    blink_.stop();
  }
}

// --- Events --------------------------------------------------------------

// The edit commands' keys, which the memo claims before any shortcut of its
// window can.
LazyMemo::Command LazyMemo::editCommandOf(const QKeyEvent* Key) {
  // event() and keyPressEvent() both ask here, so the keys claimed and the commands run come from
  // one table; nullptr means no command.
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
    // Typed text goes before the window's shortcuts, AltGr's (Ctrl+Alt on
    // Windows) among them.
    const Qt::KeyboardModifiers held =
        key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const bool typing = held == Qt::NoModifier || held == (Qt::ControlModifier | Qt::AltModifier);
    if (editCommandOf(key) ||
        (typing && !isReadOnly() && isTypedText(key->text(), key->modifiers()))) {
      // An accepted override makes Qt send the key on as an ordinary key press instead of starting
      // a shortcut.
      Event->accept();
      return true;
    }
  }
  // A memo that keeps Tab types it instead of passing the focus on.
  if (Event->type() == QEvent::KeyPress && !tabChangesFocus_ && !isReadOnly()) {
    auto* key = static_cast<QKeyEvent*>(Event);
    // QWidget's event handling would use Tab to move the focus before keyPressEvent() saw it,
    // hence the direct call. With Shift it still goes that way.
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
  const bool cursorShown = hasFocus() && cursorShown_ && !isReadOnly() && top_ < last &&
                           model_.cursor() >= layout_.line(top_).start &&
                           model_.cursor() < layout_.line(last - 1).next;
  const int cursorLine = cursorShown ? lineOfOffset(model_.cursor()) : -1;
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
    // Equal to line.next on a wrapped line, one less where a break ends the line. For "ab\ncd"
    // with [0, 3) selected, the break at 2 is drawn as a box as wide as a space, so that selected
    // empty lines show.
    const int lineBreak = line.start + line.length;
    if (line.next == lineBreak + 1 && from <= lineBreak && lineBreak < to) {  // a selected break
      painter.fillRect(QRectF(origin.x() + layout.lineAt(0).naturalTextWidth(), origin.y(),
                              spaceWidth, lineHeight()),
                       colours.brush(QPalette::Highlight));
    }
    const bool composing = !preedit_.isEmpty() && i == compositionLine();
    if (i == cursorLine) {
      const int column = model_.cursor() - line.start + (composing ? preeditCursor_ : 0);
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
  const bool allowed =
      !isReadOnly() || command == &LazyMemo::selectAll || command == &LazyMemo::copy;
  if (command && allowed) {
    (this->*command)();
    // Here and not in selectAll(), so that a program's own call leaves the desktop's primary
    // selection alone.
    if (command == &LazyMemo::selectAll) offerPrimarySelection();
  } else if (command || !runKey(Event)) {
    // Also for a command not allowed here: Cut in a read-only memo is not tried as another key but
    // passed to the parent.
    Event->ignore();
    return;
  }
  Event->accept();
}

void LazyMemo::keyReleaseEvent(QKeyEvent* Event) {
  QAbstractScrollArea::keyReleaseEvent(Event);
  // A held key can send releases while it repeats; the signal tells only of the real one.
  if (!Event->isAutoRepeat()) Q_EMIT keyUp(Event->key(), Event->modifiers());
}

void LazyMemo::mousePressEvent(QMouseEvent* Event) {
  // Committed at the old cursor before the click moves it, and before the point is turned into an
  // offset, as the commit can shift the text.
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
    model_.selectParagraphAt(at);
    showCaret();
    offerPrimarySelection();
    return;
  }
  const bool extend = Event->modifiers() & Qt::ShiftModifier;
  // A press in the selection decides nothing yet: movement makes it a drag, a release a click. The
  // end is exclusive, so a press just behind the selection starts a new one.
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
      // Cleared first, as the drag runs until the drop, and a release after it must not count as a
      // click.
      mayDrag_ = false;
      dragSelection();
    }
    return;
  }
  if (selectingWithMouse_) setCursorPosition(offsetAt(point), true);
}

void LazyMemo::mouseReleaseEvent(QMouseEvent* Event) {
  if (Event->button() == Qt::LeftButton) {
    // Still set means that no drag began: the click gives up the selection and places the cursor.
    if (mayDrag_) setCursorPosition(offsetAt(Event->position().toPoint()));
    if (selectingWithMouse_) offerPrimarySelection();
    mayDrag_ = false;
    selectingWithMouse_ = false;
  }
  Event->setAccepted(Event->button() == Qt::LeftButton || Event->button() == Qt::MiddleButton);
}

void LazyMemo::mouseDoubleClickEvent(QMouseEvent* Event) {
  if (Event->button() != Qt::LeftButton) return;
  // Both flags go, so that small moves before the release do not change the word selected. The
  // release then offers nothing, so the primary selection is set here.
  mayDrag_ = false;
  selectingWithMouse_ = false;
  model_.selectWordAt(offsetAt(Event->position().toPoint()));
  showCaret();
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
  if (isReadOnly() || !clipboard->supportsSelection()) return;
  const QString pasted = normalizedLineBreaks(clipboard->text(QClipboard::Selection));
  if (pasted.isEmpty()) return;
  const int at = offsetAt(Point);
  // Drops the memo's selection without deleting it, so text selected here can be pasted at another
  // place in the same memo.
  setCursorPosition(at);
  model_.replace(at, at, pasted);
}

void LazyMemo::dragSelection() {
  // Kept before exec(), which runs until the drop and lets the text and the selection change
  // meanwhile.
  const int from = selectionStart();
  const int to = selectionEnd();
  const QString dragged = selectedText();
  auto* data = new QMimeData;
  data->setText(dragged);
  QDrag drag(this);
  drag.setMimeData(data);
  movedWithin_ = false;
  const Qt::DropActions actions = isReadOnly() ? Qt::CopyAction : Qt::CopyAction | Qt::MoveAction;
  const Qt::DropAction done = drag.exec(actions, isReadOnly() ? Qt::CopyAction : Qt::MoveAction);
  // Moved to another place: the text leaves here, if it is still as dragged.
  const QString& text = model_.text();
  // A drop in this memo has removed the text itself and set movedWithin_. Otherwise the range must
  // still hold what was dragged, or the deletion would hit other text.
  if (done == Qt::MoveAction && !movedWithin_ && to <= text.size() &&
      QStringView(text).mid(from, to - from) == dragged) {
    model_.replace(from, to, QString());
  }
  movedWithin_ = false;
}

void LazyMemo::dragEnterEvent(QDragEnterEvent* Event) {
  dragMoveEvent(Event);
}

// Shows where the text would go, if the memo takes it.
void LazyMemo::dragMoveEvent(QDragMoveEvent* Event) {
  if (isReadOnly() || !Event->mimeData()->hasText()) {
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
  if (isReadOnly() || !Event->mimeData()->hasText()) {
    Event->ignore();
    return;
  }
  const QString dropped = normalizedLineBreaks(Event->mimeData()->text());
  // Taken while the text still stands as the user sees it, before the move below removes any.
  int at = offsetAt(Event->position().toPoint());
  if (Event->source() == this && Event->proposedAction() == Qt::MoveAction) {
    movedWithin_ = true;  // the drag does not remove the text again
    // Both edges count: moved to its own start or end, the text stays where it is.
    if (at >= selectionStart() && at <= selectionEnd()) {  // onto itself
      Event->acceptProposedAction();
      return;
    }
    const int from = selectionStart();
    const int to = selectionEnd();
    model_.replace(from, to, QString());
    // What was removed stood before the drop point: moving [2, 5) to 9 inserts at 9 - 3 = 6. A
    // drop before the selection needs no shift.
    if (at > to) at -= to - from;
  }
  model_.replace(at, at, dropped);
  select(at, at + static_cast<int>(dropped.size()));
  setFocus(Qt::MouseFocusReason);
  Event->acceptProposedAction();
}

void LazyMemo::wheelEvent(QWheelEvent* Event) {
  // Qt reports 120 for one notch, positive when turned away from the user: with 3 lines a notch,
  // the top goes up by 3.
  const int steps = Event->angleDelta().y() / 120 * QApplication::wheelScrollLines();
  scrollTo(top_ - steps);
  Event->accept();
}

void LazyMemo::focusInEvent(QFocusEvent* Event) {
  QAbstractScrollArea::focusInEvent(Event);
  restartBlink();
  viewport()->update();
  if (!entry_.focusIn(Event->reason())) return;
  // Qt tells a screen reader of the focus once this event has been handled.
  // The selection that entering makes is told after that, so that the reader
  // names the memo first and then reads what is selected.
  entering_ = true;
  // Slots connected directly run now; if they select text, caretMoved() holds its report because
  // entering_ is set.
  Q_EMIT enter();
  entering_ = false;
  if (heldCaret_) QMetaObject::invokeMethod(this, &LazyMemo::tellHeldCaret, Qt::QueuedConnection);
}

void LazyMemo::focusOutEvent(QFocusEvent* Event) {
  entry_.focusOut(Event->reason());
  QAbstractScrollArea::focusOutEvent(Event);
  blink_.stop();
  viewport()->update();
}

// Reads the memo's state once, so a menu is good for one showing. It is a child of the memo, but
// the caller should delete it, as contextMenuEvent() does, or the menus pile up until the memo
// goes.
QMenu* LazyMemo::createContextMenu() {
  auto* menu = new QMenu(this);
  const auto add = [&](const QString& Caption, QKeySequence::StandardKey Key, bool Enabled,
                       void (LazyMemo::*Slot)()) {
    QAction* action = menu->addAction(Caption, this, Slot);
    action->setShortcut(QKeySequence(Key));
    action->setEnabled(Enabled);
  };
  if (isReadOnly()) {
    add(tr("&Copy"), QKeySequence::Copy, hasSelection(), &LazyMemo::copy);
    menu->addSeparator();
    add(tr("Select All"), QKeySequence::SelectAll, !model_.text().isEmpty(), &LazyMemo::selectAll);
    return menu;
  }
  const bool pasteable = !QGuiApplication::clipboard()->text().isEmpty();
  add(tr("&Undo"), QKeySequence::Undo, isUndoAvailable(), &LazyMemo::undo);
  add(tr("&Redo"), QKeySequence::Redo, isRedoAvailable(), &LazyMemo::redo);
  menu->addSeparator();
  add(tr("Cu&t"), QKeySequence::Cut, hasSelection(), &LazyMemo::cut);
  add(tr("&Copy"), QKeySequence::Copy, hasSelection(), &LazyMemo::copy);
  add(tr("&Paste"), QKeySequence::Paste, pasteable, &LazyMemo::paste);
  QAction* remove = menu->addAction(tr("Delete"), this, [this] { model_.deleteSelection(); });
  remove->setEnabled(hasSelection());
  menu->addSeparator();
  add(tr("Select All"), QKeySequence::SelectAll, !model_.text().isEmpty(), &LazyMemo::selectAll);
  return menu;
}

void LazyMemo::contextMenuEvent(QContextMenuEvent* Event) {
  QMenu* menu = createContextMenu();
  menu->exec(Event->globalPos());
  delete menu;
}

void LazyMemo::inputMethodEvent(QInputMethodEvent* Event) {
  if (isReadOnly()) {
    Event->ignore();
    return;
  }
  model_.forgetColumn();
  const QString& commit = Event->commitString();
  // Composing replaces the selection from its start, as in Qt's editors: a
  // commit takes it in the same change, a pre-edit alone takes it first.
  if (!commit.isEmpty() || Event->replacementLength() > 0) {
    // The replacement start counts from the cursor. An event that only replaces, with an empty
    // commit text, comes here as well.
    model_.commitComposition(normalizedLineBreaks(commit), Event->replacementStart(),
                             Event->replacementLength());
  } else if (Event->preeditString() != preedit_ && model_.hasSelection()) {
    // Only a changed pre-edit takes the selection: an empty event while nothing is composed leaves
    // it alone.
    model_.deleteSelection();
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
  const QString& text = model_.text();
  const int cursor = model_.cursor();
  // Walks from the cursor to the nearest line breaks, at most 1000 units each way: at 5000 in one
  // long paragraph it gives 4000 to 6000. The sum is taken in qsizetype, so that it cannot
  // overflow an int.
  const auto surrounding = [&] {
    int start = cursor;
    const int first = qMax(0, cursor - kSurroundingReach);
    while (start > first && text[start - 1] != QLatin1Char('\n')) --start;
    int end = cursor;
    const int last = static_cast<int>(qMin(text.size(), qsizetype{cursor} + kSurroundingReach));
    while (end < last && text[end] != QLatin1Char('\n')) ++end;
    return std::pair{start, end};
  };
  switch (Query) {
    case Qt::ImEnabled:
      return !isReadOnly();
    case Qt::ImCursorRectangle:
      return cursorRect().translated(viewport()->pos());
    case Qt::ImFont:
      return font();
    case Qt::ImAbsolutePosition:
      return cursor;
    case Qt::ImCurrentSelection:
      return selectedText();
    case Qt::ImSurroundingText: {
      const auto [start, end] = surrounding();
      return text.mid(start, end - start);
    }
    case Qt::ImCursorPosition:
      return cursor - surrounding().first;
    case Qt::ImAnchorPosition: {
      const auto [start, end] = surrounding();
      // An anchor outside the stretch is moved to its nearer end: anchor 0 with start 4000 gives
      // 0.
      return std::clamp(model_.anchor(), start, end) - start;
    }
    case Qt::ImTextBeforeCursor: {
      const int start = surrounding().first;
      return text.mid(start, cursor - start);
    }
    case Qt::ImTextAfterCursor: {
      const int end = surrounding().second;
      return text.mid(cursor, end - cursor);
    }
    default:
      return QAbstractScrollArea::inputMethodQuery(Query);
  }
}

void LazyMemo::timerEvent(QTimerEvent* Event) {
  if (Event->timerId() == tripleClick_.timerId()) {
    // The timer would fire again and again; once is enough to end the wait for a third click.
    tripleClick_.stop();
    return;
  }
  if (Event->timerId() != blink_.timerId()) {
    QAbstractScrollArea::timerEvent(Event);
    return;
  }
  cursorShown_ = !cursorShown_;
  // Only the cursor's box is repainted, one pixel wider on each side, not the whole view.
  viewport()->update(cursorRect().adjusted(-1, 0, 1, 0));
}

}  // namespace voskelin::platform
