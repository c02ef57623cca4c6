// SPDX-License-Identifier: MIT
#include "context_menu_entries.h"

#include <QCoreApplication>

namespace voskelin::memo {

namespace {

// Looks the text up in one fixed translation context when the menu is built. The lookup key is the
// exact source string, ampersand included; Qt returns that string itself where no translation is
// found.
QString caption(const char* Text) {
  return QCoreApplication::translate("voskelin::memo::LazyMemo", Text);
}

}  // namespace

QList<MenuEntry> contextMenuEntries(const MemoModel& Model, bool CanPaste) {
  using Key = QKeySequence::StandardKey;
  using keys::Command;
  // A separator is told by its empty command, not by its caption.
  const MenuEntry separator{std::nullopt, QString()};
  const bool selection = Model.hasSelection();
  const MenuEntry copy{Command::Copy, caption("&Copy"), Key::Copy, selection};
  const MenuEntry selectAll{Command::SelectAll, caption("Select All"), Key::SelectAll,
                            !Model.text().isEmpty()};
  // Copy and Select All are built first because both menus share them; only Select All depends on
  // the text being non-empty.
  if (Model.isReadOnly()) return {copy, separator, selectAll};
  return {
      {Command::Undo, caption("&Undo"), Key::Undo, Model.isUndoAvailable()},
      {Command::Redo, caption("&Redo"), Key::Redo, Model.isRedoAvailable()},
      separator,
      {Command::Cut, caption("Cu&t"), Key::Cut, selection},
      copy,
      {Command::Paste, caption("&Paste"), Key::Paste, CanPaste},
      {Command::Delete, caption("Delete"), Key::UnknownKey, selection},
      separator,
      selectAll,
  };
}

}  // namespace voskelin::memo
