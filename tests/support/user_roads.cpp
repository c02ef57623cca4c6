// SPDX-License-Identifier: MIT
#include "user_roads.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include "context_menu.h"

namespace voskelin::testing {

// An open popup takes the keys while the widget beneath it still counts as focused, so the popup
// is asked for first. The result can be null when the application has no active window, and
// typeKeys checks for that.
QWidget* keyboardTarget() {
  if (QWidget* popup = QApplication::activePopupWidget()) return popup;
  if (QWidget* focus = QApplication::focusWidget()) return focus;
  return QApplication::activeWindow();
}

void typeKeys(const QStringList& Keys) {
  for (const QString& key : Keys) {
    const QKeySequence sequence(key);
    // An empty string counts 0 and "Ctrl+K, Ctrl+B" counts 2; either ends the whole call, leaving
    // the later keys untyped.
    ASSERT_EQ(sequence.count(), 1) << "one key at a time: " << key.toStdString();
    const QKeyCombination combination = sequence[0];
    QWidget* pressed = keyboardTarget();
    ASSERT_NE(pressed, nullptr) << "no window takes the key " << key.toStdString();
    QTest::keyPress(pressed, combination.key(), combination.keyboardModifiers());
    // Looked up again because the press may have closed or deleted the widget that took it; with
    // no window left, the release is dropped.
    QWidget* released = keyboardTarget();
    if (released) QTest::keyRelease(released, combination.key(), combination.keyboardModifiers());
  }
}

namespace {

// The action of Actions whose caption is Caption.
QAction* actionCaptioned(const QList<QAction*>& Actions, const QString& Caption) {
  // The match is exact, so "Paste" does not find "&Paste"; of equal captions the first wins.
  for (QAction* action : Actions) {
    if (action->text() == Caption) return action;
  }
  return nullptr;
}

// Clicks Action's place in Menu, once Menu is up.
void clickIn(QMenu* Menu, QAction* Action) {
  ASSERT_TRUE(QTest::qWaitFor([&] { return Menu->isVisible(); }, 5000))
      << "the menu never came up: " << Menu->title().toStdString();
  ASSERT_TRUE(Action->isVisible() && Action->isEnabled()) << Action->text().toStdString();
  // Taken only once the menu is visible and so laid out, in the menu's own coordinates.
  const QPoint at = Menu->actionGeometry(Action).center();
  QTest::mouseMove(Menu, at);
  QTest::mouseClick(Menu, Qt::LeftButton, Qt::NoModifier, at);
}

}  // namespace

void clickMenuItem(QMenuBar* Bar, const QString& Menu, const QString& Item) {
  QAction* title = actionCaptioned(Bar->actions(), Menu);
  ASSERT_NE(title, nullptr) << "no menu " << Menu.toStdString();
  ASSERT_NE(title->menu(), nullptr);
  // Looked up before the title is clicked, so a missing item fails with no menu left open.
  QAction* item = actionCaptioned(title->menu()->actions(), Item);
  ASSERT_NE(item, nullptr) << "no item " << Item.toStdString() << " in " << Menu.toStdString();
  QTest::mouseClick(Bar, Qt::LeftButton, Qt::NoModifier, Bar->actionGeometry(title).center());
  clickIn(title->menu(), item);
}

void clickContextMenuEntry(QWidget* View, const QString& Caption) {
  bool found = false;
  withContextMenu(View, [&](QMenu* Menu) {
    QAction* entry = actionCaptioned(Menu->actions(), Caption);
    if (!entry) return;
    // Set before the click, so a disabled entry fails in clickIn alone, not also as a missing one.
    found = true;
    clickIn(Menu, entry);
  });
  EXPECT_TRUE(found) << "no context menu entry " << Caption.toStdString();
}

}  // namespace voskelin::testing
