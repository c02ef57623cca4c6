// SPDX-License-Identifier: MIT
// The binary memo as a screen reader finds it through Qt's accessibility
// interfaces: its name, role and states, its text by character, word and
// display line, the cursor and selection, edits, and the events that tell of
// each change.
#include "lazy_memo_accessible.h"

#include <gtest/gtest.h>

#include "qt_printers.h"

#include <QAccessible>
#include <QApplication>
#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QProcess>
#include <QTest>
#include <random>
#include <vector>

#include "a11y_events.h"
#include "lazy_memo.h"

namespace {

using voskelin::memo::LazyMemo;
using voskelin::testing::AccessibleEvents;
using voskelin::testing::SeenEvent;

QString cloudOf(int Words) {
  QStringList words;
  for (int i = 0; i < Words; ++i) words.append(i % 2 ? "1101001" : "1001000");
  return words.join(' ');
}

class LazyMemoAccessibleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    memo_.setAccessibleName("Binary cloud");
    memo_.setAccessibleDescription("The text as base-2 byte codes.");
    memo_.setGeometry(0, 30, 220, 120);
    window_.resize(220, 150);
    window_.show();
    window_.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));
    memo_.setFocus();
    reader_ = QAccessible::queryAccessibleInterface(&memo_);
    ASSERT_NE(reader_, nullptr);
    text_ = reader_->textInterface();
    ASSERT_NE(text_, nullptr);
  }

  AccessibleEvents events_;  // first: accessibility is on for all that follows
  QWidget window_;
  QLineEdit other_{&window_};
  LazyMemo memo_{&window_};  // before the reader: accessibility is on for it
  QAccessibleInterface* reader_ = nullptr;
  QAccessibleTextInterface* text_ = nullptr;
};

TEST_F(LazyMemoAccessibleTest, IsANamedFocusedMultiLineEditableText) {
  memo_.model().write("1001000 1101001");
  EXPECT_EQ(reader_->role(), QAccessible::EditableText);
  EXPECT_EQ(reader_->text(QAccessible::Name), "Binary cloud");
  EXPECT_EQ(reader_->text(QAccessible::Description), "The text as base-2 byte codes.");
  EXPECT_EQ(reader_->text(QAccessible::Value), "1001000 1101001");
  const QAccessible::State state = reader_->state();
  EXPECT_TRUE(state.focusable);
  EXPECT_TRUE(state.focused);
  EXPECT_TRUE(state.multiLine);
  EXPECT_TRUE(state.editable);
  EXPECT_FALSE(state.readOnly);
  EXPECT_NE(reader_->editableTextInterface(), nullptr);
  EXPECT_EQ(text_->characterCount(), 15);
  EXPECT_EQ(text_->text(8, 15), "1101001");
  EXPECT_EQ(text_->text(-5, 99), "1001000 1101001");
}

TEST_F(LazyMemoAccessibleTest, GivesTextByCharacterWordAndDisplayLine) {
  const QString cloud = cloudOf(100);  // wraps into many display lines
  memo_.model().write(cloud);
  memo_.setCursorPosition(0);
  QTest::keyClick(&memo_, Qt::Key_Down);
  const int second = memo_.model().cursor();  // where the second display line starts
  QTest::keyClick(&memo_, Qt::Key_Down);
  const int third = memo_.model().cursor();
  ASSERT_GT(second, 0);
  ASSERT_GT(third, second);

  int start = -2;
  int end = -2;
  EXPECT_EQ(text_->textAtOffset(9, QAccessible::CharBoundary, &start, &end), "1");
  EXPECT_EQ(std::pair(start, end), std::pair(9, 10));
  EXPECT_EQ(text_->textAtOffset(10, QAccessible::WordBoundary, &start, &end).trimmed(), "1101001");
  EXPECT_EQ(start, 8);

  struct Case {
    const char* name;
    QAccessible::TextBoundaryType boundary;
    int offset;
    QString (QAccessibleTextInterface::*read)(int, QAccessible::TextBoundaryType, int*, int*) const;
    int start;
    int end;
  };
  const Case cases[] = {
      {"the first line", QAccessible::LineBoundary, 3, &QAccessibleTextInterface::textAtOffset, 0,
       second},
      {"the line after the first", QAccessible::LineBoundary, 3,
       &QAccessibleTextInterface::textAfterOffset, second, third},
      {"the line before the third", QAccessible::LineBoundary, third,
       &QAccessibleTextInterface::textBeforeOffset, second, third},
      {"nothing before the first", QAccessible::LineBoundary, 2,
       &QAccessibleTextInterface::textBeforeOffset, -1, -1},
      {"nothing after the last", QAccessible::LineBoundary, static_cast<int>(cloud.size()),
       &QAccessibleTextInterface::textAfterOffset, -1, -1},
  };
  for (const Case& c : cases) {
    const QString got = (text_->*c.read)(c.offset, c.boundary, &start, &end);
    EXPECT_EQ(std::pair(start, end), std::pair(c.start, c.end)) << c.name;
    EXPECT_EQ(got, c.start < 0 ? QString() : cloud.mid(c.start, c.end - c.start)) << c.name;
  }
  // The last line ends at the end of the text.
  text_->textAtOffset(static_cast<int>(cloud.size()), QAccessible::LineBoundary, &start, &end);
  EXPECT_EQ(end, cloud.size());
  EXPECT_LT(start, end);
}

TEST_F(LazyMemoAccessibleTest, CursorAndSelectionGoBothWays) {
  memo_.model().write("1001000 1101001 100001");
  text_->setSelection(0, 8, 15);
  EXPECT_EQ(memo_.model().selectedText(), "1101001");
  EXPECT_EQ(memo_.model().cursor(), 15);

  memo_.select(16, 22);
  int start = 0;
  int end = 0;
  ASSERT_EQ(text_->selectionCount(), 1);
  text_->selection(0, &start, &end);
  EXPECT_EQ(std::pair(start, end), std::pair(16, 22));

  text_->removeSelection(0);
  EXPECT_EQ(text_->selectionCount(), 0);
  text_->setCursorPosition(3);
  EXPECT_EQ(memo_.model().cursor(), 3);
  EXPECT_EQ(text_->cursorPosition(), 3);
}

TEST_F(LazyMemoAccessibleTest, CharacterBoxesLeadBackToTheirOffsets) {
  memo_.model().write(cloudOf(1000));
  for (const int offset : {0, 5, 8, 30}) {
    const QRect box = text_->characterRect(offset);
    ASSERT_FALSE(box.isEmpty()) << offset;
    EXPECT_TRUE(reader_->rect().contains(box)) << offset;
    EXPECT_EQ(text_->offsetAtPoint(box.center()), offset) << offset;
  }
  EXPECT_TRUE(text_->characterRect(7000).isEmpty());  // far below the view
  EXPECT_EQ(text_->offsetAtPoint(reader_->rect().bottomRight() + QPoint(50, 50)), -1);
}

TEST_F(LazyMemoAccessibleTest, EditsThroughTheInterfaceAreTheUsersAndCanBeUndone) {
  memo_.model().write("1001000 1101001");
  QAccessibleEditableTextInterface* edit = reader_->editableTextInterface();
  edit->insertText(0, "100001 ");
  edit->deleteText(7, 15);
  edit->replaceText(0, 6, "111111");
  EXPECT_EQ(memo_.model().toString(), "111111 1101001");
  memo_.undo();
  memo_.undo();
  memo_.undo();
  EXPECT_EQ(memo_.model().toString(), "1001000 1101001");
}

TEST_F(LazyMemoAccessibleTest, TellsOfEveryChangeOfTextCursorAndSelection) {
  memo_.model().write("x");
  events_.clear();
  QTest::keyClicks(&memo_, "10");
  QTest::keyClick(&memo_, Qt::Key_Backspace);
  memo_.selectAll();
  memo_.setLines({"1001000"});
  other_.setFocus();
  memo_.setFocus();

  using namespace voskelin::testing;  // the expected events
  const std::vector<SeenEvent> expected = {
      inserted(1, "1"),
      caretAt(2),
      inserted(2, "0"),
      caretAt(3),
      removed(2, "0"),
      caretAt(2),
      selected(2, 0, 2),  // all: the cursor stays at the end
      updated(0, "x1", "1001000\n"),
      selected(8, -1, -1),
      caretAt(8),
      focused(),
  };
  EXPECT_EQ(events_.of(&memo_), expected);
}

// Qt's own finder of characters, words and sentences over a whole text, as
// a reader would meet it in a text box that hands out all of its text.
class WholeText : public QAccessibleTextInterface {
 public:
  explicit WholeText(QString Text) : text_(std::move(Text)) {}
  void selection(int, int* Start, int* End) const override { *Start = *End = 0; }
  [[nodiscard]] int selectionCount() const override { return 0; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  [[nodiscard]] int cursorPosition() const override { return 0; }
  void setCursorPosition(int) override {}
  [[nodiscard]] QString text(int Start, int End) const override {
    return text_.mid(Start, End - Start);
  }
  [[nodiscard]] int characterCount() const override { return static_cast<int>(text_.size()); }
  [[nodiscard]] QRect characterRect(int) const override { return {}; }
  [[nodiscard]] int offsetAtPoint(const QPoint&) const override { return -1; }
  void scrollToSubstring(int, int) override {}
  QString attributes(int, int* Start, int* End) const override {
    *Start = *End = -1;
    return {};
  }

 private:
  QString text_;
};

// The memo finds a character, a word or a sentence in the text around the
// offset, not in all of it: far into a long text, what it finds is what Qt's
// finder finds in the whole text, at seeded random offsets.
TEST_F(LazyMemoAccessibleTest, FindsWordsFarIntoALongTextAsInTheWholeText) {
  QString text;
  for (int i = 0; text.size() < 140000; ++i) {
    text += i % 7 == 0 ? QStringLiteral("Ended. \xe9t\xe9 ") : cloudOf(3) + ' ';
    if (i % 11 == 0) text += '\n';
  }
  memo_.model().write(text);
  const WholeText whole(memo_.model().toString());
  using Finder =
      QString (QAccessibleTextInterface::*)(int, QAccessible::TextBoundaryType, int*, int*) const;
  const Finder finders[] = {&QAccessibleTextInterface::textAtOffset,
                            &QAccessibleTextInterface::textBeforeOffset,
                            &QAccessibleTextInterface::textAfterOffset};
  std::mt19937 random(5);
  for (int i = 0; i < 16; ++i) {
    const int offset = std::uniform_int_distribution<int>(0, whole.characterCount() - 1)(random);
    for (const auto boundary :
         {QAccessible::CharBoundary, QAccessible::WordBoundary, QAccessible::SentenceBoundary}) {
      for (const Finder find : finders) {
        int start = -2;
        int end = -2;
        int expectedStart = -2;
        int expectedEnd = -2;
        const QString found = (text_->*find)(offset, boundary, &start, &end);
        const QString expected = (whole.*find)(offset, boundary, &expectedStart, &expectedEnd);
        ASSERT_EQ(found, expected) << "offset " << offset << ", boundary " << boundary;
        ASSERT_EQ(std::pair(start, end), std::pair(expectedStart, expectedEnd))
            << "offset " << offset << ", boundary " << boundary;
      }
    }
  }
  // At the end: nothing there or after it, answered at once (Qt's finder
  // looks for a boundary after the end for ever), and the word before it as
  // Qt finds it.
  const int end = whole.characterCount();
  int start = -2;
  int last = -2;
  for (const auto boundary :
       {QAccessible::CharBoundary, QAccessible::WordBoundary, QAccessible::SentenceBoundary}) {
    EXPECT_EQ(text_->textAtOffset(end, boundary, &start, &last), QString());
    EXPECT_EQ(std::pair(start, last), std::pair(end, end)) << boundary;
    EXPECT_EQ(text_->textAfterOffset(end, boundary, &start, &last), QString());
    EXPECT_EQ(std::pair(start, last), std::pair(-1, -1)) << boundary;
  }
  int expectedStart = -2;
  int expectedLast = -2;
  EXPECT_EQ(text_->textBeforeOffset(end, QAccessible::WordBoundary, &start, &last),
            whole.textBeforeOffset(end, QAccessible::WordBoundary, &expectedStart, &expectedLast));
  EXPECT_EQ(std::pair(start, last), std::pair(expectedStart, expectedLast));
}

// A change of a whole long text is told by its start: a reader speaks that
// much, and an event does not carry a copy of the whole text.
TEST_F(LazyMemoAccessibleTest, TellsOfALongChangeByItsStart) {
  const QString cloud = cloudOf(2000);
  memo_.model().write("x");
  events_.clear();
  memo_.model().write(cloud);
  const std::vector<SeenEvent> seen = events_.of(&memo_);
  ASSERT_FALSE(seen.empty());
  EXPECT_TRUE(seen.front() == voskelin::testing::updated(0, "x", cloud.left(4096)));
  EXPECT_TRUE(reader_->text(QAccessible::Value) == cloud)
      << "the value of a short text is all of it";
}

#ifdef VOSKELIN_ATSPI_CLIENT
// What a screen reader reads over AT-SPI, where Qt's bridge passes on only
// the attributes it can translate: the band as a background colour, the mark
// on a character outside the code page as a single underline and an error
// of spelling, each on a run of its own. Runs on X11 with an accessibility
// bus (memo.attributes_over_at_spi); skipped elsewhere.
TEST(LazyMemoOverAtSpi, TheBandAndTheMarksReachAScreenReader) {
  if (QGuiApplication::platformName() != QLatin1String("xcb") ||
      qEnvironmentVariableIsEmpty("QT_LINUX_ACCESSIBILITY_ALWAYS_ON")) {
    GTEST_SKIP() << "needs X11 and an accessibility bus";
  }
  QWidget window;
  LazyMemo memo(&window);
  memo.setAccessibleName("Marked text");
  memo.setGeometry(0, 0, 300, 100);
  memo.model().write(QString::fromUtf8("Hi\xCE\xA9!"));
  memo.setMarkedCharacters([](char16_t Unit) { return Unit == u'\u03A9'; });
  memo.setBand(0, 1);
  window.resize(300, 100);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

  QProcess reader;
  reader.start(VOSKELIN_SYSTEM_PYTHON,
               {VOSKELIN_ATSPI_CLIENT, QString::number(QCoreApplication::applicationPid()),
                "Marked text", "0", "1", "2", "3"});
  // The reader's questions are answered here, on the event loop.
  ASSERT_TRUE(QTest::qWaitFor([&] { return reader.state() == QProcess::NotRunning; }, 60000));
  ASSERT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
  struct Run {
    QStringList attributes;
    int start, end;
  };
  std::vector<Run> runs;
  for (const QByteArray& line : reader.readAllStandardOutput().split('\n')) {
    if (line.isEmpty()) continue;
    const QJsonObject run = QJsonDocument::fromJson(line).object();
    runs.push_back(
        {run["attributes"].toVariant().toStringList(), run["start"].toInt(), run["end"].toInt()});
  }
  ASSERT_EQ(runs.size(), 4u);
  ASSERT_EQ(runs[0].attributes.size(), 1);
  EXPECT_TRUE(runs[0].attributes[0].startsWith("bg-color:")) << runs[0].attributes[0].toStdString();
  EXPECT_EQ(std::pair(runs[0].start, runs[0].end), std::pair(0, 1));
  EXPECT_EQ(runs[1].attributes, QStringList{});
  EXPECT_EQ(std::pair(runs[1].start, runs[1].end), std::pair(1, 2));
  EXPECT_EQ(runs[2].attributes, (QStringList{"invalid:spelling", "underline:single"}));
  EXPECT_EQ(std::pair(runs[2].start, runs[2].end), std::pair(2, 3));
  EXPECT_EQ(runs[3].attributes, QStringList{});
}
#endif

}  // namespace
