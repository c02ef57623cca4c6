// SPDX-License-Identifier: MIT
// Undo and redo of a memo's edits, with runs of typing as one step.
#include "edit_history.h"

#include <gtest/gtest.h>

#include "qt_printers.h"

#include <vector>

namespace {

using voskelin::memo::EditHistory;
using voskelin::memo::TextChange;
using voskelin::memo::TextStore;

// Plays scripted edits, undos and redos on a TextStore through an EditHistory, then compares the
// text and what can still be undone or redone. A Step is one scripted action; its positions refer
// to the text as the steps before it left it, so the order within a script matters. Undo and Redo
// ignore the positions and the text. The second test calls the history directly and looks at the
// changes it reports for each step.
struct Step {
  enum Kind { Type, Replace, WithLast, Undo, Redo } kind;
  int from = 0;
  int to = 0;
  QString with;
};

Step type(int At, const QString& Character) {
  // Both ends are At, so typing inserts and removes nothing.
  return {Step::Type, At, At, Character};
}
Step replace(int From, int To, const QString& With) {
  return {Step::Replace, From, To, With};
}
// One step with the edit before it, as the second half of a move.
Step withLast(int From, int To, const QString& With) {
  return {Step::WithLast, From, To, With};
}
const Step undo{Step::Undo, 0, 0, {}};
const Step redo{Step::Redo, 0, 0, {}};

TEST(EditHistory, UndoesRunsOfTypingAtOnceAndOtherEditsOneByOne) {
  struct Case {
    const char* name;
    QString start;
    std::vector<Step> steps;
    QString after;
    bool undoAvailable;
    bool redoAvailable;
  };
  // In the paste case the text grows to "apastedb"; the first undo takes back the b, the second
  // the paste, leaving "a" still undoable. In the case of the edit before a move, "ab cd!" becomes
  // "cd!" and then "cd!ab "; one undo reverts both halves, the next the "!".
  const Case cases[] = {
      {"a run of typing", "", {type(0, "a"), type(1, "b"), type(2, "c"), undo}, "", false, true},
      {"typing elsewhere is a new run",
       "xy",
       {type(0, "a"), type(3, "b"), undo},
       "axy",
       true,
       true},
      {"a paste ends the run",
       "",
       {type(0, "a"), replace(1, 1, "pasted"), type(7, "b"), undo, undo},
       "a",
       true,
       true},
      {"a deletion is its own step",
       "hello",
       {replace(1, 3, ""), type(1, "E"), undo},
       "hlo",
       true,
       true},
      {"undo then redo", "ab", {replace(0, 1, "X"), undo, redo}, "Xb", true, false},
      {"a new edit drops the redo",
       "ab",
       {replace(0, 1, "X"), undo, replace(2, 2, "!"), redo},
       "ab!",
       true,
       false},
      {"nothing to undo", "ab", {undo, redo}, "ab", false, false},
      {"a move undoes as one step",
       "ab cd",
       {replace(0, 3, ""), withLast(2, 2, "ab "), undo},
       "ab cd",
       false,
       true},
      {"and redoes as one",
       "ab cd",
       {replace(0, 3, ""), withLast(2, 2, "ab "), undo, redo},
       "cdab ",
       true,
       false},
      {"the edit before a move stays its own step",
       "ab cd",
       {type(5, "!"), replace(0, 3, ""), withLast(3, 3, "ab "), undo, undo, redo, redo},
       "cd!ab ",
       true,
       false},
      {"typing after a redo joins its run",
       "",
       {type(0, "a"), type(1, "b"), undo, redo, type(2, "c"), undo},
       "",
       false,
       true},
  };
  for (const Case& c : cases) {
    // A fresh text and history for each case, so no step carries over into the next.
    TextStore text(c.start);
    EditHistory history;
    for (const Step& step : c.steps) {
      switch (step.kind) {
        case Step::Type:
        case Step::Replace:
        case Step::WithLast:
          // The three kinds of edit differ just in the last two flags: typing may join a run, and
          // WithLast joins the step before it.
          history.replace(text, step.from, step.to, step.with, step.kind == Step::Type,
                          step.kind == Step::WithLast);
          break;
        case Step::Undo:
          history.undo(text);
          break;
        case Step::Redo:
          history.redo(text);
          break;
      }
    }
    EXPECT_EQ(text.toString(), c.after) << c.name;
    EXPECT_EQ(history.isUndoAvailable(), c.undoAvailable) << c.name;
    EXPECT_EQ(history.isRedoAvailable(), c.redoAvailable) << c.name;
  }
}

TEST(EditHistory, TellsWhatEachStepChanged) {
  TextStore text(QStringLiteral("one two"));
  EditHistory history;
  const TextChange made = history.replace(text, 4, 7, "2", false);
  EXPECT_EQ(made.position, 4);
  EXPECT_EQ(made.removed, "two");
  EXPECT_EQ(made.inserted, "2");

  const auto undone = history.undo(text);
  // Must hold before undone[0] is read, so a wrong count ends the test here.
  ASSERT_EQ(undone.size(), 1u);
  EXPECT_EQ(undone[0].position, 4);
  EXPECT_EQ(undone[0].removed, "2");
  EXPECT_EQ(undone[0].inserted, "two");
  EXPECT_TRUE(history.undo(text).empty());

  history.keepWholeSteps();  // as a write of the program leaves it
  // The undo above left a step to redo; after keepWholeSteps it is gone, and redo reports no
  // change.
  EXPECT_TRUE(history.redo(text).empty());

  // A move: its two changes, in the order they are made.
  history.replace(text, 0, 4, "", false);
  // Position 3 is the end of "two", what the first half left.
  history.replace(text, 3, 3, "one ", false, true);
  const auto back = history.undo(text);
  ASSERT_EQ(back.size(), 2u);
  // Undo reports the later half first: "one " leaves position 3 before it returns at 0, as each
  // position fits the text at that moment.
  EXPECT_EQ(back[0].position, 3);
  EXPECT_EQ(back[0].removed, "one ");
  EXPECT_EQ(back[1].position, 0);
  EXPECT_EQ(back[1].inserted, "one ");
  EXPECT_EQ(text.toString(), "one two");
  EXPECT_EQ(text.toString(), "one two");
}

}  // namespace
