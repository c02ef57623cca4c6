// SPDX-License-Identifier: MIT
// Which key asks the memo for what, looked up without a memo.
#include "key_bindings.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QKeySequence>

namespace {

namespace keys = voskelin::memo::keys;

QKeyEvent press(const QKeySequence& Sequence, const QString& Text = QString()) {
  const QKeyCombination combination = Sequence[0];
  return QKeyEvent(QEvent::KeyPress, combination.key(), combination.keyboardModifiers(), Text);
}

// The platform's own key for a standard action, as the memo must take it.
QKeyEvent press(QKeySequence::StandardKey Key) {
  return press(QKeySequence::keyBindings(Key).value(0));
}

TEST(KeyBindings, StandardKeysFindTheirCommandsMovesAndEdits) {
  using Key = QKeySequence::StandardKey;
  EXPECT_EQ(keys::commandOf(press(Key::Paste)), keys::Command::Paste);
  EXPECT_EQ(keys::commandOf(press(Key::SelectAll)), keys::Command::SelectAll);
  EXPECT_FALSE(keys::commandOf(press(Key::MoveToNextWord)));

  const struct {
    Key key;
    keys::Move move;
    bool select;
  } moves[] = {
      {Key::MoveToNextChar, keys::Move::NextCharacter, false},
      {Key::SelectPreviousWord, keys::Move::PreviousWord, true},
      {Key::SelectNextLine, keys::Move::NextLine, true},
      {Key::MoveToEndOfDocument, keys::Move::DocumentEnd, false},
      {Key::SelectStartOfLine, keys::Move::LineStart, true},
  };
  for (const auto& m : moves) {
    const auto found = keys::moveOf(press(m.key));
    ASSERT_TRUE(found) << static_cast<int>(m.key);
    EXPECT_EQ(found->move, m.move) << static_cast<int>(m.key);
    EXPECT_EQ(found->select, m.select) << static_cast<int>(m.key);
  }

  EXPECT_EQ(keys::editOf(press(Key::Delete)), keys::Edit::DeleteCharacterForward);
  EXPECT_EQ(keys::editOf(press(Key::DeleteStartOfWord)), keys::Edit::DeleteWordBackward);
  EXPECT_EQ(keys::editOf(press(QKeySequence(Qt::Key_Return))), keys::Edit::InsertLineBreak);
  EXPECT_EQ(keys::editOf(press(QKeySequence(Qt::SHIFT | Qt::Key_Backspace))),
            keys::Edit::DeleteCharacterBackward);
  EXPECT_FALSE(keys::editOf(press(QKeySequence(Qt::Key_A), "a")));
}

TEST(KeyBindings, TypedTextFollowsTheRuleOfQtsEditors) {
  const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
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
  for (const auto& c : cases) {
    EXPECT_EQ(keys::isTypedText(c.text, c.modifiers), c.typed) << c.name;
  }

  const QKeyEvent at(QEvent::KeyPress, Qt::Key_At, altGr, "@");
  EXPECT_TRUE(keys::claimsBeforeShortcuts(at, false)) << "AltGr's text goes before shortcuts";
  EXPECT_FALSE(keys::claimsBeforeShortcuts(at, true)) << "but not into a read-only memo";
  EXPECT_TRUE(keys::claimsBeforeShortcuts(press(QKeySequence::Copy), true));
  const QKeyEvent altLetter(QEvent::KeyPress, Qt::Key_F, Qt::AltModifier, "f");
  EXPECT_FALSE(keys::claimsBeforeShortcuts(altLetter, false)) << "Alt+F opens the File menu";
}

}  // namespace
