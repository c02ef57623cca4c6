// SPDX-License-Identifier: MIT
// The memo against Qt's own editor: seeded random sequences of the edits on
// which both agree by definition go to a LazyMemo and to a QPlainTextEdit,
// and after every step their text, cursor and selection must be the same.
//
// Where the two differ by design, the test bridges the difference, each for
// its reason:
// - Paragraphs. QPlainTextEdit separates them with U+2029 in its document;
//   the memo with '\n'. The reference's raw text is read with '\n' for it.
// - The program's write. The memo puts the cursor at the end of what the
//   program writes (the windows append results there), QPlainTextEdit at the
//   start; the reference's cursor is sent to the end after each write.
// - Copying a no-break space. Qt's copy turns U+00A0 into a plain space; the
//   memo copies the character typed, as a converter must. What the memo
//   copied is put back on the clipboard before either pastes.
// - Undo granularity. The memo undoes typing in runs of its own, so undo is
//   judged by invariants instead of step by step: every undo lands on a text
//   that existed since the program last wrote, undoing everything gives that
//   written text, and redoing everything gives the text before the undos
//   began.
//   The reference is brought to the memo's state after undos that took
//   anything.
// - Word moves are the memo's own (words end at spaces only), so they are
//   not in the sequences. Lines wrap differently too: both editors are made
//   far wider than any line a sequence makes, in one fixed-pitch font, so
//   that Up and Down move between whole paragraphs in both.
// - Up on the first line goes to the start in the memo, as Down on the last
//   goes to the end; QPlainTextEdit stays. Such a key is left out of both.
//
// On a failure the test prints the seed and the shortest list of operations
// that still fails.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "lazy_memo.h"
#include "shrink.h"

namespace {

using voskelin::memo::LazyMemo;
using voskelin::memo::normalizedLineBreaks;

struct Op {
  enum Kind {
    Type,       // Text typed, with Ctrl+Alt when CtrlAlt (AltGr on Windows)
    Key,        // Combination pressed
    Clipboard,  // another program puts Text on the clipboard
    Compose,    // an input method shows Preedit, then commits Text over a range
    Write,      // the program writes Text
    UndoSome,   // Count undos
    UndoAll,    // undo everything, then redo everything
  } kind;
  QString text;
  QKeyCombination combination{};
  bool ctrlAlt = false;
  QString preedit;
  int start = 0;
  int length = 0;
  int count = 0;
};

QString visible(const QString& Text) {
  QString shown;
  for (const QChar c : Text) {
    if (c == u'\n')
      shown += "\\n";
    else if (c.unicode() < 0x20 || c.unicode() > 0x7E)
      shown += QString("\\u%1").arg(c.unicode(), 4, 16, QChar('0'));
    else
      shown += c;
  }
  return '"' + shown + '"';
}

std::string describe(const Op& O) {
  QString d;
  switch (O.kind) {
    case Op::Type:
      d = QString("type %1%2").arg(visible(O.text), O.ctrlAlt ? " with Ctrl+Alt" : "");
      break;
    case Op::Key:
      d = "key " + QKeySequence(O.combination).toString();
      break;
    case Op::Clipboard:
      d = "clipboard " + visible(O.text);
      break;
    case Op::Compose:
      d = QString("compose %1, commit %2 at %3 length %4")
              .arg(visible(O.preedit), visible(O.text))
              .arg(O.start)
              .arg(O.length);
      break;
    case Op::Write:
      d = "write " + visible(O.text);
      break;
    case Op::UndoSome:
      d = QString("undo %1 times").arg(O.count);
      break;
    case Op::UndoAll:
      d = "undo all, redo all";
      break;
  }
  return d.toStdString();
}

QKeyCombination standardKey(QKeySequence::StandardKey Key) {
  return QKeySequence::keyBindings(Key).first()[0];
}

// The characters of Windows-1252 that a keyboard types: the printable ASCII
// range and every character of 0x80-0xFF the code page defines, the
// no-break space and the soft hyphen among them.
const std::vector<QChar>& typeableCharacters() {
  static const std::vector<QChar> characters = [] {
    std::vector<QChar> all;
    for (char16_t c = 0x20; c < 0x7F; ++c) all.emplace_back(c);
    static const char16_t high[] = {0x20AC, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x017D, 0x2018,
                                    0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC,
                                    0x2122, 0x0161, 0x203A, 0x0153, 0x017E, 0x0178};
    for (const char16_t c : high) all.emplace_back(c);
    for (char16_t c = 0xA0; c <= 0xFF; ++c) all.emplace_back(c);
    return all;
  }();
  return characters;
}

// Every key Qt binds to undo and redo.
const std::vector<QKeyCombination>& undoAndRedoKeys() {
  static const std::vector<QKeyCombination> keys = [] {
    std::vector<QKeyCombination> all;
    for (const auto standard : {QKeySequence::Undo, QKeySequence::Redo}) {
      for (const QKeySequence& bound : QKeySequence::keyBindings(standard)) all.push_back(bound[0]);
    }
    return all;
  }();
  return keys;
}

bool isUndoOrRedoKey(QKeyCombination Combination) {
  const std::vector<QKeyCombination>& keys = undoAndRedoKeys();
  return std::find(keys.begin(), keys.end(), Combination) != keys.end();
}

// The keys that can leave the text and the cursor as they are: undo and redo
// with nothing to take, Backspace and Delete at an end of the text, and cut
// and copy without a selection. (Deleting a word is left out: the memo's
// words are its own.)
const std::vector<QKeyCombination>& keysThatMayDoNothing() {
  static const std::vector<QKeyCombination> keys = [] {
    std::vector<QKeyCombination> all = undoAndRedoKeys();
    all.emplace_back(Qt::Key_Backspace);
    all.emplace_back(Qt::Key_Delete);
    for (const auto standard : {QKeySequence::Cut, QKeySequence::Copy}) {
      for (const QKeySequence& bound : QKeySequence::keyBindings(standard)) all.push_back(bound[0]);
    }
    return all;
  }();
  return keys;
}

class Generator {
 public:
  explicit Generator(unsigned Seed) : random_(Seed) {}

  std::vector<Op> sequence(int Length) {
    std::vector<Op> ops;
    while (static_cast<int>(ops.size()) < Length) {
      ops.push_back(next());
      // A vertical move often lands at the start or the end of the text,
      // where a deleting key deletes nothing, or leaves nothing to undo or
      // to redo; the next vertical move shows which column is remembered
      // after a key that did nothing.
      const Qt::Key key = ops.back().kind == Op::Key ? ops.back().combination.key() : Qt::Key(0);
      if ((key == Qt::Key_Up || key == Qt::Key_Down) && below(2) == 0) {
        const std::vector<QKeyCombination>& idle = keysThatMayDoNothing();
        for (const QKeyCombination then :
             {idle[below(static_cast<int>(idle.size()))],
              QKeyCombination(below(2) ? Qt::ShiftModifier : Qt::NoModifier,
                              below(2) ? Qt::Key_Up : Qt::Key_Down)}) {
          Op pressed{};
          pressed.kind = Op::Key;
          pressed.combination = then;
          ops.push_back(pressed);
        }
      }
    }
    ops.resize(static_cast<std::size_t>(Length));
    return ops;
  }

 private:
  int below(int N) { return std::uniform_int_distribution<int>(0, N - 1)(random_); }

  QString text(int MaxLength, bool Breaks) {
    QString t;
    const int length = below(MaxLength + 1);
    for (int i = 0; i < length; ++i) {
      if (Breaks && below(8) == 0)
        t += below(2) ? QStringLiteral("\n") : QStringLiteral("\r\n");
      else
        t += typeableCharacters()[below(static_cast<int>(typeableCharacters().size()))];
    }
    return t;
  }

  Op next() {
    static const QKeyCombination keys[] = {
        QKeyCombination(Qt::Key_Return),
        QKeyCombination(Qt::Key_Backspace),
        QKeyCombination(Qt::Key_Delete),
        QKeyCombination(Qt::Key_Left),
        QKeyCombination(Qt::Key_Right),
        QKeyCombination(Qt::Key_Up),
        QKeyCombination(Qt::Key_Down),
        QKeyCombination(Qt::ShiftModifier, Qt::Key_Left),
        QKeyCombination(Qt::ShiftModifier, Qt::Key_Right),
        standardKey(QKeySequence::MoveToStartOfDocument),
        standardKey(QKeySequence::MoveToEndOfDocument),
        standardKey(QKeySequence::SelectStartOfDocument),
        standardKey(QKeySequence::SelectEndOfDocument),
        standardKey(QKeySequence::SelectAll),
        standardKey(QKeySequence::Cut),
        standardKey(QKeySequence::Copy),
        standardKey(QKeySequence::Paste),
    };
    const int roll = below(100);
    Op op{};
    if (roll < 40) {
      op.kind = Op::Type;
      op.text = text(1, false);
      if (op.text.isEmpty()) op.text = QStringLiteral("x");
      op.ctrlAlt = below(5) == 0;
    } else if (roll < 80) {
      op.kind = Op::Key;
      op.combination = keys[below(std::size(keys))];
    } else if (roll < 84) {
      op.kind = Op::Clipboard;
      op.text = text(6, true);
    } else if (roll < 92) {
      op.kind = Op::Compose;
      op.preedit = text(3, false);
      op.text = text(3, false);
      op.start = below(7) - 4;
      op.length = below(4);
    } else if (roll < 94) {
      op.kind = Op::Write;
      op.text = text(12, true);
    } else if (roll < 98) {
      op.kind = Op::UndoSome;
      op.count = 1 + below(4);
    } else {
      op.kind = Op::UndoAll;
    }
    return op;
  }

  std::mt19937 random_;
};

struct State {
  QString text;
  int cursor;
  int anchor;
  QString preedit;
  bool operator==(const State&) const = default;
};

std::string describe(const State& S) {
  return QString("%1 cursor %2 anchor %3 preedit %4")
      .arg(visible(S.text))
      .arg(S.cursor)
      .arg(S.anchor)
      .arg(visible(S.preedit))
      .toStdString();
}

// One run of a sequence on a fresh pair of editors.
class PairedRun {
 public:
  PairedRun() {
    reference_.setTabChangesFocus(true);
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setStyleHint(QFont::TypeWriter);
    memo_.setFont(font);
    reference_.setFont(font);
    memo_.resize(8000, 200);
    reference_.resize(8000, 200);
  }

  // The first disagreement, or nothing when the whole sequence agrees.
  std::optional<std::string> play(const std::vector<Op>& Ops) {
    QApplication::clipboard()->clear();
    texts_ = {QString()};
    written_.clear();
    latest_.clear();
    for (std::size_t i = 0; i < Ops.size(); ++i) {
      if (auto fault = step(Ops[i])) {
        return "after step " + std::to_string(i + 1) + " (" + describe(Ops[i]) + "): " + *fault;
      }
      texts_.insert(memo_.model().toString());
      if (!memo_.model().isRedoAvailable()) latest_ = memo_.model().toString();
    }
    return std::nullopt;
  }

 private:
  State memoState() const {
    const int cursor = memo_.model().cursor();
    const int anchor = memo_.model().hasSelection()
                           ? memo_.model().selectionStart() + memo_.model().selectionEnd() - cursor
                           : cursor;
    return {memo_.model().toString(), cursor, anchor, memo_.preeditText()};
  }

  State referenceState() const {
    const QTextCursor c = reference_.textCursor();
    QString text = reference_.document()->toRawText();
    text.replace(QChar::ParagraphSeparator, u'\n');
    return {text, c.position(), c.anchor(), c.block().layout()->preeditAreaText()};
  }

  std::optional<std::string> compare() const {
    const State ours = memoState();
    const State theirs = referenceState();
    if (ours == theirs) return std::nullopt;
    return "the memo has " + describe(ours) + ", QPlainTextEdit " + describe(theirs);
  }

  void press(QWidget* Widget, QKeyCombination Combination, const QString& Text = {}) {
    QTest::sendKeyEvent(QTest::Press, Widget, Combination.key(), Text,
                        Combination.keyboardModifiers());
    QTest::sendKeyEvent(QTest::Release, Widget, Combination.key(), Text,
                        Combination.keyboardModifiers());
  }

  // Brings the reference to the memo's text, cursor and selection.
  void resync() {
    const State ours = memoState();
    reference_.setPlainText(ours.text);
    QTextCursor c = reference_.textCursor();
    c.setPosition(ours.anchor);
    c.setPosition(ours.cursor, QTextCursor::KeepAnchor);
    reference_.setTextCursor(c);
  }

  std::optional<std::string> undoChecked(int Times) {
    // The first undo is pressed even with nothing to undo: a key that does
    // nothing keeps the column of vertical moves, in the memo as in Qt's
    // editors.
    for (int i = 0; i < Times && (i == 0 || memo_.model().isUndoAvailable()); ++i) {
      press(&memo_, standardKey(QKeySequence::Undo));
      if (!texts_.contains(memo_.model().toString())) {
        return "undo gave " + visible(memo_.model().toString()).toStdString() +
               ", a text that never existed";
      }
    }
    return std::nullopt;
  }

  std::optional<std::string> step(const Op& O) {
    switch (O.kind) {
      case Op::Type: {
        const Qt::KeyboardModifiers held =
            O.ctrlAlt ? Qt::ControlModifier | Qt::AltModifier : Qt::NoModifier;
        const QChar c = O.text.front();
        const auto key =
            Qt::Key(c.isLetterOrNumber() && c.unicode() < 0x80 ? c.toUpper().unicode() : 0);
        press(&memo_, QKeyCombination(held, key), O.text);
        press(&reference_, QKeyCombination(held, key), O.text);
        break;
      }
      case Op::Key: {
        const QString before = memo_.model().toString().left(memo_.model().cursor());
        const QString after = memo_.model().toString().mid(memo_.model().cursor());
        if ((O.combination.key() == Qt::Key_Up && !before.contains(u'\n')) ||
            (O.combination.key() == Qt::Key_Down && !after.contains(u'\n'))) {
          break;
        }
        // Undo and redo keys are pressed only where neither editor has
        // anything to take, as the undo operations judge the rest.
        if (isUndoOrRedoKey(O.combination) &&
            (memo_.model().isUndoAvailable() || memo_.model().isRedoAvailable() ||
             reference_.document()->isUndoAvailable() ||
             reference_.document()->isRedoAvailable())) {
          break;
        }
        const QKeySequence sequence(O.combination);
        const bool copies = sequence == QKeySequence(QKeySequence::Copy) ||
                            sequence == QKeySequence(QKeySequence::Cut);
        press(&memo_, O.combination);
        const QString copied = QApplication::clipboard()->text();
        const QString selected =
            reference_.textCursor().selectedText().replace(QChar::ParagraphSeparator, u'\n');
        press(&reference_, O.combination);
        if (copies && !selected.isEmpty()) {
          if (copied != selected) {
            return "the memo copied " + visible(copied).toStdString() + " of the selection " +
                   visible(selected).toStdString();
          }
          QApplication::clipboard()->setText(copied);
        }
        break;
      }
      case Op::Clipboard:
        QApplication::clipboard()->setText(O.text);
        break;
      case Op::Compose: {
        // The range is taken where it lies inside the text once the
        // selection is gone, as input methods ask only about text there.
        const int cursor =
            memo_.model().hasSelection() ? memo_.model().selectionStart() : memo_.model().cursor();
        const int size = static_cast<int>(memo_.model().toString().size()) -
                         (memo_.model().selectionEnd() - memo_.model().selectionStart());
        const int start = std::clamp(O.start, -cursor, size - cursor);
        const int length = std::clamp(O.length, 0, size - cursor - start);
        if (!O.preedit.isEmpty()) {
          QInputMethodEvent preedit(O.preedit, {});
          QApplication::sendEvent(&memo_, &preedit);
          QApplication::sendEvent(&reference_, &preedit);
          if (auto fault = compare()) return "while composing, " + *fault;
          texts_.insert(memo_.model().toString());
        }
        QInputMethodEvent commit;
        commit.setCommitString(O.text, start, length);
        QApplication::sendEvent(&memo_, &commit);
        QApplication::sendEvent(&reference_, &commit);
        break;
      }
      case Op::Write:
        memo_.model().write(normalizedLineBreaks(O.text));
        reference_.setPlainText(O.text);
        reference_.moveCursor(QTextCursor::End);
        written_ = memo_.model().toString();  // line breaks made '\n'

        texts_ = {written_};
        break;
      case Op::UndoSome: {
        const uint64_t revision = memo_.model().revision();
        if (auto fault = undoChecked(O.count)) return fault;
        if (memo_.model().revision() != revision) resync();
        break;
      }
      case Op::UndoAll: {
        const uint64_t revision = memo_.model().revision();
        if (auto fault = undoChecked(1 << 20)) return fault;
        if (memo_.model().toString() != written_) {
          return "undoing everything gave " + visible(memo_.model().toString()).toStdString() +
                 ", not the text written last, " + visible(written_).toStdString();
        }
        for (int i = 0; i < 1 << 20 && memo_.model().isRedoAvailable(); ++i) {
          press(&memo_, standardKey(QKeySequence::Redo));
        }
        if (memo_.model().toString() != latest_) {
          return "redoing everything gave " + visible(memo_.model().toString()).toStdString() +
                 ", not " + visible(latest_).toStdString();
        }
        if (memo_.model().revision() != revision) resync();
        break;
      }
    }
    return compare();
  }

  LazyMemo memo_;
  QPlainTextEdit reference_;
  std::set<QString> texts_;  // every text since the program last wrote
  QString written_;
  QString latest_;  // the text before any undo that can be redone
};

TEST(LazyMemoDifferential, AgreesWithQPlainTextEditOnSeededRandomEdits) {
  // VOSKELIN_DIFFERENTIAL_SEQUENCES asks for a longer run.
  const int asked = qEnvironmentVariableIntValue("VOSKELIN_DIFFERENTIAL_SEQUENCES");
  const int sequences = asked > 0 ? asked : 1500;
  constexpr int kLength = 60;
  int steps = 0;
  for (int seed = 1; seed <= sequences; ++seed) {
    const std::vector<Op> ops = Generator(static_cast<unsigned>(seed)).sequence(kLength);
    const std::optional<std::string> fault = PairedRun().play(ops);
    steps += kLength;
    if (fault) {
      std::string report =
          "seed " + std::to_string(seed) + ": " + *fault + "\nshortest failing sequence:\n";
      const std::vector<Op> shortest = voskelin::testing::shortestFailing(
          ops,
          [](const std::vector<Op>& Candidate) { return PairedRun().play(Candidate).has_value(); });
      for (const Op& o : shortest) report += "  " + describe(o) + "\n";
      report += "which fails " + PairedRun().play(shortest).value_or("(no longer)");
      FAIL() << report;
    }
  }
  RecordProperty("operations", steps);
}

}  // namespace
