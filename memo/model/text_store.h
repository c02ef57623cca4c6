// SPDX-License-Identifier: MIT
// The text of a memo, kept so that an edit costs the edit, not the text.
//
// A gap buffer: the text lies in one buffer with a gap of free units at the
// place of the last edit. Typing at the same place fills the gap; an edit
// elsewhere first moves the gap there, which moves only the units in
// between. So a keystroke in a cloud of eighty million characters moves a
// few units, where a plain string moves all that follow.
//
// Reads go through at(), mid() and the other accessors, which step over the
// gap. view() hands out a contiguous run, moving the gap out of it first
// (the nearer way), so it stays cheap near the last edit; a view holds until
// the next change or read of the whole. The whole text as a QString shares
// the store's buffer, with the gap moved to its end.
// Example: "abcd" with the gap at 2 is "ab", gap, "cd"; replace(2, 0, u"x")
// puts "x" into the gap and gives "abxcd".
#pragma once

#include <QString>
#include <QStringView>

namespace voskelin::memo {

class TextStore {
 public:
  TextStore() = default;
  explicit TextStore(QString Text) { assign(std::move(Text)); }

  [[nodiscard]] int size() const { return static_cast<int>(buffer_.size()) - gapLength_; }
  [[nodiscard]] bool isEmpty() const { return size() == 0; }
  // The unit at Offset, which is in the text.
  [[nodiscard]] QChar at(int Offset) const {
    return buffer_.constData()[Offset < gapStart_ ? Offset : Offset + gapLength_];
  }
  [[nodiscard]] QChar operator[](int Offset) const { return at(Offset); }

  // [From, From + Count) (clamped to the text), and all of it: a copy of a
  // part; the whole shares the buffer, which the next edit then copies if
  // the whole is still held.
  [[nodiscard]] QString mid(int From, int Count) const;
  [[nodiscard]] QString toString() const;
  // [From, From + Count) (clamped) in one piece, valid until the next change
  // or view.
  [[nodiscard]] QStringView view(int From, int Count) const;

  // The first Character at or after From, the last at or before From; -1
  // where there is none.
  [[nodiscard]] int indexOf(QChar Character, int From) const;
  [[nodiscard]] int lastIndexOf(QChar Character, int From) const;
  [[nodiscard]] bool operator==(QStringView Text) const;

  // The whole text becomes Text, whose buffer the store takes over.
  void assign(QString Text);
  // Hands the whole text out and leaves the store empty.
  [[nodiscard]] QString take();
  // Replaces [From, From + Count) with With; From and Count lie in the text.
  void replace(int From, int Count, QStringView With);

  // Where the gap lies, and how many units it holds: for tests.
  [[nodiscard]] int gapStart() const { return gapStart_; }
  [[nodiscard]] int gapLength() const { return gapLength_; }

 private:
  // Moves the gap to Offset of the text; moves the units in between.
  void moveGap(int Offset) const;
  // Makes the gap hold at least Units, with room to spare.
  void reserveGap(int Units);

  // The text's units and, at gapStart_, gapLength_ units of no meaning.
  // Moving the gap changes where the units lie, not the text: reads that
  // move it are const.
  mutable QString buffer_;
  mutable int gapStart_ = 0;
  mutable int gapLength_ = 0;
};

}  // namespace voskelin::memo
