// SPDX-License-Identifier: MIT
// The memo's context menu as data: its entries in order, each with its
// caption, its standard key and whether it can run now. A read-only memo
// offers only Copy and Select All.
#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>
#include <optional>

#include "key_bindings.h"
#include "memo_model.h"

namespace voskelin::memo {

struct MenuEntry {
  std::optional<keys::Command> command;  // none for a separator
  QString caption;
  QKeySequence::StandardKey key = QKeySequence::UnknownKey;
  bool enabled = true;
};

// CanPaste: whether the clipboard holds text.
[[nodiscard]] QList<MenuEntry> contextMenuEntries(const MemoModel& Model, bool CanPaste);

}  // namespace voskelin::memo
