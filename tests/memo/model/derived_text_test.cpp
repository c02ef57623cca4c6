// SPDX-License-Identifier: MIT
// A text made from a source, with the user's edits kept apart, against the
// same text held whole: the same seeded random edits, changes of the source,
// reads and hand-outs to both, compared after every step. And a source past
// 2^31 characters, which no test could hold whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "memo_model.h"
#include "qt_printers.h"
#include "shrink.h"
#include "string_source.h"
#include "text_source.h"
#include "text_store.h"
#include "wrap_layout.h"

namespace {

using voskelin::memo::ChangedText;
using voskelin::memo::TextSource;
using voskelin::memo::TextStore;
using voskelin::testing::StringSource;

struct Op {
  enum Kind { Edit, SourceChange, Read, Find, Take, Whole } kind;
  qsizetype from;
  qsizetype count;
  std::string with;
};

std::string describe(const Op& O) {
  static const char* const names[] = {"edit", "source change", "read", "find", "take", "whole"};
  return std::string(names[O.kind]) + "(" + std::to_string(O.from) + ", " +
         std::to_string(O.count) + ", \"" + O.with + "\")";
}

// Plays Ops on a store made from a source of Initial and on the same text
// held whole; the first difference, if any.
std::optional<std::string> play(const std::string& Initial, const std::vector<Op>& Ops) {
  auto source = std::make_shared<StringSource>(Initial);
  TextStore store;
  store.assignSource(source);
  QString whole = QString::fromStdString(source->text());
  std::vector<std::pair<ChangedText, QString>> handedOut;  // and what each held
  for (size_t step = 0; step < Ops.size(); ++step) {
    const Op& o = Ops[step];
    const qsizetype size = whole.size();
    const qsizetype from = o.from % (size + 1);
    const qsizetype count = std::min(o.count, size - from);
    std::optional<std::string> wrong;
    const auto expect = [&](bool Same, const std::string& What) {
      if (!Same && !wrong) wrong = "step " + std::to_string(step) + ": " + What + " differs";
    };
    switch (o.kind) {
      case Op::Edit:
        store.replace(from, count, QString::fromStdString(o.with));
        whole.replace(from, count, QString::fromStdString(o.with));
        break;
      case Op::SourceChange: {
        // The source changes under the text; the text follows it while it
        // is the source, and keeps its own once edited.
        const qsizetype at = o.from % (source->size() + 1);
        const qsizetype gone = std::min(o.count, source->size() - at);
        const bool followed = store.isSource();
        source->replace(at, gone, o.with);
        if (followed) {
          store.sourceChanged(at, gone, static_cast<qsizetype>(o.with.size()));
          whole = QString::fromStdString(source->text());
        }
        break;
      }
      case Op::Read: {
        expect(store.mid(from, count) == whole.mid(from, count), "mid");
        QString scratch;
        expect(store.run(from, count, scratch) == QStringView(whole).mid(from, count), "run");
        if (from < size) expect(store.at(from) == whole.at(from), "at");
        break;
      }
      case Op::Find: {
        const QChar wanted = QLatin1Char(o.with.empty() ? ' ' : o.with.front());
        expect(store.indexOf(wanted, from) == whole.indexOf(wanted, from), "indexOf");
        expect(
            store.lastIndexOf(wanted, from) == (size == 0 ? -1 : whole.lastIndexOf(wanted, from)),
            "lastIndexOf");
        break;
      }
      case Op::Take: {
        // As undo keeps a text: handed out, it keeps what it held.
        handedOut.emplace_back(store.take(), whole);
        store.assign(handedOut.back().first);
        break;
      }
      case Op::Whole:
        expect(store.whole().toString() == whole, "whole");
        break;
    }
    expect(store.size() == whole.size(), "size");
    expect(store.toString() == whole, "text");
    for (const auto& [text, held] : handedOut) expect(text.toString() == held, "a text handed out");
    if (wrong) return wrong;
  }
  return std::nullopt;
}

// Short texts, and now and then one longer than the store reads ahead of a
// place, so that what it read ahead lies before, around and after changes of
// the source.
TEST(DerivedText, AgreesWithTheSameTextHeldWholeOnSeededRandomSteps) {
  std::string longText;
  for (int i = 0; longText.size() < 200000; ++i) longText += std::to_string(i) + ' ';
  for (unsigned seed = 1; seed <= 2000; ++seed) {
    std::mt19937 random(seed);
    const auto below = [&](int N) { return std::uniform_int_distribution<int>(0, N - 1)(random); };
    const bool isLong = seed % 20 == 0;
    const std::string initial = isLong ? longText : "1001000 1101001 100001";
    std::vector<Op> ops;
    for (int n = 0; n < 30; ++n) {
      Op op{static_cast<Op::Kind>(below(6)), below(isLong ? 210000 : 40), below(6), {}};
      for (int k = below(5); k > 0; --k) op.with += "01 x"[below(4)];
      ops.push_back(op);
    }
    if (const std::optional<std::string> fault = play(initial, ops)) {
      std::string report = "seed " + std::to_string(seed) + ": " + *fault + "\nshortest failing:\n";
      const std::vector<Op> shortest = voskelin::testing::shortestFailing(
          ops,
          [&](const std::vector<Op>& Candidate) { return play(initial, Candidate).has_value(); });
      for (const Op& o : shortest) report += "  " + describe(o) + "\n";
      FAIL() << report;
    }
  }
}

// A source of 3 x 2^30 characters, made from a pattern: "10 " again and
// again. The store, the model and the layout count in 64 bits where a
// 32-bit count would have wrapped.
class PatternSource final : public TextSource {
 public:
  qsizetype size() const override { return kSize; }
  quint64 version() const override { return 0; }
  void read(qsizetype From, qsizetype Count, char* Out) const override {
    for (qsizetype i = 0; i < Count; ++i) Out[i] = "10 "[(From + i) % 3];
  }
  std::shared_ptr<const TextSource> frozen() const override {
    return std::make_shared<PatternSource>();
  }
  static constexpr qsizetype kSize = qsizetype{3} << 30;
};

// The pattern's characters [From, From + Count).
QString pattern(qsizetype From, qsizetype Count) {
  QString text;
  for (qsizetype i = From; i < From + Count; ++i) text += QLatin1Char("10 "[i % 3]);
  return text;
}

TEST(DerivedText, ASourcePast2To31CharactersIsReadEditedAndLaidOutAtItsEnd) {
  using voskelin::memo::MemoModel;
  MemoModel model;
  model.write(std::make_shared<PatternSource>());
  constexpr qsizetype size = PatternSource::kSize;
  constexpr qsizetype past = qsizetype{1} << 31;
  ASSERT_EQ(model.size(), size);
  EXPECT_GT(model.size(), std::numeric_limits<int>::max());
  EXPECT_EQ(model.text().mid(size - 4, 4), pattern(size - 4, 4));
  EXPECT_EQ(model.cursor(), size) << "the program's write puts the cursor at the end";
  model.insertTyped("x");
  EXPECT_EQ(model.size(), size + 1);
  EXPECT_EQ(model.text().mid(size - 2, 3), pattern(size - 2, 2) + "x");
  model.setCursorPosition(past);
  model.deleteForward(MemoModel::Unit::Character);
  EXPECT_EQ(model.text().mid(past - 1, 3), pattern(past - 1, 1) + pattern(past + 1, 2));
  model.undo();
  EXPECT_EQ(model.text().mid(past - 1, 3), pattern(past - 1, 3));
  EXPECT_EQ(model.size(), size + 1);
  EXPECT_EQ(model.text().indexOf(QLatin1Char('x'), size - 10), size);

  voskelin::memo::WrapLayout layout(model.text(), [](QChar) { return 1.0; });
  layout.setWidth(10);
  const voskelin::memo::DisplayLine last = layout.lineAt(model.size());
  EXPECT_GT(last.next, model.size()) << "the last line, found without laying out what is before";
  EXPECT_GE(last.start, model.size() - 11);
  const std::optional<voskelin::memo::DisplayLine> before = layout.lineBefore(last);
  ASSERT_TRUE(before);
  EXPECT_EQ(before->next, last.start);
  const voskelin::memo::DisplayLine middle = layout.lineAt(past);
  EXPECT_LE(middle.start, past);
  EXPECT_GT(middle.next, past);
}

}  // namespace
