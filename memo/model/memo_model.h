// SPDX-License-Identifier: MIT
// What a memo edits, apart from how it shows it: the text, the cursor and the
// anchor, the undo history, and the editing commands.
//
// The view (LazyMemo) turns keys, the mouse, drops and input methods into
// these commands. The view and whoever else follows the text (the window's
// live conversion) listen to the model: one textChanged() for each change of
// the text, whether the user's edit or the program's write, then
// caretMoved() where the cursor or the anchor moved. Listeners hear in the
// order they were added, so the view, added first, shows a change before
// anyone acts on it.
// Moves that need the display lines (Up, Down, Home and End of a display
// line, page moves) ask the view through DisplayLines. Nothing here knows of
// widgets, so the model is tested and fuzzed without a window.
//
// Offsets count UTF-16 units, in 64 bits (a cloud passes 2^31 characters),
// and never split a surrogate pair when the model moves or deletes by
// character. Line breaks are '\n' alone: the view turns
// CR LF and lone CRs into '\n' before they reach the model.
// Example: on "ab|" (cursor at 2) insertTyped("c") gives "abc|", and undo()
// gives "ab|" again.
#pragma once

#include <QString>
#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "display_line.h"
#include "edit_history.h"
#include "text_change.h"
#include "text_journal.h"
#include "text_snapshot.h"
#include "text_source.h"
#include "text_store.h"

namespace voskelin::memo {

// Whether the program's write of the whole text is a step the user can undo.
enum class Undoable : bool { No, Yes };

// What the program writes as the whole text: a text; Latin-1 bytes, which the
// model takes over (a cloud moves in without being widened to UTF-16); or a
// source the memo reads its text from, as the source changes, until the user
// edits it.
class WrittenText {
 public:
  WrittenText(ChangedText Text) : text_(std::move(Text)) {}  // NOLINT(google-explicit-constructor)
  WrittenText(QString Text) : text_(ChangedText(std::move(Text))) {}  // NOLINT
  WrittenText(const char* Utf8) : text_(ChangedText(Utf8)) {}         // NOLINT
  WrittenText(std::string Latin1)                                     // NOLINT
      : text_(ChangedText::latin1(std::make_shared<const std::string>(std::move(Latin1)))) {}
  template <typename Source, typename = std::enable_if_t<std::is_base_of_v<TextSource, Source>>>
  WrittenText(std::shared_ptr<Source> From)  // NOLINT(google-explicit-constructor)
      : text_(std::shared_ptr<const TextSource>(std::move(From))) {}

  // The text, or else nothing.
  [[nodiscard]] ChangedText* text() { return std::get_if<ChangedText>(&text_); }
  // The source, or else nothing.
  [[nodiscard]] std::shared_ptr<const TextSource> source() const {
    const auto* source = std::get_if<std::shared_ptr<const TextSource>>(&text_);
    return source ? *source : nullptr;
  }

 private:
  std::variant<ChangedText, std::shared_ptr<const TextSource>> text_;
};

class MemoModel {
 public:
  class Listener {
   public:
    virtual ~Listener() = default;
    // The text changed; the cursor and the anchor are already where the
    // change put them, and caretMoved() follows where they moved (except
    // after writeRange(), which only shifts them with the text).
    virtual void textChanged(const TextChange& Change) = 0;
    virtual void caretMoved(qsizetype /*OldCursor*/, qsizetype /*OldAnchor*/) {}
  };

  // The display lines, as the view lays them out, found from an offset and
  // from one another (a view lays out only the lines it is asked for).
  class DisplayLines {
   public:
    using Line = DisplayLine;
    virtual ~DisplayLines() = default;
    // The line that holds Offset (the last line, at the end).
    [[nodiscard]] virtual Line lineAt(qsizetype Offset) = 0;
    // The line after Of, or before it; nothing past the last or the first.
    [[nodiscard]] virtual std::optional<Line> lineAfter(const Line& Of) = 0;
    [[nodiscard]] virtual std::optional<Line> lineBefore(const Line& Of) = 0;
    [[nodiscard]] virtual double xOf(qsizetype Offset) = 0;
    // The offset on Of nearest to X.
    [[nodiscard]] virtual qsizetype offsetAt(const Line& Of, double X) = 0;
  };

  enum class Unit { Character, Word };

  explicit MemoModel(Listener* First = nullptr) {
    if (First) addListener(First);
  }
  MemoModel(const MemoModel&) = delete;
  MemoModel& operator=(const MemoModel&) = delete;
  // A listener stays until removed; it must not outlive the model unless
  // removed first.
  void addListener(Listener* Listener) { listeners_.push_back(Listener); }
  void removeListener(Listener* Listener) { std::erase(listeners_, Listener); }

  // Counts the changes of the text: a follower that remembers it knows
  // whether the text is still as it left it.
  [[nodiscard]] uint64_t revision() const { return journal_.revision(); }

  // The text, read in place; toString() copies it whole.
  [[nodiscard]] const TextStore& text() const { return text_; }
  [[nodiscard]] QString toString() const { return text_.toString(); }
  [[nodiscard]] qsizetype size() const { return text_.size(); }
  // The text as it is now, for later: it costs nothing now, and a copy of
  // the text when asked for after changes.
  [[nodiscard]] std::shared_ptr<const TextSnapshot> snapshot() { return journal_.snapshot(); }
  [[nodiscard]] qsizetype cursor() const { return cursor_; }
  [[nodiscard]] qsizetype anchor() const { return anchor_; }
  [[nodiscard]] qsizetype selectionStart() const { return std::min(cursor_, anchor_); }
  [[nodiscard]] qsizetype selectionEnd() const { return std::max(cursor_, anchor_); }
  [[nodiscard]] bool hasSelection() const { return cursor_ != anchor_; }
  [[nodiscard]] QString selectedText() const;

  // A read-only model refuses every edit of the user's; the program still
  // writes it.
  [[nodiscard]] bool isReadOnly() const { return readOnly_; }
  void setReadOnly(bool ReadOnly) { readOnly_ = ReadOnly; }

  // The program's write of the whole text: it tells of it as the program's
  // change, written by By (text_change.h), and puts the cursor at the end.
  // Unless Undoable, it drops the undo steps since the last undoable write
  // (all of them where there is none). An Undoable write is one step the
  // user can undo (Binary to Text writes the text memo so, and the live
  // cloud a cloud the user opened or typed): undo brings back the replaced
  // text over whatever writeRange() made of the text since. The program's
  // writes drop the user's edits from undo, as the memos users know do, and
  // keep a cloud from piling up in the undo history at every key release.
  void write(WrittenText Text, Undoable Undo = Undoable::No, const Author* By = nullptr);
  // The source changed, while the text is a source the model wrote
  // unedited: at From, Removed (as it read) gave way to Inserted units. Tells
  // of it as the program's write of a range (see writeRange()).
  void followSource(qsizetype From, const QString& Removed, qsizetype Inserted,
                    const Author* By = nullptr);
  // The text that is a source keeps what it reads now, or what AsItWas
  // reads (the source before a change the model was not told of): the same
  // text, no change of it.
  void freezeSource(std::shared_ptr<const TextSource> AsItWas = nullptr) {
    text_.freezeSource(std::move(AsItWas));
  }
  // The program's change of [From, To) (clamped) to With, as a live result
  // follows its source: it drops the undo steps since the last undoable
  // write(), and the cursor and the anchor keep their places in the text around the
  // change (inside it, they go after With). Only textChanged() tells of it.
  void writeRange(qsizetype From, qsizetype To, const QString& With, const Author* By = nullptr);

  // The user's edits. Each can be undone; none does anything when read-only.
  // Replaces [From, To) (clamped to the text) with With; the cursor goes
  // after With.
  void replace(qsizetype From, qsizetype To, const QString& With);
  // The whole text replaced by Text as an opened file comes in: one edit the
  // user can undo, the cursor at the start, where the reading begins.
  void open(ChangedText Text);
  // Typed text replaces the selection; single characters typed one after
  // another undo as one.
  void insertTyped(const QString& Text);
  // Deletes the selection, or else one unit before or after the cursor.
  void deleteBackward(Unit By);
  void deleteForward(Unit By);
  void deleteSelection();
  // An input method's commit: the selection goes first, then the range at
  // ReplacementStart from the cursor (ReplacementLength long) gives way to
  // Commit, as one change. The cursor stays where it was, shifted by the
  // change, unless the change touches it; then it goes after Commit, as in
  // Qt's editors.
  void commitComposition(const QString& Commit, qsizetype ReplacementStart,
                         qsizetype ReplacementLength);
  // A drop of Text at At, selected once in. With MoveSelection (the memo's own
  // selection dragged within it) the selection goes first; the move is one
  // step of undo. Dropped onto itself, nothing changes.
  void dropText(qsizetype At, const QString& Text, bool MoveSelection);
  void undo();
  void redo();
  [[nodiscard]] bool isUndoAvailable() const { return history_.isUndoAvailable(); }
  [[nodiscard]] bool isRedoAvailable() const { return history_.isRedoAvailable(); }

  // Moves. With Select the anchor stays, so the selection follows the cursor.
  void select(qsizetype Anchor, qsizetype Position);
  void setCursorPosition(qsizetype Position, bool Select = false);
  void selectAll();
  // By character (a selection collapses to its side first), by word, to the
  // start or end of the paragraph, of the document.
  void moveByCharacter(int Direction, bool Select);
  void moveByWord(int Direction, bool Select);
  void moveToParagraphStart(bool Select);
  void moveToParagraphEnd(bool Select);
  // Selects the word or the paragraph (without its line break) around Offset.
  void selectWordAt(qsizetype Offset);
  void selectParagraphAt(qsizetype Offset);

  // Moves by display lines. Vertical moves keep the column they started from
  // until anything else moves the cursor; End on a line wrapped at a space
  // stops before the space.
  void moveVertically(int Lines, bool Select, DisplayLines& Layout);
  void moveToLineStart(bool Select, DisplayLines& Layout);
  void moveToLineEnd(bool Select, DisplayLines& Layout);
  // Forgets the column of vertical moves, as every key or input that is no
  // vertical move does, even a deleting key that deletes nothing; only undo
  // and redo with nothing to take keep it, as in Qt's editors.
  void forgetColumn() { column_ = -1; }

 private:
  friend class TextSnapshot;  // which knows its model by the journal

  // Applies an edit of the user's as one step of undo; the cursor goes after
  // With, or with CaretAtStart before it.
  void edit(qsizetype From, qsizetype To, ChangedText With, bool Typing, bool CaretAtStart = false);
  // The cursor and the anchor where they were in the text around [From,
  // To), which gave way to Inserted units (inside it, after them).
  void keepCaretAround(qsizetype From, qsizetype To, qsizetype Inserted);
  // Puts the cursor and the anchor at NewCursor and tells of Made, as
  // written by By (none: the user's).
  void follow(TextChange Made, TextChange::Origin Origin, qsizetype NewCursor,
              const Author* By = nullptr);
  void tellText(const TextChange& Change);
  void tellCaret(qsizetype OldCursor, qsizetype OldAnchor);
  // Places the cursor and the anchor (clamped); KeepColumn keeps the column
  // of vertical moves.
  void moveCaret(qsizetype Anchor, qsizetype Position, bool KeepColumn = false);
  [[nodiscard]] qsizetype clamped(qsizetype Offset) const {
    return std::clamp(Offset, qsizetype{0}, size());
  }

  std::vector<Listener*> listeners_;
  TextStore text_;
  TextJournal journal_{text_};  // after text_, which it reads as it goes
  qsizetype cursor_ = 0;
  qsizetype anchor_ = 0;
  double column_ = -1;  // the x kept by vertical moves, or -1
  bool readOnly_ = false;
  EditHistory history_;
};

}  // namespace voskelin::memo
