// SPDX-License-Identifier: MIT
// Which key asks the memo for what, as data: the tables of keys and the rule
// for typed text. The memo looks a key up here and runs what it finds.
//
// The keys are the platform's standard ones (QKeySequence's), so a Mac, a
// Windows and a Linux desktop each get their own. Typed text follows the rule
// of Qt's editors: format characters always; nothing with Ctrl or Ctrl+Shift
// alone, which are commands; then printable and private-use characters,
// surrogate pairs, and tabs. AltGr arrives as Ctrl+Alt on Windows and types.
// Example: Shift+Ctrl+Right is {Move::NextWord, select}; Ctrl+V is
// Command::Paste; "a" with Ctrl+Alt types "a".
#pragma once

#include <QString>
#include <Qt>
#include <optional>

class QKeyEvent;

namespace voskelin::memo {

namespace keys {

// The memo's commands. Those bound to keys go before the window's shortcuts;
// Delete (of the selection) has no key of its own: the Delete key deletes a
// character where nothing is selected.
enum class Command { SelectAll, Copy, Cut, Paste, Undo, Redo, Delete };

enum class Move {
  NextCharacter,
  PreviousCharacter,
  NextWord,
  PreviousWord,
  NextLine,
  PreviousLine,
  NextPage,
  PreviousPage,
  LineStart,
  LineEnd,
  ParagraphStart,
  ParagraphEnd,
  DocumentStart,
  DocumentEnd,
};

enum class Edit {
  DeleteWordBackward,
  DeleteWordForward,
  DeleteCharacterBackward,
  DeleteCharacterForward,
  InsertLineBreak,
};

struct MoveKey {
  Move move;
  bool select;  // with Shift: the anchor stays
};

[[nodiscard]] std::optional<Command> commandOf(const QKeyEvent& Key);
[[nodiscard]] std::optional<MoveKey> moveOf(const QKeyEvent& Key);
[[nodiscard]] std::optional<Edit> editOf(const QKeyEvent& Key);
// Whether Text, typed with Modifiers, goes into the memo.
[[nodiscard]] bool isTypedText(const QString& Text, Qt::KeyboardModifiers Modifiers);
// Whether the memo takes Key before the window's shortcuts: its commands;
// unless it is read-only, its moves and edits and, as Qt's editors do, every
// key below Escape with no modifier but Shift or the keypad's (a key without
// a code among them: under Wine, a character of a layout switched on the
// running desktop follows one so), Tab, and AltGr's text on Windows.
[[nodiscard]] bool claimsBeforeShortcuts(const QKeyEvent& Key, bool ReadOnly);

}  // namespace keys

}  // namespace voskelin::memo
