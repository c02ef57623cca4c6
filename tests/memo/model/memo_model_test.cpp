// SPDX-License-Identifier: MIT
// The memo's editing core without a window: each command on small texts, the
// moves that ask the display lines, and the changes the model tells of.
#include "memo_model.h"

#include <gtest/gtest.h>

#include "qt_printers.h"

#include <functional>
#include <vector>

namespace {

using voskelin::memo::MemoModel;
using voskelin::memo::TextChange;
using Unit = MemoModel::Unit;
using voskelin::memo::Undoable;

// A state as text with markers: '|' the cursor, '^' the anchor where it is
// elsewhere. Example: "a^bc|" holds "abc" with "bc" selected, cursor at 3.
struct Marked {
  // The text with its markers taken out; cursor and anchor are offsets into it. Example: "a^bc|d"
  // gives "abcd" with anchor 1 and cursor 3.
  QString text;
  int cursor = 0;
  int anchor = 0;
};

// The parameter hides the struct of the same name, hence ::Marked inside. '|' and '^' are taken as
// markers wherever they stand, so a case cannot use them as text. Without a '|' the cursor stays
// at 0.
Marked parse(const QString& Marked) {
  ::Marked state;
  // -1 stands for "no '^' seen"; 0 would not do, as "^ab|" has its anchor there.
  int anchor = -1;
  for (QChar c : Marked) {
    if (c == QLatin1Char('|')) {
      // The size of the text collected so far, so markers passed earlier do not count in the
      // offset.
      state.cursor = static_cast<int>(state.text.size());
    } else if (c == QLatin1Char('^')) {
      anchor = static_cast<int>(state.text.size());
    } else {
      state.text += c;
    }
  }
  state.anchor = anchor < 0 ? state.cursor : anchor;
  return state;
}

// The reverse of parse: a model's state in the same notation, so one string comparison covers
// text, cursor and selection. Without a selection the '^' is left out, as parse then puts the
// anchor on the cursor.
QString show(const MemoModel& Model) {
  QString shown;
  // Runs one past the last character, since a cursor or anchor at the end of the text has to show
  // too.
  for (int i = 0; i <= Model.size(); ++i) {
    if (i == Model.anchor() && Model.hasSelection()) shown += QLatin1Char('^');
    if (i == Model.cursor()) shown += QLatin1Char('|');
    if (i < Model.size()) shown += Model.text()[i];
  }
  return shown;
}

// Display lines of at most Width characters, broken after a space where one
// fits and inside a word otherwise; each character is 1 wide.
class FixedLines final : public MemoModel::DisplayLines {
 public:
  // Keeps a reference, so the model must outlive this object. Nothing is cached: the lines are
  // worked out anew on each call, which lets a case edit the text between two moves.
  FixedLines(const MemoModel& Model, int Width) : model_(Model), width_(Width) {}

  Line lineAt(qsizetype Offset) override { return lines()[indexOf(Offset)]; }
  // Finds the line by its start alone, then takes the one after it; the last line has none.
  std::optional<Line> lineAfter(const Line& Of) override {
    const auto all = lines();
    const size_t index = indexOf(Of.start);
    if (index + 1 >= all.size()) return std::nullopt;
    return all[index + 1];
  }
  std::optional<Line> lineBefore(const Line& Of) override {
    const size_t index = indexOf(Of.start);
    if (index == 0) return std::nullopt;
    return lines()[index - 1];
  }
  // With characters 1 wide, x is simply the distance from the start of the line that holds Offset.
  double xOf(qsizetype Offset) override {
    return static_cast<double>(Offset - lineAt(Offset).start);
  }
  // X is cut to a whole column and held to the line's length, so an X beyond a short line lands at
  // its end.
  qsizetype offsetAt(const Line& Of, double X) override {
    qsizetype column = std::min(static_cast<qsizetype>(X), Of.length);
    // next equal to the end means the line was wrapped, with no break character between. The
    // offset at its end then belongs to the following line, so the last column is one less.
    // Example: in "abcdefgh" at width 4, X = 9 on line {0, 4, 4} gives 3, not 4.
    if (Of.next == Of.start + Of.length && column >= Of.length && Of.length > 0) {
      column = Of.length - 1;
    }
    return Of.start + column;
  }

 private:
  // The number of the line that holds Offset.
  [[nodiscard]] size_t indexOf(qsizetype Offset) const {
    const auto all = lines();
    size_t index = 0;
    for (size_t i = 0; i < all.size(); ++i) {
      // The last line starting at or before Offset wins. An offset where a line wraps thus counts
      // as the start of the lower line, and one past the text falls in the last line.
      if (all[i].start <= Offset) index = i;
    }
    return index;
  }

  // Splits the whole text into {start, length, next}, next being where the following line starts.
  // An empty text still gives one line, {0, 0, 1}, and a final '\n' gives an empty last line.
  // width_ must be at least 1, or a line could take in no character and the loop would not
  // advance.
  std::vector<Line> lines() const {
    std::vector<Line> all;
    const QString text = model_.toString();
    const int size = static_cast<int>(text.size());
    int start = 0;
    while (true) {
      int end = start;
      // The offset just after the last space met in this line, or -1 while there is none.
      int lastBreak = -1;
      while (end < size && text[end] != QLatin1Char('\n') && end - start < width_) {
        if (text[end] == QLatin1Char(' ')) lastBreak = end + 1;
        ++end;
      }
      // The line is full and more of the paragraph follows. A '\n' right at the width is no wrap:
      // "abcd\n" at width 4 is the line {0, 4, 5}.
      if (end < size && text[end] != QLatin1Char('\n')) {
        // A space right after a full line hangs on it, so that line holds width_ + 1 characters:
        // "abcd ef" at width 4 starts with {0, 5, 5}.
        if (text[end] == QLatin1Char(' ')) lastBreak = end + 1;
        // Goes back to just after the last space. Example: "ab cdef" at width 4 is full at 4,
        // lastBreak is 3, so the lines are "ab " and "cdef".
        if (lastBreak > start) end = lastBreak;
        all.push_back({start, end - start, end});
        start = end;
        continue;
      }
      // next skips the '\n'. The last line gets end + 1 too, though nothing is there; this is how
      // offsetAt tells it from a wrapped line and allows the offset at its end.
      all.push_back({start, end - start, end + 1});
      if (end >= size) break;
      start = end + 1;
    }
    return all;
  }

  const MemoModel& model_;
  int width_;
};

class Recorder final : public MemoModel::Listener {
 public:
  // Keeps a copy, so the changes can be looked at after the commands have run.
  void textChanged(const TextChange& Change) override { changes.push_back(Change); }
  void caretMoved(qsizetype, qsizetype) override { ++moves; }
  std::vector<TextChange> changes;
  int moves = 0;
};

struct Case {
  const char* name;
  const char* before;
  // Gets the display lines as well, for the vertical and line moves; the other commands leave them
  // unused.
  std::function<void(MemoModel&, FixedLines&)> command;
  const char* after;
};

// Each case runs on a model of its own. The default width of 80 is more than these short texts
// need, so they do not wrap unless a caller gives a smaller one.
void runCases(const std::vector<Case>& Cases, int Width = 80) {
  for (const Case& c : Cases) {
    MemoModel model;
    const Marked start = parse(QString::fromUtf8(c.before));
    // The text has to be in before select can place offsets in it. A plain write leaves nothing to
    // undo, so an undo within a case meets only what its command did.
    model.write(start.text);
    model.select(start.anchor, start.cursor);
    FixedLines lines(model, Width);
    c.command(model, lines);
    EXPECT_EQ(show(model), QString::fromUtf8(c.after)) << c.name;
  }
}

TEST(MemoModel, EditsAtTheCursorOrReplaceTheSelection) {
  const QString pair = QString::fromUtf8("\U0001F600");  // a surrogate pair
  // commitComposition takes a start relative to the cursor and a length to replace. A selection
  // goes first, and the start counts from where that leaves the cursor: "ab^cd|ef" becomes
  // "ab|ef", then (1, 1) replaces the "f" at 3.
  runCases({
      {"typing inserts", "ab|c", [](MemoModel& m, FixedLines&) { m.insertTyped("x"); }, "abx|c"},
      {"typing replaces the selection", "a^bc|d",
       [](MemoModel& m, FixedLines&) { m.insertTyped("x"); }, "ax|d"},
      {"backspace", "ab|c", [](MemoModel& m, FixedLines&) { m.deleteBackward(Unit::Character); },
       "a|c"},
      {"backspace at the start", "|ab",
       [](MemoModel& m, FixedLines&) { m.deleteBackward(Unit::Character); }, "|ab"},
      {"backspace takes the selection", "a|bc^d",
       [](MemoModel& m, FixedLines&) { m.deleteBackward(Unit::Character); }, "a|d"},
      {"delete at the end", "ab|",
       [](MemoModel& m, FixedLines&) { m.deleteForward(Unit::Character); }, "ab|"},
      {"delete a word forward", "a|b cd",
       [](MemoModel& m, FixedLines&) { m.deleteForward(Unit::Word); }, "a| cd"},
      {"delete a word back over spaces", "ab cd  |e",
       [](MemoModel& m, FixedLines&) { m.deleteBackward(Unit::Word); }, "ab |e"},
      {"replace clamps its range", "ab|", [](MemoModel& m, FixedLines&) { m.replace(1, 99, "Z"); },
       "aZ|"},
      // The replacement lies before the cursor: it shifts, and stays off it.
      {"a commit away from the cursor keeps it", "{vh|",
       [](MemoModel& m, FixedLines&) { m.commitComposition("", -3, 1); }, "vh|"},
      {"a commit at the cursor goes before it", "ab|c",
       [](MemoModel& m, FixedLines&) { m.commitComposition("xy", 0, 0); }, "abxy|c"},
      {"a commit over the cursor ends after it", "ab|cd",
       [](MemoModel& m, FixedLines&) { m.commitComposition("X", -1, 2); }, "aX|d"},
      {"a commit after the cursor leaves it", "|abc",
       [](MemoModel& m, FixedLines&) { m.commitComposition("X", 1, 1); }, "|aXc"},
      {"a commit takes the selection first", "a^bc|d",
       [](MemoModel& m, FixedLines&) { m.commitComposition("X", 0, 0); }, "aX|d"},
      {"an opened text comes in with the caret at its start", "a^b|c",
       [](MemoModel& m, FixedLines&) { m.open("xyz"); }, "|xyz"},
      // Drops select what came in; the memo's own selection moves.
      {"a drop selects what it brings", "ab|c",
       [](MemoModel& m, FixedLines&) { m.dropText(1, "XY", false); }, "a^XY|bc"},
      {"the selection moved forward", "^ab|cde",
       [](MemoModel& m, FixedLines&) { m.dropText(4, "ab", true); }, "cd^ab|e"},
      {"the selection moved back", "abc^de|",
       [](MemoModel& m, FixedLines&) { m.dropText(1, "de", true); }, "a^de|bc"},
      {"the selection dropped onto itself", "a^bc|d",
       [](MemoModel& m, FixedLines&) { m.dropText(2, "bc", true); }, "a^bc|d"},
      {"a move undoes at once, as in Qt's editors", "^ab|cde",
       [](MemoModel& m, FixedLines&) {
         // The drop offset counts in the text before the move. Taking "ab" out of "abcde" turns 4
         // into 2, which gives "cdabe".
         m.dropText(4, "ab", true);
         // One undo takes back both the removal and the insertion, and the text comes back without
         // its selection.
         m.undo();
       },
       "ab|cde"},
      {"and redoes at once", "^ab|cde",
       [](MemoModel& m, FixedLines&) {
         m.dropText(4, "ab", true);
         m.undo();
         m.redo();
       },
       "cdab|e"},
      // The program's change of a part: undo goes, the caret keeps its place.
      {"the program's change before the caret", "ab^cd|e",
       [](MemoModel& m, FixedLines&) { m.writeRange(0, 1, "XY"); }, "XYb^cd|e"},
      {"the program's change after the caret", "a|b",
       [](MemoModel& m, FixedLines&) { m.writeRange(1, 2, "XY"); }, "a|XY"},
      {"the program's change around the caret", "a|bc",
       [](MemoModel& m, FixedLines&) { m.writeRange(0, 2, "X"); }, "X|c"},
      {"a commit after a selection", "ab^cd|ef",
       [](MemoModel& m, FixedLines&) { m.commitComposition("X", 1, 1); }, "ab|eX"},
      {"a commit before a selection", "ab^cd|ef",
       [](MemoModel& m, FixedLines&) { m.commitComposition("X", -2, 1); }, "Xb|ef"},
  });
  MemoModel model;
  model.write("a" + pair + "b");
  // Offsets count UTF-16 units: "a" is at 0 and the pair takes 1 and 2, so 3 is right after the
  // pair.
  model.setCursorPosition(3);
  model.deleteBackward(Unit::Character);
  EXPECT_EQ(model.toString(), "ab") << "a surrogate pair goes whole";
  // The deletion left the cursor at 1, between "a" and "b".
  model.moveByCharacter(-1, false);
  EXPECT_EQ(model.cursor(), 0);
}

TEST(MemoModel, MovesByCharacterWordParagraphAndSelects) {
  // Without extending, a move over a selection goes to the selection's edge in that direction,
  // whichever end the cursor is at, and no character further. Selecting a paragraph leaves its
  // line break out.
  runCases({
      {"right collapses a selection to its end", "a|bc^d",
       [](MemoModel& m, FixedLines&) { m.moveByCharacter(1, false); }, "abc|d"},
      {"left collapses a selection to its start", "a^bc|d",
       [](MemoModel& m, FixedLines&) { m.moveByCharacter(-1, false); }, "a|bcd"},
      {"shift+right extends", "a^b|cd",
       [](MemoModel& m, FixedLines&) { m.moveByCharacter(1, true); }, "a^bc|d"},
      {"next word", "|ab cd", [](MemoModel& m, FixedLines&) { m.moveByWord(1, false); }, "ab| cd"},
      {"previous word", "ab cd|", [](MemoModel& m, FixedLines&) { m.moveByWord(-1, false); },
       "ab |cd"},
      {"paragraph start", "ab\ncd|e",
       [](MemoModel& m, FixedLines&) { m.moveToParagraphStart(false); }, "ab\n|cde"},
      {"paragraph end, selecting", "a|b\ncd",
       [](MemoModel& m, FixedLines&) { m.moveToParagraphEnd(true); }, "a^b|\ncd"},
      {"word at an offset", "|ab cd", [](MemoModel& m, FixedLines&) { m.selectWordAt(4); },
       "ab ^cd|"},
      {"paragraph at an offset", "|ab\ncd e\nf",
       [](MemoModel& m, FixedLines&) { m.selectParagraphAt(4); }, "ab\n^cd e|\nf"},
      {"select all", "a|b", [](MemoModel& m, FixedLines&) { m.selectAll(); }, "^ab|"},
  });
}

TEST(MemoModel, MovesByDisplayLines) {
  // Width 4, given at the end of this call, is what wraps "abcdefgh" into "abcd" and "efgh".
  runCases(
      {
          {"down keeps the column", "ab|cd\nefgh\nij",
           [](MemoModel& m, FixedLines& l) { m.moveVertically(1, false, l); }, "abcd\nef|gh\nij"},
          {"down past the end goes to the end", "ab\nc|d",
           [](MemoModel& m, FixedLines& l) { m.moveVertically(1, false, l); }, "ab\ncd|"},
          {"up past the start goes to the start", "ab|",
           [](MemoModel& m, FixedLines& l) { m.moveVertically(-1, true, l); }, "|ab^"},
          {"home of a wrapped line", "abcdef|gh",
           [](MemoModel& m, FixedLines& l) { m.moveToLineStart(false, l); }, "abcd|efgh"},
          // Wrapped inside a long word: End goes after the line's last letter.
          {"end of a line wrapped in a word", "a|bcdefgh",
           [](MemoModel& m, FixedLines& l) { m.moveToLineEnd(false, l); }, "abcd|efgh"},
          // Wrapped at a space: End stops before the space that hangs.
          {"end of a line wrapped at a space", "|ab cdef",
           [](MemoModel& m, FixedLines& l) { m.moveToLineEnd(false, l); }, "ab| cdef"},
          {"end of the last line", "abcd|ef",
           [](MemoModel& m, FixedLines& l) { m.moveToLineEnd(false, l); }, "abcdef|"},
          // Down keeps its column over a short line...
          {"the column outlives a short line", "abc|d\ne\nfghi",
           [](MemoModel& m, FixedLines& l) {
             // Stops at 6, after "e", as that line has no column 3. The column asked for is still
             // 3, so the next move reaches 7 + 3 = 10.
             m.moveVertically(1, false, l);
             m.moveVertically(1, false, l);
           },
           "abcd\ne\nfgh|i"},
          // ...but any other move of the cursor forgets it.
          {"a click forgets the column", "abc|d\nefgh\nijkl",
           [](MemoModel& m, FixedLines& l) {
             m.moveVertically(1, false, l);
             // The first move went to 8, column 3. The click at 5 makes the column 0, and the next
             // move starts from that.
             m.setCursorPosition(5);
             m.moveVertically(1, false, l);
           },
           "abcd\nefgh\n|ijkl"},
          {"an edit forgets the column", "abc|d\nefgh\nijkl",
           [](MemoModel& m, FixedLines& l) {
             m.moveVertically(1, false, l);
             // From "efg|h" the two deletions leave "e|h", so the move after them aims at column
             // 1.
             m.deleteBackward(Unit::Character);
             m.deleteBackward(Unit::Character);
             m.moveVertically(1, false, l);
           },
           "abcd\neh\ni|jkl"},
      },
      4);
}

TEST(MemoModel, UndoesTheUsersEditsButNotTheProgramsWrites) {
  MemoModel model;
  model.write("start");
  EXPECT_FALSE(model.isUndoAvailable());
  for (const char* typed : {"a", "b", "c"}) model.insertTyped(typed);
  // A deletion does not join the run of typing before it, so the first undo brings back only the
  // "c" and the second takes away all of "abc".
  model.deleteBackward(Unit::Character);
  model.undo();
  EXPECT_EQ(show(model), "startabc|");
  model.undo();
  EXPECT_EQ(show(model), "start|") << "a run of typing undoes at once";
  model.redo();
  EXPECT_EQ(model.toString(), "startabc");
  // Both stacks hold something here: the typing can be undone and the deletion redone. No undoable
  // replacement came before, so a plain write empties both.
  model.write("new");
  EXPECT_FALSE(model.isUndoAvailable());
  EXPECT_FALSE(model.isRedoAvailable());

  model.select(1, 3);
  // With "ew" gone the cursor is at 1, and one further is 2, past the end of "n". The commit is
  // held to the end of the text.
  model.commitComposition("X", 1, 0);
  EXPECT_EQ(model.toString(), "nX");
  model.undo();
  EXPECT_EQ(model.toString(), "new") << "a commit over a selection undoes at once";
  // Gives "news" only because the undo left the caret at the end with nothing selected.
  model.insertTyped("s");
  model.write("Hi\n", Undoable::Yes);
  EXPECT_EQ(show(model), "Hi\n|");
  model.undo();
  EXPECT_EQ(model.toString(), "news") << "the program's replacement of all undoes";
  model.redo();
  EXPECT_EQ(model.toString(), "Hi\n");
  // An undoable replacement lies behind this plain write, and its step stays. The single undo
  // below therefore passes over "written", "!" and "W" and goes back to "news".
  model.write("written");
  model.insertTyped("!");
  model.writeRange(0, 1, "W");
  model.undo();
  EXPECT_EQ(model.toString(), "news")
      << "the program's writes drop the user's edits, not its replacement of all";
  model.write("new");

  // Stops the user's commands only; write still goes through below.
  model.setReadOnly(true);
  model.insertTyped("x");
  model.replace(0, 1, "y");
  model.deleteBackward(Unit::Character);
  model.commitComposition("z", 0, 0);
  EXPECT_EQ(model.toString(), "new") << "a read-only model takes no edit";
  model.write("by program");
  EXPECT_EQ(model.toString(), "by program");
}

// A replacement of all by the program (the live cloud over a cloud the user
// opened) stays to be undone while the program changes parts of what it
// wrote; undo then brings back the replaced text over whatever is there.
TEST(MemoModel, AReplacementOfAllOutlivesTheProgramsChangesOfParts) {
  MemoModel model;
  model.write("opened");
  model.insertTyped("!");
  model.write(std::string("1100001"), Undoable::Yes);
  // The caret stays at 7, in front of what is put in there, so the "x" typed next lands between
  // the two parts.
  model.writeRange(7, 7, " 1100010");
  model.insertTyped("x");  // the user's edit after the program's: dropped by the next
  // Drops the undo step of the "x", but the "x" itself stays in the text.
  model.writeRange(0, 7, "1000001");
  EXPECT_EQ(model.toString(), "1000001x 1100010");
  EXPECT_FALSE(model.isRedoAvailable());
  model.undo();
  EXPECT_EQ(show(model), "opened!|") << "the replaced text, over the parts written since";
  // Brings back the text as it was when undone, with the later parts, and not the "1100001" first
  // written.
  model.redo();
  EXPECT_EQ(model.toString(), "1000001x 1100010");
  model.writeRange(0, 0, "1 ");
  model.undo();
  EXPECT_EQ(model.toString(), "opened!");
  // The "!" was typed before the replacement, so its step lies below that one and was not dropped
  // by the range writes.
  model.undo();
  EXPECT_EQ(model.toString(), "opened") << "and the user's edits before it";
  EXPECT_FALSE(model.isUndoAvailable());
  model.write("written");
  model.writeRange(0, 1, "W");
  EXPECT_FALSE(model.isUndoAvailable()) << "a write without undo leaves none";
}

TEST(MemoModel, TellsOfEachChangeOnceWithWhoMadeIt) {
  Recorder recorder;
  // The model keeps a pointer to the recorder, which is declared first and so is destroyed last.
  MemoModel model(&recorder);
  model.write("abc");
  model.setCursorPosition(1);
  model.insertTyped("X");
  model.select(0, 2);
  model.deleteSelection();
  model.undo();
  // The arguments are a start and an end, so 3, 3 is an empty range in "aXbc". Nothing goes out or
  // comes in, and no change is told.
  model.replace(3, 3, "");  // nothing changes
  // An ASSERT, since the indexing below would read past the vector if fewer changes had come.
  ASSERT_EQ(recorder.changes.size(), 4u);
  using Origin = TextChange::Origin;
  // A reference into the recorder's vector: later changes may make the vector reallocate, so it
  // must not be read after the next write.
  const auto& write = recorder.changes[0];
  EXPECT_EQ(write.origin, Origin::WholeWrite);
  EXPECT_EQ(write.position, 0);
  EXPECT_EQ(write.inserted, "abc");
  const auto& typed = recorder.changes[1];
  EXPECT_EQ(typed.origin, Origin::UserEdit);
  EXPECT_EQ(typed.position, 1);
  EXPECT_EQ(typed.removed, "");
  EXPECT_EQ(typed.inserted, "X");
  EXPECT_EQ(recorder.changes[2].removed, "aX");
  EXPECT_EQ(recorder.changes[3].inserted, "aX") << "undo tells of what it puts back";
  EXPECT_EQ(recorder.changes[3].origin, Origin::UserEdit);
  EXPECT_EQ(recorder.moves, 6);  // write, click, typing, select, delete, undo

  model.write("all", Undoable::Yes);
  ASSERT_EQ(recorder.changes.size(), 5u);
  EXPECT_EQ(recorder.changes[4].origin, Origin::WholeWrite) << "the program's, though undoable";
  model.writeRange(0, 1, "Z");
  ASSERT_EQ(recorder.changes.size(), 6u);
  EXPECT_EQ(recorder.changes[5].origin, Origin::RangeWrite);
  EXPECT_EQ(recorder.changes[5].removed, "a");
  EXPECT_EQ(recorder.moves, 7) << "the caret only shifted with the text";
  // Two whole writes, one typing, one deletion, one undo and one range write. Caret moves and the
  // empty replace do not count.
  EXPECT_EQ(model.revision(), 6u) << "one revision per change of the text";
}

TEST(MemoModel, EveryListenerHearsEachChangeInTheOrderAdded) {
  // Two of these write their numbers into one shared vector, which shows the order between them
  // and not just that both were called.
  struct Ordered final : MemoModel::Listener {
    Ordered(std::vector<int>& Heard, int Name) : heard(Heard), name(Name) {}
    void textChanged(const TextChange&) override { heard.push_back(name); }
    std::vector<int>& heard;
    int name;
  };
  std::vector<int> heard;
  Ordered first(heard, 1);
  Ordered second(heard, 2);
  MemoModel model(&first);
  model.addListener(&second);
  model.insertTyped("a");
  // The model goes on with the listener that is left: "a" was heard by 1 and 2, "b" by 2 alone.
  model.removeListener(&first);
  model.insertTyped("b");
  EXPECT_EQ(heard, (std::vector<int>{1, 2, 2}));
}

}  // namespace
