// SPDX-License-Identifier: MIT
// Any bytes as a sequence of editing commands on the memo's model, played
// against a plain string model that does each command the simplest way.
// After every command the text, the cursor and the anchor must agree, and
// the model's notifications, applied one by one to a copy of the text they
// started from, must give the model's text. Undo and redo are judged by
// invariants: every undo lands on a text that existed since the program last
// wrote, undoing everything gives that written text, and redoing everything
// gives the text before the undos began.
#include <QString>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>
#include <vector>

#include "fuzz_check.h"
#include "memo_model.h"

namespace {

using voskelin::memo::MemoModel;
using voskelin::memo::Undoable;

class Bytes {
 public:
  Bytes(const uint8_t* Data, size_t Size) : data_(Data), size_(Size) {}
  [[nodiscard]] bool empty() const { return at_ >= size_; }
  int next() { return at_ < size_ ? data_[at_++] : 0; }
  // A small offset, now and then beyond either end of the text.
  int offset() { return next() % 24 - 4; }
  // A short text of letters, spaces, line breaks and a surrogate pair.
  QString text() {
    static const char16_t pieces[][3] = {u"a", u"b", u" ", u"\n", u"\t", u"\U0001F600", u"\u00e9"};
    QString t;
    for (int n = next() % 4; n > 0; --n)
      t += QString::fromUtf16(pieces[next() % std::size(pieces)]);
    return t;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

// The plain model: a string, a cursor and an anchor.
struct Plain {
  QString text;
  int cursor = 0;
  int anchor = 0;

  [[nodiscard]] int size() const { return static_cast<int>(text.size()); }
  [[nodiscard]] int clamp(int Offset) const { return std::clamp(Offset, 0, size()); }
  [[nodiscard]] int start() const { return std::min(cursor, anchor); }
  [[nodiscard]] int end() const { return std::max(cursor, anchor); }
  [[nodiscard]] bool isSpace(int At) const { return text[At].isSpace(); }
  [[nodiscard]] bool splitsPair(int At) const {
    return At > 0 && At < size() && text[At - 1].isHighSurrogate() && text[At].isLowSurrogate();
  }

  void put(int From, int To, const QString& With) {
    text.replace(From, To - From, With);
    cursor = anchor = From + static_cast<int>(With.size());
  }
  void removeSelection() { put(start(), end(), QString()); }
  void deleteCharacter(int Direction) {
    if (cursor != anchor) return removeSelection();
    int to = clamp(cursor + Direction);
    if (splitsPair(to)) to += Direction;
    put(std::min(cursor, to), std::max(cursor, to), QString());
  }
  // The greatest word start before Offset, or 0.
  [[nodiscard]] int wordStartBefore(int Offset) const {
    for (int p = clamp(Offset) - 1; p > 0; --p) {
      if (!isSpace(p) && isSpace(p - 1)) return p;
    }
    return 0;
  }
  // The least word end after Offset, or the end.
  [[nodiscard]] int wordEndAfter(int Offset) const {
    for (int q = clamp(Offset) + 1; q < size(); ++q) {
      if (!isSpace(q - 1) && isSpace(q)) return q;
    }
    return size();
  }
  void moveTo(int Position, bool Select) {
    cursor = clamp(Position);
    if (!Select) anchor = cursor;
  }
  // The selection goes first; then [cursor + Start, + Length) of what is left
  // gives way to Commit; the cursor stays, shifted, unless the range touched it.
  void commit(const QString& Commit, int Start, int Length) {
    if (cursor != anchor) removeSelection();
    const int from = clamp(cursor + Start);
    const int to = std::clamp(from + std::max(0, Length), from, size());
    const int before = cursor;
    text.replace(from, to - from, Commit);
    const int added = static_cast<int>(Commit.size());
    cursor = before >= to ? before + added - (to - from) : before >= from ? from + added : before;
    anchor = cursor;
  }
};

// Follows the notifications on a copy of the text.
class Follower : public MemoModel::Listener {
 public:
  QString text;
  int cursor = 0;
  int anchor = 0;
  const MemoModel* model = nullptr;
  uint64_t changes = 0;

  void textChanged(const voskelin::memo::TextChange& Change) override {
    FUZZ_CHECK(model->revision() == ++changes);
    FUZZ_CHECK(Change.position >= 0 && Change.position + Change.removed.size() <= text.size());
    FUZZ_CHECK(QStringView(text).mid(Change.position, Change.removed.size()) ==
               Change.removed.toString());
    text.replace(Change.position, Change.removed.size(), Change.inserted.toString());
    FUZZ_CHECK(text == model->text());
  }
  void caretMoved(qsizetype OldCursor, qsizetype OldAnchor) override {
    FUZZ_CHECK(OldCursor == cursor && OldAnchor == anchor);
    FUZZ_CHECK(model->cursor() != cursor || model->anchor() != anchor);
    cursor = model->cursor();
    anchor = model->anchor();
  }
};

// Display lines of at most four characters, each paragraph wrapped alone.
class FourColumns : public MemoModel::DisplayLines {
 public:
  explicit FourColumns(const QString& Text) {
    int start = 0;
    for (;;) {
      const qsizetype found = Text.indexOf(u'\n', start);
      const int end = found < 0 ? static_cast<int>(Text.size()) : static_cast<int>(found);
      for (int s = start; s == start || s < end; s += 4) {
        const int length = std::min(4, end - s);
        const bool last = s + length == end;
        lines_.push_back({s, length, last ? end + 1 : s + length});
      }
      if (found < 0) break;
      start = end + 1;
    }
  }
  Line lineAt(qsizetype Offset) override { return lines_[indexOf(Offset)]; }
  std::optional<Line> lineAfter(const Line& Of) override {
    const size_t index = indexOf(Of.start);
    if (index + 1 >= lines_.size()) return std::nullopt;
    return lines_[index + 1];
  }
  std::optional<Line> lineBefore(const Line& Of) override {
    const size_t index = indexOf(Of.start);
    if (index == 0) return std::nullopt;
    return lines_[index - 1];
  }
  double xOf(qsizetype Offset) override {
    return static_cast<double>(Offset - lineAt(Offset).start);
  }
  qsizetype offsetAt(const Line& Of, double X) override {
    return Of.start + std::min(Of.length, static_cast<qsizetype>(X));
  }

 private:
  [[nodiscard]] size_t indexOf(qsizetype Offset) const {
    size_t i = 0;
    while (i + 1 < lines_.size() && lines_[i + 1].start <= Offset) ++i;
    return i;
  }

  std::vector<Line> lines_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  Bytes in(Data, Size);
  Follower follower;
  MemoModel model(&follower);
  follower.model = &model;
  Plain plain;
  std::set<QString> texts{QString()};  // every text since the program last wrote
  QString written;
  QString latest;  // the text before any undo that can be redone
  // The same as they were before the latest replacement of all, which the
  // program's writes leave to undo.
  std::set<QString> textsBeforeWhole;
  QString writtenBeforeWhole;

  // After the program's write: undo keeps the steps up to the latest
  // replacement of all, if any is left to undo; they lead back to the texts
  // before it.
  const auto programWrote = [&](const QString& Text) {
    if (model.isUndoAvailable()) {
      texts = textsBeforeWhole;
      written = writtenBeforeWhole;
    } else {
      texts.clear();
      written = Text;
    }
    texts.insert(Text);
  };

  const auto undoChecked = [&](int Times) {
    for (int i = 0; i < Times && model.isUndoAvailable(); ++i) {
      model.undo();
      FUZZ_CHECK(texts.count(model.toString()) == 1);
    }
  };

  for (int steps = 0; !in.empty() && steps < 200; ++steps) {
    const int command = in.next() % 26;
    bool resync = false;  // where the plain model does not follow, it takes the model's state
    switch (command) {
      case 0:
      case 1: {
        const QString t = in.text();
        model.insertTyped(t);
        plain.put(plain.start(), plain.end(), t);
        break;
      }
      case 2:
        model.deleteBackward(MemoModel::Unit::Character);
        plain.deleteCharacter(-1);
        break;
      case 3:
        model.deleteForward(MemoModel::Unit::Character);
        plain.deleteCharacter(1);
        break;
      case 4:
        model.deleteBackward(MemoModel::Unit::Word);
        if (plain.cursor != plain.anchor)
          plain.removeSelection();
        else
          plain.put(plain.wordStartBefore(plain.cursor), plain.cursor, QString());
        break;
      case 5:
        model.deleteForward(MemoModel::Unit::Word);
        if (plain.cursor != plain.anchor)
          plain.removeSelection();
        else
          plain.put(plain.cursor, plain.wordEndAfter(plain.cursor), QString());
        break;
      case 6: {
        const int from = in.offset();
        const int to = in.offset();
        const QString with = in.text();
        model.replace(from, to, with);
        const int f = plain.clamp(from);
        if (std::clamp(to, f, plain.size()) != f || !with.isEmpty()) {
          plain.put(f, std::clamp(to, f, plain.size()), with);
        }
        break;
      }
      case 7: {
        const QString commit = in.text();
        const int start = in.offset() - 6;
        const int length = in.offset();
        model.commitComposition(commit, start, length);
        plain.commit(commit, start, length);
        break;
      }
      case 8:
        undoChecked(1 + in.next() % 3);
        resync = true;
        break;
      case 9:
        model.redo();
        resync = true;
        break;
      case 10:
      case 11: {
        const int anchor = in.offset();
        const int position = in.offset();
        model.select(anchor, position);
        plain.anchor = plain.clamp(anchor);
        plain.cursor = plain.clamp(position);
        break;
      }
      case 12:
      case 13: {
        const int position = in.offset();
        model.setCursorPosition(position, command == 13);
        plain.moveTo(position, command == 13);
        break;
      }
      case 14:
        model.selectAll();
        plain.anchor = 0;
        plain.cursor = plain.size();
        break;
      case 15:
      case 16: {
        const int direction = command == 15 ? -1 : 1;
        const bool extend = in.next() & 1;
        model.moveByCharacter(direction, extend);
        if (!extend && plain.cursor != plain.anchor) {
          plain.moveTo(direction < 0 ? plain.start() : plain.end(), false);
        } else {
          int to = plain.clamp(plain.cursor + direction);
          if (plain.splitsPair(to)) to += direction;
          plain.moveTo(to, extend);
        }
        break;
      }
      case 17: {
        const int how = in.next();
        const bool forward = how & 1;
        const bool extend = how & 2;
        model.moveByWord(forward ? 1 : -1, extend);
        plain.moveTo(
            forward ? plain.wordEndAfter(plain.cursor) : plain.wordStartBefore(plain.cursor),
            extend);
        break;
      }
      case 18:
      case 19: {
        // The paragraph's start or end: the line breaks around the cursor.
        const bool extend = in.next() & 1;
        int p = plain.cursor;
        if (command == 18) {
          model.moveToParagraphStart(extend);
          while (p > 0 && plain.text[p - 1] != u'\n') --p;
        } else {
          model.moveToParagraphEnd(extend);
          while (p < plain.size() && plain.text[p] != u'\n') ++p;
        }
        plain.moveTo(p, extend);
        break;
      }
      case 20: {
        // A word or a paragraph around an offset: the widest run of
        // non-spaces, or of anything but line breaks.
        const int at = plain.clamp(in.offset());
        const bool paragraph = in.next() & 1;
        const auto inside = [&](int I) {
          return paragraph ? plain.text[I] != u'\n' : !plain.text[I].isSpace();
        };
        int s = at;
        int e = at;
        while (s > 0 && inside(s - 1)) --s;
        while (e < plain.size() && inside(e)) ++e;
        if (paragraph)
          model.selectParagraphAt(at);
        else
          model.selectWordAt(at);
        plain.anchor = s;
        plain.cursor = e;
        break;
      }
      case 21: {
        // The program's write, of Latin-1 bytes now and then, as a cloud
        // moves in.
        const QString t = in.text() + in.text();
        const bool bytes = (in.next() & 1) && std::all_of(t.begin(), t.end(), [](QChar C) {
                             return C.unicode() < 256;
                           });
        if (bytes) {
          model.write(t.toLatin1().toStdString());
        } else {
          model.write(t);
        }
        plain.text = t;
        plain.cursor = plain.anchor = plain.size();
        programWrote(t);
        break;
      }
      case 22: {
        undoChecked(1 << 20);
        FUZZ_CHECK(model.toString() == written);
        while (model.isRedoAvailable()) model.redo();
        FUZZ_CHECK(model.toString() == latest);
        resync = true;
        break;
      }
      case 23: {
        // Moves by display lines: the cursor stays in the text and on a
        // line's characters, and the selection keeps its anchor.
        FourColumns lines(model.toString());
        const int anchor = model.anchor();
        const int how = in.next() % 4;
        const bool extend = in.next() & 1;
        if (how == 0)
          model.moveVertically(in.offset() - 10, extend, lines);
        else if (how == 1)
          model.moveToLineStart(extend, lines);
        else
          model.moveToLineEnd(extend, lines);
        FUZZ_CHECK(model.cursor() >= 0 && model.cursor() <= model.size());
        FUZZ_CHECK(extend ? model.anchor() == anchor : model.anchor() == model.cursor());
        resync = true;
        break;
      }
      case 25: {
        // The program's replacement of all, as one step of undo, of Latin-1
        // bytes now and then.
        const QString t = in.text();
        textsBeforeWhole = texts;
        writtenBeforeWhole = written;
        if ((in.next() & 1) &&
            std::all_of(t.begin(), t.end(), [](QChar C) { return C.unicode() < 256; })) {
          model.write(t.toLatin1().toStdString(), Undoable::Yes);
        } else {
          model.write(t, Undoable::Yes);
        }
        plain.text = t;
        plain.cursor = plain.anchor = plain.size();
        break;
      }
      case 24: {
        // The program's change of a part: the caret shifts with the text
        // around it, silently.
        const int from = plain.clamp(in.offset());
        const int to = std::clamp(in.offset(), from, plain.size());
        const QString with = in.text();
        model.writeRange(from, to, with);
        if (from != to || !with.isEmpty()) {
          plain.text.replace(from, to - from, with);
          const auto kept = [&](int Offset) {
            return Offset <= from ? Offset
                   : Offset >= to ? Offset + static_cast<int>(with.size()) - (to - from)
                                  : from + static_cast<int>(with.size());
          };
          plain.cursor = kept(plain.cursor);
          plain.anchor = kept(plain.anchor);
          programWrote(plain.text);
        }
        follower.cursor = plain.cursor;
        follower.anchor = plain.anchor;
        break;
      }
    }
    if (resync) {
      plain.text = model.toString();
      plain.cursor = model.cursor();
      plain.anchor = model.anchor();
    }
    FUZZ_CHECK(model.toString() == plain.text);
    FUZZ_CHECK(model.cursor() == plain.cursor);
    FUZZ_CHECK(model.anchor() == plain.anchor);
    FUZZ_CHECK(follower.text == model.toString());
    FUZZ_CHECK(follower.cursor == model.cursor() && follower.anchor == model.anchor());
    texts.insert(model.toString());
    if (!model.isRedoAvailable()) latest = model.toString();
  }
  return 0;
}
