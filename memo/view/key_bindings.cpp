// SPDX-License-Identifier: MIT
#include "key_bindings.h"

#include <QKeyEvent>
#include <QKeySequence>

namespace voskelin::memo::keys {

namespace {

using Key = QKeySequence::StandardKey;

// A standard key can stand for several combinations on one platform, such as Ctrl+C and
// Ctrl+Insert for Copy on Windows, so one row here may answer to more than one key press.
constexpr struct {
  Key key;
  Command command;
} kCommands[] = {
    {Key::SelectAll, Command::SelectAll}, {Key::Copy, Command::Copy}, {Key::Cut, Command::Cut},
    {Key::Paste, Command::Paste},         {Key::Undo, Command::Undo}, {Key::Redo, Command::Redo},
};

// Each move without and with Shift.
constexpr struct {
  Key move;
  Key select;
  Move what;
} kMoves[] = {
    {Key::MoveToNextChar, Key::SelectNextChar, Move::NextCharacter},
    {Key::MoveToPreviousChar, Key::SelectPreviousChar, Move::PreviousCharacter},
    {Key::MoveToNextWord, Key::SelectNextWord, Move::NextWord},
    {Key::MoveToPreviousWord, Key::SelectPreviousWord, Move::PreviousWord},
    {Key::MoveToNextLine, Key::SelectNextLine, Move::NextLine},
    {Key::MoveToPreviousLine, Key::SelectPreviousLine, Move::PreviousLine},
    {Key::MoveToNextPage, Key::SelectNextPage, Move::NextPage},
    {Key::MoveToPreviousPage, Key::SelectPreviousPage, Move::PreviousPage},
    {Key::MoveToStartOfLine, Key::SelectStartOfLine, Move::LineStart},
    {Key::MoveToEndOfLine, Key::SelectEndOfLine, Move::LineEnd},
    {Key::MoveToStartOfBlock, Key::SelectStartOfBlock, Move::ParagraphStart},
    {Key::MoveToEndOfBlock, Key::SelectEndOfBlock, Move::ParagraphEnd},
    {Key::MoveToStartOfDocument, Key::SelectStartOfDocument, Move::DocumentStart},
    {Key::MoveToEndOfDocument, Key::SelectEndOfDocument, Move::DocumentEnd},
};

// Enter and Shift+Enter give the same line break, so both separators share one edit. Plain
// Backspace has no row because no standard key names it; editOf() tests for it after the table.
constexpr struct {
  Key key;
  Edit edit;
} kEdits[] = {
    {Key::DeleteStartOfWord, Edit::DeleteWordBackward},
    {Key::DeleteEndOfWord, Edit::DeleteWordForward},
    {Key::Delete, Edit::DeleteCharacterForward},
    {Key::InsertParagraphSeparator, Edit::InsertLineBreak},
    {Key::InsertLineSeparator, Edit::InsertLineBreak},
};

}  // namespace

std::optional<Command> commandOf(const QKeyEvent& Key) {
  for (const auto& binding : kCommands) {
    if (Key.matches(binding.key)) return binding.command;
  }
  return std::nullopt;
}

// One row yields two answers. Right matches the row's move key and gives {NextCharacter, false};
// Shift+Right matches its select key and gives {NextCharacter, true}.
std::optional<MoveKey> moveOf(const QKeyEvent& Key) {
  for (const auto& binding : kMoves) {
    if (Key.matches(binding.select)) return MoveKey{binding.what, true};
    if (Key.matches(binding.move)) return MoveKey{binding.what, false};
  }
  return std::nullopt;
}

// The table goes first, and Backspace is tested by hand after it. Shift+Backspace leaves no
// modifier once Shift and the keypad's are masked out, so it deletes a character; Ctrl+Backspace
// leaves Ctrl, so it counts only where the platform binds it to a row.
std::optional<Edit> editOf(const QKeyEvent& Key) {
  for (const auto& binding : kEdits) {
    if (Key.matches(binding.key)) return binding.edit;
  }
  // Backspace with Shift too, as in Qt's editors; no standard key says so.
  if (Key.key() == Qt::Key_Backspace &&
      !(Key.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier))) {
    return Edit::DeleteCharacterBackward;
  }
  return std::nullopt;
}

bool isTypedText(const QString& Text, Qt::KeyboardModifiers Modifiers) {
  // Keys such as Shift alone carry no text, and front() must not be called on an empty string.
  if (Text.isEmpty()) return false;
  const QChar c = Text.front();
  // Must stay ahead of the Ctrl test: a format character, such as a zero-width joiner, may be
  // typed with Ctrl+Shift.
  if (c.category() == QChar::Other_Format) return true;
  // Compares the whole set of modifiers rather than testing for Ctrl, so that Ctrl+Alt, which is
  // AltGr on Windows, falls through to the character test.
  if (Modifiers == Qt::ControlModifier || Modifiers == (Qt::ControlModifier | Qt::ShiftModifier)) {
    return false;
  }
  // isPrint() is false for private-use characters, for half of a surrogate pair and for control
  // characters, so the first two and the tab are let in by name. Enter's "\r" stays out.
  return c.isPrint() || c.category() == QChar::Other_PrivateUse ||
         (c.isHighSurrogate() && Text.size() > 1 && Text[1].isLowSurrogate()) ||
         c == QLatin1Char('\t');
}

bool claimsBeforeShortcuts(const QKeyEvent& Key, bool ReadOnly) {
  if (commandOf(Key)) return true;
  if (ReadOnly) return false;
  if (moveOf(Key) || editOf(Key)) return true;
  // Shift and the keypad's modifier are masked out, so Shift+A counts as a key with nothing held,
  // and AltGr with Shift still equals Ctrl+Alt below.
  const Qt::KeyboardModifiers held =
      Key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
  // Qt's editors take every key below Escape (a character's, or a key
  // without a code, whose character may come in a press of its own) with no
  // modifier but Shift or the keypad's, and Tab.
  if (held == Qt::NoModifier && (Key.key() < Qt::Key_Escape || Key.key() == Qt::Key_Tab)) {
    return true;
  }
  return held == (Qt::ControlModifier | Qt::AltModifier) &&
         isTypedText(Key.text(), Key.modifiers());
}

}  // namespace voskelin::memo::keys
