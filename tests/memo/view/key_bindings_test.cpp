// SPDX-License-Identifier: MIT
// Which key asks the memo for what, looked up without a memo.
#include "key_bindings.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPlainTextEdit>
#include <optional>
#include <string>

namespace {

namespace keys = voskelin::memo::keys;

// Only the first combination of the sequence becomes the event, so a multi-step shortcut would
// lose its later steps. Text stays empty unless given, which leaves the lookup just the key code
// and the modifiers to go by.
QKeyEvent press(const QKeySequence& Sequence, const QString& Text = QString()) {
  const QKeyCombination combination = Sequence[0];
  return QKeyEvent(QEvent::KeyPress, combination.key(), combination.keyboardModifiers(), Text);
}

// The platform's own key for a standard action, as the memo must take it.
QKeyEvent press(QKeySequence::StandardKey Key) {
  // A platform can bind several keys to one action and only the first is tried. With none bound,
  // value(0) gives an empty sequence instead of reading past the list.
  return press(QKeySequence::keyBindings(Key).value(0));
}

TEST(KeyBindings, StandardKeysFindTheirCommandsMovesAndEdits) {
  using Key = QKeySequence::StandardKey;
  EXPECT_EQ(keys::commandOf(press(Key::Paste)), keys::Command::Paste);
  EXPECT_EQ(keys::commandOf(press(Key::SelectAll)), keys::Command::SelectAll);
  EXPECT_FALSE(keys::commandOf(press(Key::MoveToNextWord)));

  EXPECT_EQ(keys::moveOf(press(Key::MoveToNextWord))->move, keys::Move::NextWord);

  EXPECT_EQ(keys::editOf(press(Key::Delete)), keys::Edit::DeleteCharacterForward);
  EXPECT_EQ(keys::editOf(press(Key::DeleteStartOfWord)), keys::Edit::DeleteWordBackward);
  EXPECT_EQ(keys::editOf(press(QKeySequence(Qt::Key_Return))), keys::Edit::InsertLineBreak);
  EXPECT_EQ(keys::editOf(press(QKeySequence(Qt::SHIFT | Qt::Key_Backspace))),
            keys::Edit::DeleteCharacterBackward);
  EXPECT_FALSE(keys::editOf(press(QKeySequence(Qt::Key_A), "a")));
}

// Every key the platform binds to a standard action is at most one of a
// command, a move and an edit, and a move selects exactly when Shift is held:
// each move has its selecting twin.
TEST(KeyBindings, EachStandardKeyIsOneThingAndShiftMakesAMoveSelect) {
  int plain = 0;
  int selecting = 0;
  for (int k = QKeySequence::UnknownKey + 1; k <= QKeySequence::Cancel; ++k) {
    for (const QKeySequence& sequence :
         QKeySequence::keyBindings(static_cast<QKeySequence::StandardKey>(k))) {
      const QKeyEvent event = press(sequence);
      const std::optional<keys::MoveKey> move = keys::moveOf(event);
      const int found = int{keys::commandOf(event).has_value()} + int{move.has_value()} +
                        int{keys::editOf(event).has_value()};
      const std::string name = sequence.toString().toStdString();
      EXPECT_LE(found, 1) << name;
      if (!move) continue;
      const bool shift = event.modifiers() & Qt::ShiftModifier;
      EXPECT_EQ(move->select, shift) << name;
      ++(shift ? selecting : plain);
    }
  }
  EXPECT_GT(plain, 0);
  EXPECT_EQ(selecting, plain);
}

TEST(KeyBindings, TypedTextFollowsTheRuleOfQtsEditors) {
  const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
  // Windows reports AltGr as Ctrl and Alt together, so this pair has to type where Ctrl alone does
  // not.
  const Qt::KeyboardModifiers altGr = Qt::ControlModifier | Qt::AltModifier;
  const struct {
    const char* name;
    QString text;
    Qt::KeyboardModifiers modifiers;
    bool typed;
  } cases[] = {
      {"a letter", "a", Qt::NoModifier, true},
      {"shifted", "A", Qt::ShiftModifier, true},
      {"a tab", "\t", Qt::NoModifier, true},
      {"a surrogate pair", QString::fromUtf8("\U0001F600"), Qt::NoModifier, true},
      {"a control character", "\x01", Qt::NoModifier, false},
      {"nothing", "", Qt::NoModifier, false},
      {"Ctrl with a letter is a command", "a", ctrl, false},
      {"Ctrl+Shift likewise", "A", ctrl | Qt::ShiftModifier, false},
      {"AltGr on Windows types", "@", altGr, true},
      {"a format character types even with Ctrl+Shift", QString(QChar(0x200C)),
       ctrl | Qt::ShiftModifier, true},
  };
  // The modifiers alone do not decide: Ctrl+Shift refuses "A" but lets the format character U+200C
  // through, and "\x01" is refused with no modifier at all.
  for (const auto& c : cases) {
    EXPECT_EQ(keys::isTypedText(c.text, c.modifiers), c.typed) << c.name;
  }

  const QKeyEvent at(QEvent::KeyPress, Qt::Key_At, altGr, "@");
  EXPECT_TRUE(keys::claimsBeforeShortcuts(at, false)) << "AltGr's text goes before shortcuts";
  EXPECT_FALSE(keys::claimsBeforeShortcuts(at, true)) << "but not into a read-only memo";
  // Copy changes no text, so it is claimed even when the second argument says the memo is
  // read-only.
  EXPECT_TRUE(keys::claimsBeforeShortcuts(press(QKeySequence::Copy), true));
  const QKeyEvent altLetter(QEvent::KeyPress, Qt::Key_F, Qt::AltModifier, "f");
  EXPECT_FALSE(keys::claimsBeforeShortcuts(altLetter, false)) << "Alt+F opens the File menu";
}

// The memo takes before the window's shortcuts every key that Qt's own
// editor takes: every key below Escape without a modifier but Shift or the
// keypad's (a key without a code among them), the editing keys and the
// moves. It takes more of its own (Ctrl+Alt with a character, AltGr on
// Windows; its commands, moves and edits), but never the keys that are the
// window's: Escape, the function keys, Alt with a letter, Ctrl+O.
TEST(KeyBindings, TakesBeforeShortcutsEveryKeyQtsEditorTakes) {
  QPlainTextEdit reference;
  // Asks Qt's editor as the application would: a ShortcutOverride goes to the focused widget
  // before shortcuts are matched, and accepting it keeps the key. Ignoring it first means that
  // acceptance can come only from the editor.
  const auto qtTakes = [&](const QKeyEvent& Key) {
    QKeyEvent override(QEvent::ShortcutOverride, Key.key(), Key.modifiers(), Key.text());
    override.ignore();
    QApplication::sendEvent(&reference, &override);
    return override.isAccepted();
  };
  const Qt::Key keyList[] = {Qt::Key(0),     Qt::Key_A,      Qt::Key_At,        Qt::Key_Space,
                             Qt::Key_ssharp, Qt::Key_Escape, Qt::Key_F1,        Qt::Key_Return,
                             Qt::Key_Enter,  Qt::Key_Delete, Qt::Key_Backspace, Qt::Key_Home,
                             Qt::Key_End,    Qt::Key_Left,   Qt::Key_Right,     Qt::Key_Up,
                             Qt::Key_Down,   Qt::Key_Tab,    Qt::Key_Backtab,   Qt::Key_PageDown,
                             Qt::Key_O,      Qt::Key_Insert, Qt::Key_Menu};
  const Qt::KeyboardModifiers modifierList[] = {
      Qt::NoModifier,      Qt::ShiftModifier, Qt::KeypadModifier,
      Qt::ControlModifier, Qt::AltModifier,   Qt::ControlModifier | Qt::ShiftModifier,
      Qt::MetaModifier};
  int taken = 0;
  for (const Qt::Key key : keyList) {
    for (const Qt::KeyboardModifiers modifiers : modifierList) {
      // Only A and @ carry text, and they keep it under every modifier; the other keys must be
      // recognised by code and modifiers.
      const QString text = key == Qt::Key_A    ? QString(modifiers & Qt::ShiftModifier ? "A" : "a")
                           : key == Qt::Key_At ? QString("@")
                                               : QString();
      const QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
      // The comparison runs one way: keys Qt's editor leaves are skipped, since the memo may claim
      // more.
      if (!qtTakes(event)) continue;
      ++taken;
      EXPECT_TRUE(keys::claimsBeforeShortcuts(event, false))
          << QKeySequence(QKeyCombination(modifiers, key)).toString().toStdString() << " (key "
          << key << ")";
    }
  }
  // Without this count the loop would pass without checking anything if the editor accepted no
  // key. The lists give 23 * 7 = 161 combinations.
  EXPECT_GT(taken, 20) << "Qt's editor takes keys at all";
  // Alt+C and Ctrl+O carry text here, so having text must not be enough for a claim, even in a
  // writable memo.
  const QKeyEvent windowKeys[] = {
      {QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier},
      {QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier},
      {QEvent::KeyPress, Qt::Key_C, Qt::AltModifier, "c"},
      {QEvent::KeyPress, Qt::Key_O, Qt::ControlModifier, "o"},
      {QEvent::KeyPress, Qt::Key_Menu, Qt::NoModifier},
  };
  for (const QKeyEvent& key : windowKeys) {
    EXPECT_FALSE(keys::claimsBeforeShortcuts(key, false))
        << QKeySequence(key.keyCombination()).toString().toStdString();
  }
}

}  // namespace
