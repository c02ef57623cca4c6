// SPDX-License-Identifier: MIT
#include "lazy_memo.h"

#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <limits>
#include <utility>

#include "key_commands.h"
#include "lazy_memo_accessible.h"

namespace voskelin::memo {

// Turns Qt's events into commands on model_ and transfer_, and shows the result. An edit does not
// repaint by itself: the model reports it to textChanged(), which brings geometry_ up to date,
// then the scroll bar, the viewport and the screen reader; moves of the caret come back through
// caretMoved() in the same way. What depends on the wrapped lines goes through laidOut(), which
// first hands the geometry the present viewport size. The geometry has to hear of a text change
// before anything asks it for lines. Focus, blinking and the composition in preedit_ decide what
// paintEvent() draws on top of the text.
LazyMemo::LazyMemo(QWidget* Parent)
    : QAbstractScrollArea(Parent), model_(this), geometry_(model_, preedit_, font()) {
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
  // syncScrollBar() blocks the bar's signals while it sets it, so its own updates do not come back
  // here, and scrollToIndex() may call it without a loop.
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this,
          [this](int Top) { scrollToIndex(Top); });
}

LazyMemo::~LazyMemo() = default;

QSize LazyMemo::sizeHint() const {
  return QSize(256, 192);
}

void LazyMemo::setReadOnly(bool ReadOnly) {
  model_.setReadOnly(ReadOnly);
  setAttribute(Qt::WA_InputMethodEnabled, !ReadOnly);
  // The caret is painted only in an editable memo, so the switch needs a repaint.
  viewport()->update();
}

// --- Following the model -------------------------------------------------

void LazyMemo::textChanged(const TextChange& Change) {
  switch (Change.origin) {
    case TextChange::Origin::UserEdit:
      // The geometry comes first, as ensureCursorVisible() asks it for lines. Replacing 3
      // characters at offset 10 by 5 passes 10, 3 and 5.
      geometry_.textChanged(Change.position, Change.removed.size(), Change.inserted.size());
      ensureCursorVisible();  // also brings the scroll bar up to date
      restartBlink();
      break;
    case TextChange::Origin::WholeWrite:
      // What was being composed belonged to the text that is gone. The geometry reads the pre-edit
      // too, so it is cleared before the layout starts again.
      preedit_.clear();
      geometry_.textReplaced();
      syncScrollBar();
      break;
    case TextChange::Origin::RangeWrite:
      // As the live cloud follows the text: the view stays where it is.
      geometry_.textChanged(Change.position, Change.removed.size(), Change.inserted.size());
      syncScrollBar();
      if (hasFocus()) QGuiApplication::inputMethod()->update(Qt::ImQueryInput);
      break;
  }
  viewport()->update();
  // The reader is told last: if it asks for text or places in answer, the geometry already fits
  // the new text.
  tellText(Change);
}

void LazyMemo::tellText(const TextChange& Change) {
  if (!QAccessible::isActive()) return;
  // A caret move still held back goes out before the text change that followed it.
  tellHeldCaret();
  LazyMemoAccessible::tellTextChange(this, model_, Change);
}

void LazyMemo::caretMoved(qsizetype OldCursor, qsizetype OldAnchor) {
  viewport()->update();
  if (hasFocus()) QGuiApplication::inputMethod()->update(Qt::ImQueryInput);
  if (!QAccessible::isActive()) return;
  if (entering_) {
    // Only the place before the first move is kept. If the caret was at 5 and two selections
    // follow during entry, the reader hears of one change, from 5 to the final state, which
    // tellCaretMove() reads from the model.
    if (!heldCaret_) heldCaret_ = {OldCursor, OldAnchor};
    return;
  }
  tellHeldCaret();
  tellCaret(OldCursor, OldAnchor);
}

void LazyMemo::tellCaret(qsizetype OldCursor, qsizetype OldAnchor) {
  LazyMemoAccessible::tellCaretMove(this, model_, OldCursor, OldAnchor);
}

void LazyMemo::tellHeldCaret() {
  // The held place is emptied as it is taken, so the queued call from focusInEvent() does nothing
  // if tellText() or caretMoved() has told it already.
  if (const std::optional<std::pair<qsizetype, qsizetype>> held =
          std::exchange(heldCaret_, std::nullopt)) {
    tellCaret(held->first, held->second);
  }
}

void LazyMemo::showCaret() {
  ensureCursorVisible();
  restartBlink();
  viewport()->update();
}

void LazyMemo::setCursorPosition(qsizetype Position, bool KeepAnchor) {
  model_.setCursorPosition(Position, KeepAnchor);
  showCaret();
}

void LazyMemo::select(qsizetype Anchor, qsizetype Position) {
  model_.select(Anchor, Position);
  showCaret();
}

// Lays out nothing: selecting a cloud of millions of characters (Select All,
// Text to Binary) costs no layout.
void LazyMemo::selectAll() {
  model_.selectAll();
}

void LazyMemo::copy() {
  if (transfer_.copy()) Q_EMIT copiedToClipboard();
}

void LazyMemo::cut() {
  // The deletion waits for a successful copy: a selection refused as too long stays in the text.
  if (isReadOnly() || !transfer_.copy()) return;
  model_.deleteSelection();
  Q_EMIT copiedToClipboard();
}

void LazyMemo::paste() {
  transfer_.paste();
}

void LazyMemo::undo() {
  model_.undo();
}

void LazyMemo::redo() {
  model_.redo();
}

// --- Band and marks ------------------------------------------------------

void LazyMemo::setBand(qsizetype From, qsizetype To) {
  // A reversed range becomes an empty one: From 8 and To 3 give {8, 8}, which shows no band.
  const std::pair<qsizetype, qsizetype> band{From, qMax(From, To)};
  if (band == band_) return;
  band_ = band;
  viewport()->update();
}

void LazyMemo::scrollToShow(qsizetype Offset) {
  const qsizetype top = laidOut().topLine().start;
  laidOut().scrollToShow(qBound(qsizetype{0}, Offset, model_.size()));
  // The view has moved only if another offset now starts its top line; otherwise neither the bar
  // nor the picture needs work.
  if (geometry_.topLine().start == top) return;
  syncScrollBar();
  viewport()->update();
}

void LazyMemo::setMarkedCharacters(CharacterTest Marked) {
  marked_ = std::move(Marked);
  viewport()->update();
}

bool LazyMemo::isMarked(qsizetype Offset) const {
  // marked_ is tested first, since calling an empty std::function throws. In a text of 5 units the
  // offsets 0 to 4 can be marked; 5, the place after the end, cannot. The test sees single UTF-16
  // units, so a surrogate pair is asked about in halves.
  return marked_ && Offset >= 0 && Offset < model_.size() &&
         marked_(model_.text()[Offset].unicode());
}

// --- Geometry ------------------------------------------------------------

MemoGeometry& LazyMemo::laidOut() const {
  // Passing the size at each use means no caller can get lines wrapped for an earlier width, even
  // before resizeEvent() has run.
  geometry_.setViewSize(viewport()->size());
  return geometry_;
}

// --- Keys ----------------------------------------------------------------

void LazyMemo::runCommand(keys::Command What) {
  using keys::Command;
  switch (What) {
    case Command::SelectAll:
      selectAll();
      // Only the user's command offers the primary selection; the selectAll() slot called from
      // code leaves it alone.
      transfer_.offerPrimarySelection();
      break;
    case Command::Copy:
      copy();
      break;
    case Command::Cut:
      cut();
      break;
    case Command::Paste:
      paste();
      break;
    case Command::Undo:
      undo();
      break;
    case Command::Redo:
      redo();
      break;
    case Command::Delete:
      model_.deleteSelection();
      break;
  }
}

bool LazyMemo::runKey(const QKeyEvent* Event) {
  // Moves are tried before the read-only test, so that a read-only memo can still be navigated and
  // selected in with the keys.
  if (const std::optional<keys::MoveKey> move = keys::moveOf(*Event)) {
    runMove(model_, laidOut(), *move);
    showCaret();
    if (move->select) transfer_.offerPrimarySelection();
    return true;
  }
  if (isReadOnly()) return false;
  if (const std::optional<keys::Edit> edit = keys::editOf(*Event)) {
    // No showCaret() is needed here or after typing: a user's edit comes back through
    // textChanged(), which scrolls to the cursor and restarts the blinking.
    runEdit(model_, *edit);
    return true;
  }
  if (keys::isTypedText(Event->text(), Event->modifiers())) {
    model_.insertTyped(Event->text());
    return true;
  }
  return false;
}

void LazyMemo::scrollToIndex(qsizetype Top) {
  if (laidOut().scrollToIndex(Top)) viewport()->update();
  // The bar is set even if the view did not move, so that it returns to the line really shown.
  syncScrollBar();
}

void LazyMemo::scrollBy(qsizetype Lines) {
  if (laidOut().scrollBy(Lines)) viewport()->update();
  syncScrollBar();
}

void LazyMemo::syncScrollBar() {
  if (verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff) return;
  // The bar's range: all lines of a short text, counted; of a long one, as
  // the lines worked out let estimate them (the view stays on its text when
  // the estimate changes).
  MemoGeometry& lines = laidOut();
  const qsizetype all = lines.lineCount();
  const qsizetype visible = lines.visibleLineCount();
  QScrollBar* bar = verticalScrollBar();
  // Without this, setRange() and setValue() could emit valueChanged and scroll the view from
  // inside its own update.
  const QSignalBlocker quiet(bar);
  // A scroll bar counts in int: a longer count is cut to what int holds.
  const auto clampedToInt = [](qsizetype Value) {
    return static_cast<int>(std::min<qsizetype>(Value, std::numeric_limits<int>::max()));
  };
  // The last value puts the last line at the bottom: 100 lines with 20 visible give 0 to 80, and 5
  // lines with 20 visible give 0 to 0. The range is set before the value, which Qt clamps to it.
  bar->setRange(0, clampedToInt(qMax(qsizetype{0}, all - visible)));
  bar->setPageStep(clampedToInt(visible));
  bar->setValue(clampedToInt(lines.topIndex()));
}

void LazyMemo::ensureCursorVisible() {
  laidOut().scrollToShow(model_.cursor());
  syncScrollBar();
}

void LazyMemo::restartBlink() {
  cursorShown_ = true;
  const int flash = QApplication::cursorFlashTime();
  if (hasFocus() && flash > 0) {
    // The flash time covers a whole cycle, shown and hidden, so 1000 ms means a toggle every 500
    // ms. At 0 the timer stays off and the caret stays shown.
    blink_.start(flash / 2, this);
  } else {
    blink_.stop();
  }
}

// --- Events --------------------------------------------------------------

bool LazyMemo::event(QEvent* Event) {
  // The memo's commands and typed text go before the window's shortcuts.
  if (Event->type() == QEvent::ShortcutOverride &&
      keys::claimsBeforeShortcuts(*static_cast<QKeyEvent*>(Event), isReadOnly())) {
    // Accepting makes Qt send the key on as an ordinary KeyPress instead of firing the shortcut;
    // nothing is run yet.
    Event->accept();
    return true;
  }
  // A memo that keeps Tab types it instead of passing the focus on.
  if (Event->type() == QEvent::KeyPress && !tabChangesFocus_ && !isReadOnly()) {
    auto* key = static_cast<QKeyEvent*>(Event);
    if (key->key() == Qt::Key_Tab && !(key->modifiers() & ~Qt::KeypadModifier)) {
      // Called directly because QWidget::event() would use Tab to move the focus. Tab with Shift,
      // Ctrl or Alt still takes that way.
      keyPressEvent(key);
      return true;
    }
  }
  return QAbstractScrollArea::event(Event);
}

void LazyMemo::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  MemoGeometry::Marks marks;
  // As in the memos users know, the selection shows only while the memo has
  // the focus: the cloud that auto-copy selects does not glare at the user.
  if (hasFocus()) {
    marks.selectionStart = model_.selectionStart();
    marks.selectionEnd = model_.selectionEnd();
  }
  marks.cursor = hasFocus() && cursorShown_ && !isReadOnly();
  marks.dropOffset = transfer_.dropOffset();
  marks.bandStart = band_.first;
  marks.bandEnd = band_.second;
  marks.bandColour = MemoGeometry::bandColour(palette());
  marks.marked = marked_;
  laidOut().paint(painter, palette(), marks);
}

void LazyMemo::resizeEvent(QResizeEvent* Event) {
  QAbstractScrollArea::resizeEvent(Event);
  // laidOut() passes on the new size before the top is settled. The bar comes last, as another
  // width wraps the text into another number of lines.
  laidOut().keepTopOffset();
  syncScrollBar();
}

void LazyMemo::changeEvent(QEvent* Event) {
  QAbstractScrollArea::changeEvent(Event);
  if (Event->type() == QEvent::FontChange || Event->type() == QEvent::StyleChange) {
    // The line breaks rest on the font's widths, and a new style can bring a new font as well.
    geometry_.setFont(font());
    viewport()->update();
  }
}

void LazyMemo::keyPressEvent(QKeyEvent* Event) {
  const std::optional<keys::Command> command = keys::commandOf(*Event);
  // A read-only memo takes only the commands that leave the text alone; its
  // other keys, Enter among them, go on to the dialog's default button.
  const bool allowed =
      !isReadOnly() || command == keys::Command::SelectAll || command == keys::Command::Copy;
  if (command && allowed) {
    runCommand(*command);
  } else if (command || !runKey(Event)) {
    // A command that a read-only memo refuses, such as Paste, ends here without being tried as a
    // move or typed text. Ignored keys go on to the parent widget.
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
  // The commit changes the text and its layout, so it has to come before the click is turned into
  // an offset.
  if (!preedit_.isEmpty()) QGuiApplication::inputMethod()->commit();
  const QPoint point = Event->position().toPoint();
  if (Event->button() == Qt::MiddleButton) {
    transfer_.pastePrimarySelection(point);
    return;
  }
  if (Event->button() != Qt::LeftButton) return;
  const qsizetype at = offsetAt(point);
  const bool extend = Event->modifiers() & Qt::ShiftModifier;
  // The end is exclusive: with 3 to 8 selected, a press at 7 is inside and one at 8 is not.
  const bool inSelection =
      model_.hasSelection() && at >= model_.selectionStart() && at < model_.selectionEnd();
  using Gesture = MouseGesture;
  const Gesture::Press press =
      mouse_.press(point, inSelection, extend, QApplication::startDragDistance(),
                   QApplication::doubleClickInterval());
  if (press == Gesture::Press::Select) setCursorPosition(at, extend);
  if (press != Gesture::Press::TripleClick) return;
  model_.selectParagraphAt(at);  // the whole line, without its line break
  showCaret();
  transfer_.offerPrimarySelection();
}

void LazyMemo::mouseMoveEvent(QMouseEvent* Event) {
  // A move event names no button of its own, so the buttons held down are asked for.
  if (!(Event->buttons() & Qt::LeftButton)) return;
  const QPoint point = Event->position().toPoint();
  const MouseGesture::Move move = mouse_.move(point, QApplication::startDragDistance());
  if (move == MouseGesture::Move::StartDrag) transfer_.dragSelection();
  // The anchor stays where it was: pressed at 10 and moved to 4, the memo selects 4 to 10 with the
  // cursor at 4.
  if (move == MouseGesture::Move::ExtendSelection) setCursorPosition(offsetAt(point), true);
}

void LazyMemo::mouseReleaseEvent(QMouseEvent* Event) {
  if (Event->button() == Qt::LeftButton) {
    const MouseGesture::Release release = mouse_.release();
    if (release == MouseGesture::Release::ClickInSelection) {
      // The press could have begun a drag of the selection. Now that it has proved a plain click,
      // the caret moves there and the selection goes.
      setCursorPosition(offsetAt(Event->position().toPoint()));
    } else if (release == MouseGesture::Release::SelectionMade) {
      transfer_.offerPrimarySelection();
    }
  }
  Event->setAccepted(Event->button() == Qt::LeftButton || Event->button() == Qt::MiddleButton);
}

void LazyMemo::mouseDoubleClickEvent(QMouseEvent* Event) {
  if (Event->button() != Qt::LeftButton) return;
  model_.selectWordAt(offsetAt(Event->position().toPoint()));
  showCaret();
  transfer_.offerPrimarySelection();
  // Qt sends the second press as a double click, not as a press. The gesture is told of it so that
  // the next press can count as the third click.
  mouse_.doubleClicked(Event->position().toPoint());
}

void LazyMemo::dragEnterEvent(QDragEnterEvent* Event) {
  transfer_.dragMove(*Event);
}

void LazyMemo::dragMoveEvent(QDragMoveEvent* Event) {
  transfer_.dragMove(*Event);
}

void LazyMemo::dragLeaveEvent(QDragLeaveEvent*) {
  transfer_.dragLeave();
}

void LazyMemo::dropEvent(QDropEvent* Event) {
  transfer_.drop(*Event);
}

void LazyMemo::wheelEvent(QWheelEvent* Event) {
  // A common wheel notch is 120 units. Two notches up at 3 lines each give 240 / 120 * 3 = 6, and
  // scrollBy(-6) moves six lines towards the start.
  const int steps = Event->angleDelta().y() / 120 * QApplication::wheelScrollLines();
  scrollBy(-steps);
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
  // Directly connected slots run inside this call, so the moves they make reach caretMoved() while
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

QMenu* LazyMemo::createContextMenu() {
  auto* menu = new QMenu(this);
  // The menu's own font, not the memo's (the cloud memo's is tiny).
  menu->setFont(QApplication::font(menu));
  for (const MenuEntry& entry : contextMenuEntries(model_, transfer_.canPaste())) {
    if (!entry.command) {
      menu->addSeparator();
      continue;
    }
    // The command is copied into the lambda, as the list of entries ends with the loop while the
    // action lives on in the menu.
    QAction* action =
        menu->addAction(entry.caption, this, [this, what = *entry.command] { runCommand(what); });
    if (entry.key != QKeySequence::UnknownKey) action->setShortcut(QKeySequence(entry.key));
    action->setEnabled(entry.enabled);
  }
  return menu;
}

void LazyMemo::contextMenuEvent(QContextMenuEvent* Event) {
  QMenu* menu = createContextMenu();
  menu->exec(Event->globalPos());
  // The menu is a child of the memo and would otherwise stay until the memo itself is destroyed.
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
    // An event without a commit string still comes here if it has a replacement length, as it asks
    // for text to be taken out.
    model_.commitComposition(normalizedLineBreaks(commit), Event->replacementStart(),
                             Event->replacementLength());
  } else if (Event->preeditString() != preedit_.text() && model_.hasSelection()) {
    // An event that changes neither text nor pre-edit, such as an empty one while nothing is
    // composed, leaves the selection alone.
    model_.deleteSelection();
  }
  // Taken only now, since the test above compares the event with the previous pre-edit.
  preedit_.take(*Event);
  restartBlink();
  viewport()->update();
  Event->accept();
}

QVariant LazyMemo::inputMethodQuery(Qt::InputMethodQuery Query) const {
  switch (Query) {
    case Qt::ImEnabled:
      return !isReadOnly();
    case Qt::ImCursorRectangle:
      // The geometry counts from the viewport's corner, while Qt expects the widget's coordinates.
      return laidOut().cursorRect().translated(viewport()->pos());
    case Qt::ImFont:
      return font();
    default:
      // The base class answers the queries that answerAboutText() leaves open; value_or() works
      // out that answer each time, used or not.
      return answerAboutText(model_, Query).value_or(QAbstractScrollArea::inputMethodQuery(Query));
  }
}

void LazyMemo::timerEvent(QTimerEvent* Event) {
  if (Event->timerId() != blink_.timerId()) {
    QAbstractScrollArea::timerEvent(Event);
    return;
  }
  cursorShown_ = !cursorShown_;
  // Only the caret's strip is repainted, one pixel wider on each side: a caret at x 40 and 1 wide
  // updates x 39 to 41.
  viewport()->update(laidOut().cursorRect().adjusted(-1, 0, 1, 0));
}

}  // namespace voskelin::memo
