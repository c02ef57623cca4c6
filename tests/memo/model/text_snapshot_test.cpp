// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "memo_model.h"
#include "qt_printers.h"

namespace {

using voskelin::memo::MemoModel;

// Takes snapshots of a MemoModel and reads them after later edits, undos and writes, and after the
// model is destroyed. A snapshot keeps the text of the moment it was taken, and isCurrentIn tells
// whether the model still stands there. The second test lets one snapshot go and takes another
// later.
TEST(TextSnapshot, KeepsItsTextThroughEditsUndoWritesAndTheModelsEnd) {
  auto model = std::make_unique<MemoModel>();
  model->write(QStringLiteral("one two three"));
  const auto first = model->snapshot();
  EXPECT_TRUE(first->isCurrentIn(*model));

  model->setCursorPosition(3);
  model->insertTyped(QStringLiteral("!"));
  model->replace(0, 3, QStringLiteral("ONE"));
  const auto second = model->snapshot();
  model->deleteBackward(MemoModel::Unit::Character);
  // The two undos take back the deletion and then "ONE", but not the typed "!". The text is "one!
  // two three", where 5 to 8 is "two".
  model->undo();
  model->undo();
  model->writeRange(5, 8, QStringLiteral("2"));
  EXPECT_FALSE(first->isCurrentIn(*model));
  EXPECT_EQ(first->text(), "one two three");
  EXPECT_EQ(second->text(), "ONE! two three");
  EXPECT_EQ(model->toString(), "one! 2 three");

  model->write(QStringLiteral("all new"));
  const auto third = model->snapshot();
  EXPECT_TRUE(third->isCurrentIn(*model));
  // An edit comes before the model's end, so third must not read "all new?".
  model->insertTyped(QStringLiteral("?"));
  model.reset();
  EXPECT_EQ(first->text(), "one two three") << "the model's end leaves the text with the snapshot";
  EXPECT_EQ(second->text(), "ONE! two three");
  EXPECT_EQ(third->text(), "all new");
}

TEST(TextSnapshot, ARecordOfChangesIsKeptOnlyWhileASnapshotLives) {
  MemoModel model;
  model.write(QStringLiteral("abc"));
  auto snapshot = model.snapshot();
  model.insertTyped(QStringLiteral("x"));
  // From here until the next snapshot() none is alive, and "y" is typed in that time.
  snapshot.reset();
  model.insertTyped(QStringLiteral("y"));
  // A fresh snapshot after the old one is gone still reads right, and needs
  // no record of what came before it.
  snapshot = model.snapshot();
  model.insertTyped(QStringLiteral("z"));
  EXPECT_EQ(snapshot->text(), "abcxy");
  EXPECT_EQ(model.toString(), "abcxyz");
}

}  // namespace
