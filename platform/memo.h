// SPDX-License-Identifier: MIT
// A memo: a plain text box with a list of lines, as the windows use it.
// Writing the lines is the program's doing and clears undo.
//
// The lines are the text's paragraphs; a line break at the very end opens no
// further line, so "abc\n" holds the one line "abc". addLine() ends the line
// it adds with a line break, as a memo that receives a result shows it.
// enter() fires when the memo receives the focus from another control, not
// when it gets the focus back from another window, a popup or the menu bar;
// keyUp() at the release of any key, modifier and navigation keys included,
// but not at auto-repeats.
#pragma once

#include <QPlainTextEdit>
#include <QStringList>

#include "conversion_engine.h"
#include "focus_entry.h"
#include "line_list.h"

class QTextBlock;

namespace voskelin::platform {

class Memo : public QPlainTextEdit {
  Q_OBJECT
  Q_PROPERTY(QStringList lines READ lines WRITE setLines)

 public:
  explicit Memo(QWidget* Parent = nullptr);

  [[nodiscard]] QStringList lines() const;
  void setLines(const QStringList& NewLines);
  void clearLines();
  void addLine(const QString& Line);
  [[nodiscard]] QString line(int Index) const;
  [[nodiscard]] int lineCount() const;
  // Every line followed by a line break.
  [[nodiscard]] QString text() const { return wholeTextOf(*this); }
  // The lines in the program's code page, for the engine.
  [[nodiscard]] voskelin::Lines ansiLines() const;

  // See loadLinesFromFile() and saveLinesToFile().
  void loadFromFile(const QString& Path) { loadLinesFromFile(*this, Path); }
  void saveToFile(const QString& Path) const { saveLinesToFile(*this, Path); }
  [[nodiscard]] bool isUndoAvailable() const { return document()->isUndoAvailable(); }

 Q_SIGNALS:
  void enter();
  void keyUp(int Key, Qt::KeyboardModifiers Modifiers);

 protected:
  void focusInEvent(QFocusEvent* Event) override;
  void focusOutEvent(QFocusEvent* Event) override;
  void changeEvent(QEvent* Event) override;
  void keyReleaseEvent(QKeyEvent* Event) override;
  void insertFromMimeData(const QMimeData* Source) override;

 private:
  // Qt lays out a line that has no word boundary in time that grows with the
  // square of its length when it may wrap anywhere as a fallback: a pasted
  // million-character token froze the window for half a minute. Once the
  // text holds such a run, the memo wraps anywhere outright, which is linear.
  // Text is what replaces everything (Whole) or what is added.
  void fitWrapTo(QStringView Text, bool Whole);
  // The same after an edit, for the run around the edited place.
  void fitWrapAfterChange(int Position, int Added);
  // Qt throws a paragraph's layout away once laid out, and works it out again
  // for the next selection or cursor move in it: over a second each time for
  // the one long line that Binary to Text writes from a large cloud. Long
  // paragraphs keep theirs: Block, about to hold Length characters, and those
  // an edit has made long.
  static void keepLayoutIfLong(const QTextBlock& Block, qsizetype Length);
  void keepLayoutsAfterChange(int Position, int Added);
  // As in the memos users know, the selection shows only while the memo has
  // the focus: a text that auto-copy selects does not glare at the user.
  void hideSelectionWithoutFocus();

  FocusEntry entry_;
};

static_assert(LineListMemo<Memo>);

}  // namespace voskelin::platform
