// SPDX-License-Identifier: MIT
// The band that links the memos, the count line and the marks on characters
// outside Windows-1252, in the converter window.
#include "conversion_link.h"

#include <gtest/gtest.h>

#include "qt_printers.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>
#include <utility>

#include "a11y_events.h"
#include "ansi.h"
#include "file_drop.h"
#include "form1.h"
#include "main_window_test.h"
#include "modal_watcher.h"
#include "uabout.h"

namespace {

using voskelin::Tform1;
using Span = std::pair<qsizetype, qsizetype>;

// Puts the text in and leaves the focus in the text memo. The memo with the focus is the source
// and the band shows in the other one, so a test that looks for a band in the text must move the
// focus to the cloud after setText.
class ConversionLinkTest : public voskelin::testing::MainWindowTest {
 protected:
  // Types nothing: the text as the user's edit (a paste, its line breaks
  // made the memo's), so that the cloud follows.
  void setText(const QString& Text) {
    form_->memText->setFocus();
    // The range 0 to size() covers the whole old text, so a case in a table starts from its own
    // text alone, whatever the case before it left.
    form_->memText->model().replace(0, form_->memText->model().size(),
                                    voskelin::memo::normalizedLineBreaks(Text));
  }
};

// Words carry no leading zeros, so a word's place depends on the lengths of those before it. "Hi!"
// gives 7, 7 and 6 digits with one space between, at [0, 7), [8, 15) and [16, 22).
TEST_F(ConversionLinkTest, TheTextsCaretOrSelectionLightsUpItsWords) {
  const QString omega = QString::fromUtf8("\xCE\xA9");
  const QString smile = QString::fromUtf8("\U0001F600");
  const struct {
    const char* name;
    QString text;
    // Offsets in UTF-16 units. Equal values are a bare caret; an anchor past the cursor is a
    // selection made backwards, which must give the same band as one made forwards.
    int anchor, cursor;
    // Half-open, from the first digit to just past the last. An empty span still has a place: the
    // line break in "a\nb" gives {8, 8}, where the word of "b" begins.
    Span band;
  } cases[] = {
      // "Hi" -> "1001000 1101001"
      {"the character after the caret", "Hi", 0, 0, {0, 7}},
      {"the second character", "Hi", 1, 1, {8, 15}},
      {"at the end, the last character", "Hi", 2, 2, {8, 15}},
      {"a selection: the words, not the spaces around", "Hi!", 0, 2, {0, 15}},
      {"a selection backwards", "Hi!", 3, 1, {8, 22}},
      // "a\nb" -> "1100001 1100010"
      {"a line break has no word", "a\nb", 1, 1, {8, 8}},
      {"a pasted CR LF is one line break", "a\r\nb", 2, 2, {8, 15}},
      // NUL has the empty word: "\0A" -> " 1000001"
      {"NUL's word is empty", QString(QChar(0)) + "A", 0, 0, {0, 0}},
      {"after NUL", QString(QChar(0)) + "A", 1, 1, {1, 8}},
      // Outside the code page: "?" -> 111111
      {"a character outside the code page", "x" + omega, 1, 1, {8, 14}},
      {"a surrogate pair is one character", smile + "x", 0, 0, {0, 6}},
      {"the caret inside the pair", smile + "x", 1, 1, {0, 6}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    setText(c.text);
    form_->memText->select(c.anchor, c.cursor);
    EXPECT_EQ(form_->memBinary->band(), c.band);
    EXPECT_EQ(form_->memText->band(), Span(0, 0)) << "the source memo has no band";
  }
}

// The opposite direction: offsets in the cloud lead back to characters. The cloud made from a text
// ends in a line break, so the one of "Hi" is 7 + 1 + 7 + 1 = 16 long and 16 is its last caret
// position, which still counts as the last word.
TEST_F(ConversionLinkTest, TheCloudsCaretOrSelectionLightsUpItsCharacters) {
  const QString smile = QString::fromUtf8("\U0001F600");
  const struct {
    const char* name;
    QString text;
    int anchor, cursor;
    // Counted in UTF-16 units of the text, so the one word of a surrogate pair gives a span of
    // two: "x" and then the pair is {1, 3}. A line break takes a place in the text but no word, so
    // "b" in "a\nb" is {2, 3}.
    Span band;
  } cases[] = {
      // "Hi" -> "1001000 1101001\n"
      {"the word at the caret", "Hi", 3, 3, {0, 1}},
      {"the caret right after a word", "Hi", 7, 7, {0, 1}},
      {"the caret at the start of the next", "Hi", 8, 8, {1, 2}},
      {"at the end, the last word", "Hi", 16, 16, {1, 2}},
      {"a selection over two words", "Hi", 5, 10, {0, 2}},
      {"a word and the space after it", "Hi", 0, 8, {0, 1}},
      {"past a line break in the text", "a\nb", 8, 8, {2, 3}},
      {"a surrogate pair's word", "x" + smile, 8, 8, {1, 3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    setText(c.text);
    // setText left the focus in the text memo. Without this step the cloud would not be the source
    // and the bands would be looked for on the wrong sides.
    form_->memBinary->setFocus();
    form_->memBinary->select(c.anchor, c.cursor);
    EXPECT_EQ(form_->memText->band(), c.band);
    EXPECT_EQ(form_->memBinary->band(), Span(0, 0));
  }
}

TEST_F(ConversionLinkTest, TheBandFollowsEditsAndGoesWhenTheCloudIsEditedByHand) {
  setText("Hi");
  form_->memText->setCursorPosition(1);
  // Without Shift the key types a small "o", 111 or 1101111. The caret then stands at 2, before
  // "i", whose word has moved from [8, 15) to [16, 23).
  QTest::keyClick(form_->memText, Qt::Key_O);  // "Hoi", the caret before "i"
  EXPECT_EQ(form_->memBinary->model().toString(), "1001000 1101111 1101001\n");
  EXPECT_EQ(form_->memBinary->band(), Span(16, 23));

  form_->memBinary->setFocus();
  form_->memBinary->setCursorPosition(0);
  // One digit typed by hand cuts the link in both directions, so the band is looked for first in
  // the text and then, with the focus moved back, in the cloud.
  QTest::keyClick(form_->memBinary, Qt::Key_1);  // no longer the text's cloud
  EXPECT_EQ(form_->memText->band(), Span(0, 0));
  form_->memText->setFocus();
  EXPECT_EQ(form_->memBinary->band(), Span(0, 0));

  // Declared before the click, since click() returns only after the button's handlers have run,
  // message included.
  voskelin::testing::ModalWatcher watcher;  // answers "Binary cloud copied"
  form_->btnTTB->click();                   // the text's cloud again
  form_->memText->setFocus();
  form_->memText->setCursorPosition(0);
  EXPECT_EQ(form_->memBinary->band(), Span(0, 7));
}

// Binary to Text writes the text from the cloud, so the link may hold afterwards only if that
// cloud is exactly what the text would give. The two halves read the same "Hi", once from its own
// cloud and once from a padded one.
TEST_F(ConversionLinkTest, AfterBinaryToTextTheBandStaysWhereTheCloudIsTheTexts) {
  voskelin::testing::ModalWatcher watcher;  // answers the messages
  form_->mmCTC->setChecked(false);
  setText("Hi");
  form_->btnKWM->click();  // the cloud of "Hi" read back
  // The text read back ends in a line break that "Hi" did not have. A line break has no word, so
  // the cloud is still that of the text and the band can stay.
  EXPECT_EQ(form_->memText->model().toString(), "Hi\n");
  form_->memText->setFocus();
  form_->memText->setCursorPosition(1);
  EXPECT_EQ(form_->memBinary->band(), Span(8, 15));
  // The new word must land between the two old ones, which shows that edits are again carried over
  // to the cloud after it was read back.
  QTest::keyClick(form_->memText, Qt::Key_O);
  EXPECT_EQ(form_->memBinary->model().toString(), "1001000 1101111 1101001\n")
      << "the next key follows edit by edit";

  // With the leading zeros the second word lies at [9, 17), while the text's own cloud has it at
  // [8, 15). A band placed by the text's own word lengths would cover the wrong digits, so none
  // may show.
  form_->memBinary->model().write("01001000 01101001");  // padded: Binary to Text reads it
  form_->btnKWM->click();
  EXPECT_EQ(form_->memText->model().toString(), "Hi\n");
  form_->memText->setFocus();
  form_->memText->setCursorPosition(1);
  EXPECT_EQ(form_->memBinary->band(), Span(0, 0)) << "not the text's own cloud";
}

TEST_F(ConversionLinkTest, TheOtherMemoScrollsToTheBandWithoutTakingTheFocus) {
  QString text;
  for (int i = 0; i < 400; ++i) text += "line\n";
  setText(text);
  form_->memText->setCursorPosition(0);
  // The check below that the cloud has scrolled means something only if it starts at the top,
  // hence an ASSERT.
  ASSERT_EQ(form_->memBinary->firstVisibleLine(), 0);
  // The text is 400 times 5, or 2000 characters, so this is 1998, before the "e" of the last
  // "line". Its word is near the end of the cloud, far below the first view.
  form_->memText->setCursorPosition(static_cast<int>(text.size()) - 2);
  EXPECT_GT(form_->memBinary->firstVisibleLine(), 0);
  const QRect band = form_->memBinary->characterRect(form_->memBinary->band().first);
  EXPECT_FALSE(band.isEmpty()) << "the band is in view";
  // Scrolling the cloud must leave the focus where the user types. If it moved, the next key would
  // edit the cloud and cut the link.
  EXPECT_EQ(QApplication::focusWidget(), form_->memText);
}

TEST_F(ConversionLinkTest, TheCountLineTellsTheTextTheCloudAndTheWordAtTheCaret) {
  const QString omega = QString::fromUtf8("\xCE\xA9");
  // The digits are 7 each for "H", "e" and "l" and 6 for the "?" that stands in for Omega, 27 in
  // all. The words begin at 0, 8, 16 and 24, which the caret positions further down rely on.
  setText("Hel" + omega);
  // The tooltip has a line for each count and no word line, as the caret is in the text memo and
  // not in the cloud.
  const QString detail = form_->lblCounts->toolTip();
  EXPECT_EQ(detail,
            "4 characters\n4 words\n27 digits\n1 outside Windows-1252 (each becomes \"?\")");
  EXPECT_EQ(form_->lblCounts->accessibleDescription(), detail);
  // The label puts the lost characters first, though the tooltip lists them last, so that the
  // warning survives when the end of the line is cut off.
  EXPECT_TRUE(form_->lblCounts->text().startsWith("1 becomes \"?\""))
      << form_->lblCounts->text().toStdString();
  EXPECT_LE(form_->lblCounts->fontMetrics().horizontalAdvance(form_->lblCounts->text()),
            form_->lblCounts->width())
      << "the line fits between the buttons";
  const QString all =
      QString::fromUtf8("1 becomes \"?\" \u00b7 4 characters \u00b7 4 words \u00b7 27 digits");
  // Whether the full line fits depends on the font and the width, so both outcomes are accepted:
  // the whole text, or one that ends in an ellipsis.
  EXPECT_TRUE(form_->lblCounts->text() == all || form_->lblCounts->text().endsWith(QChar(0x2026)))
      << form_->lblCounts->text().toStdString() << ": what is left out is shown to be";

  form_->memBinary->setFocus();
  form_->memBinary->setCursorPosition(17);  // in the third word
  EXPECT_TRUE(form_->lblCounts->toolTip().contains("word 3: 1101100 = 108 = 0x6C = 'l'"))
      << form_->lblCounts->toolTip().toStdString();
  form_->memBinary->setCursorPosition(26);  // in the last word, Omega's
  EXPECT_TRUE(form_->lblCounts->toolTip().contains("word 4: 111111 = 63 = 0x3F = '?', for '" +
                                                   omega + "', which Windows-1252 lacks"))
      << form_->lblCounts->toolTip().toStdString();

  // The arguments are characters, lost, words, digits, all of one type, so a swapped pair would
  // compile without a word. The cases below build counts directly and need no window state.
  const auto counts = [](size_t Characters, size_t Lost, size_t Words, size_t Digits) {
    voskelin::Counts made;
    made.characters = Characters;
    made.lost = Lost;
    made.words = Words;
    made.digits = Digits;
    return made;
  };
  voskelin::Counts nul = counts(1, 0, 1, 0);
  // NUL has no digits, so its line has two spaces after the colon: "word 1:  = 0 = 0x00".
  nul.word = voskelin::Counts::Word{1, "", 0, "\\x00", "", "", ""};
  voskelin::Counts lost = counts(1, 1, 1, 6);
  lost.word = voskelin::Counts::Word{1, "111111", 63, "?", omega, "", ""};
  // Omega is CE A9 in UTF-8: one character, two words and 16 digits. The second byte, 10101001 or
  // 169, is no character by itself, so the line tells its place in Omega instead of showing one.
  voskelin::Counts byteOfOmega = counts(1, 0, 2, 16);
  byteOfOmega.codePage = voskelin::CloudCodePage::Utf8;
  byteOfOmega.word =
      voskelin::Counts::Word{2, "10101001", 169, "", "", "", "byte 2 of 2 of '" + omega + "'"};
  // Half a surrogate pair is no character that UTF-8 can encode, so here too a "?" takes its place
  // and it counts as lost. The line names UTF-8 and not Windows-1252, following codePage.
  voskelin::Counts loneHalf = counts(1, 1, 1, 6);
  loneHalf.codePage = voskelin::CloudCodePage::Utf8;
  loneHalf.word = voskelin::Counts::Word{1, "111111", 63, "?", QString(QChar(0xD83D)), "", ""};
  const struct {
    voskelin::Counts counts;
    // Order matters, as whole lists are compared: characters, words, digits, the word at the caret
    // if there is one, then the lost characters if there are some. One is singular; zero and two
    // are plural.
    QStringList lines;
  } cases[] = {
      {byteOfOmega,
       {"1 character", "2 words", "16 digits",
        "word 2: 10101001 = 169 = 0xA9, byte 2 of 2 of '" + omega + "'"}},
      {loneHalf,
       {"1 character", "1 word", "6 digits",
        "word 1: 111111 = 63 = 0x3F = '?', for '" + QString(QChar(0xD83D)) +
            "', which UTF-8 cannot write",
        "1 that UTF-8 cannot write (each becomes \"?\")"}},
      {counts(1, 0, 1, 7), {"1 character", "1 word", "7 digits"}},
      {counts(0, 0, 0, 0), {"0 characters", "0 words", "0 digits"}},
      {counts(2, 1, 2, 13),
       {"2 characters", "2 words", "13 digits", "1 outside Windows-1252 (each becomes \"?\")"}},
      {nul, {"1 character", "1 word", "0 digits", "word 1:  = 0 = 0x00 = '\\x00'"}},
      {lost,
       {"1 character", "1 word", "6 digits",
        "word 1: 111111 = 63 = 0x3F = '?', for '" + omega + "', which Windows-1252 lacks",
        "1 outside Windows-1252 (each becomes \"?\")"}},
  };
  for (const auto& c : cases) EXPECT_EQ(voskelin::countLines(c.counts), c.lines);
}

// In a cloud of the user's, the word at the caret is named as Binary to
// Text reads it: counted by the spaces before it, its lines joined, read
// from the right, its byte the low 8 bits of its value; or why it does not
// read.
TEST_F(ConversionLinkTest, TheWordAtTheCaretOfTheUsersCloudIsReadAsBinaryToTextReadsIt) {
  const QString omega = QString::fromUtf8("\xCE\xA9");
  auto* cloud = form_->memBinary;
  cloud->setFocus();
  cloud->selectAll();
  // Words: "1100001", "", "11\n0", "100000001", "1x1", "1" + Omega, "1" and
  // 31 zeros; the third spans a line break.
  cloud->model().replace(0, cloud->model().size(),
                         "1100001  11\n0 100000001 1x1 1" + omega + " 1" + QString(31, '0'));
  const QString text = cloud->model().toString();
  const struct {
    const char* name;
    // The first three are fixed places: the two spaces stand at 7 and 8, so 8 is the empty word
    // between them, and 10 lies inside "11\n0". Later ones are found by search, which holds up if
    // an earlier word changes. The last word is 2 to the 31st, one more than a signed 32-bit
    // integer holds.
    qsizetype caret;
    QString word;  // the tooltip's line
  } cases[] = {
      {"the first word", 3, "word 1: 1100001 = 97 = 0x61 = 'a'"},
      {"an empty word between two spaces", 8, "word 2:  = 0 = 0x00 = '\\x00'"},
      {"a word across a line break", 10, "word 3: 110 = 6 = 0x06 = '\\x06'"},
      {"a value past a byte", text.indexOf("100000001") + 2,
       "word 4: 100000001 = 257 = 0x101 = '\\x01'"},
      {"a letter in the word", text.indexOf("1x1"),
       "word 5: 1x1 does not read: 'x' is not a valid integer value"},
      {"a character the code page lacks", text.indexOf(omega),
       "word 6: 1" + omega + " does not read: '" + omega + "' is not a valid integer value"},
      {"a 1 past the 31st bit", text.size() - 1,
       "word 7: 1" + QString(31, '0') +
           " does not read: '2147483648' is not a valid integer value"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    cloud->setCursorPosition(c.caret);
    const QStringList lines = form_->lblCounts->toolTip().split('\n');
    EXPECT_TRUE(lines.contains(c.word)) << lines.join(" | ").toStdString();
  }
  // The word's number follows edits before it, and a caret moved back.
  cloud->setCursorPosition(0);
  // This adds a word at the front and moves the rest by two places, so the old index of "1x1"
  // needs + 2 and word 5 becomes word 6.
  QTest::keyClicks(cloud, "1 ");
  cloud->setCursorPosition(text.indexOf("1x1") + 2);
  EXPECT_TRUE(form_->lblCounts->toolTip().split('\n').contains(
      "word 6: 1x1 does not read: 'x' is not a valid integer value"));
  // Moving from word 6 back to word 1 makes the number go down, which a count that only ever adds
  // spaces would get wrong.
  cloud->setCursorPosition(1);
  EXPECT_TRUE(form_->lblCounts->toolTip().split('\n').contains("word 1: 1 = 1 = 0x01 = '\\x01'"));

  // In UTF-8, a byte beyond ASCII is named by its place in a character.
  form_->mmUtf8->trigger();
  cloud->setFocus();
  // The bytes CE, A9, 41 and FF: a lead byte of two, a continuation byte, plain ASCII and a value
  // that UTF-8 never uses. They begin at 0, 9, 18 and 26, so the carets below fall one in each.
  cloud->model().replace(0, cloud->model().size(), "11001110 10101001 1000001 11111111");
  const struct {
    qsizetype caret;
    QString word;
  } utf8[] = {
      {0, "word 1: 11001110 = 206 = 0xCE, the first of 2 bytes of a character"},
      {10, "word 2: 10101001 = 169 = 0xA9, a byte after the first of a character"},
      {20, "word 3: 1000001 = 65 = 0x41 = 'A'"},
      {30, "word 4: 11111111 = 255 = 0xFF, no byte of UTF-8"},
  };
  for (const auto& c : utf8) {
    cloud->setCursorPosition(c.caret);
    const QStringList lines = form_->lblCounts->toolTip().split('\n');
    EXPECT_TRUE(lines.contains(c.word)) << lines.join(" | ").toStdString();
  }
  // An empty cloud has no word: the line says 0 words, and names none.
  cloud->model().replace(0, cloud->model().size(), QString());
  const QStringList empty = form_->lblCounts->toolTip().split('\n');
  EXPECT_TRUE(empty.contains("0 words")) << empty.join(" | ").toStdString();
  EXPECT_FALSE(empty.join('\n').contains("word 1")) << empty.join(" | ").toStdString();
}

// The counts made from scratch of what the memos hold: the text's
// characters (a surrogate pair is one) and those outside Windows-1252, the
// cloud's words as Binary to Text reads them (its lines joined, split at
// every space) and its digits.
voskelin::Counts countsOf(const Tform1& Form) {
  voskelin::Counts counts;
  // toUcs4 joins a surrogate pair into one code point, so Omega and an emoji count as 2 although
  // they take 3 UTF-16 units. Line breaks count as characters too.
  for (const char32_t c : Form.memText->model().toString().toUcs4()) {
    ++counts.characters;
    const QString one = QString::fromUcs4(&c, 1);
    // A "?" from toAnsi means the character is lacking, except for a real "?", which maps to
    // itself and so is ruled out first.
    if (c != U'?' && voskelin::platform::toAnsi(one) == "?") ++counts.lost;
  }
  QString cloud = Form.memBinary->model().toString();
  // Joining comes before counting, as a line break does not end a word: "10 1\n1  1" becomes "10
  // 11  1", with three spaces and so four words, one of them empty.
  cloud.remove('\n');
  // Three spaces alone are four empty words, but an empty cloud has none, which the formula would
  // make one.
  counts.words = cloud.isEmpty() ? 0 : static_cast<size_t>(cloud.count(' ')) + 1;
  for (const QChar c : cloud) counts.digits += c >= '0' && c <= '9' ? 1 : 0;
  return counts;
}

// The count line's lines, without the word at the caret.
QStringList shownCounts(const Tform1& Form) {
  QStringList lines = Form.lblCounts->toolTip().split('\n');
  // countsOf knows nothing of the caret, so the word's line has to go before the two are compared.
  // The count itself, such as "4 words", begins with its number and stays.
  lines.removeIf([](const QString& Line) { return Line.startsWith("word "); });
  return lines;
}

// Every path that changes either memo leaves the count line true at once.
TEST_F(ConversionLinkTest, TheCountLineTellsWhatTheMemosHoldAfterEveryPath) {
  voskelin::testing::ModalWatcher watcher;  // answers the messages
  QTemporaryDir folder;
  // Returns the path of a new file in the temporary folder. The QFile closes when the lambda
  // returns, so the bytes are on disk before a step drops the file.
  const auto file = [&](const QString& Name, const QByteArray& Bytes) {
    QFile made(folder.filePath(Name));
    EXPECT_TRUE(made.open(QIODevice::WriteOnly) && made.write(Bytes) == Bytes.size());
    return made.fileName();
  };
  // The literal is split after \x9F because a hex escape takes all the hex digits that follow, and
  // the "e" would become part of it.
  const QString textFile = file("text.txt",
                                "Gr\xC3\xBC\xC3\x9F"
                                "e \xCE\xA9\r\nzwei");
  const QString cloudFile = file("cloud.txt", "1 10  11\r\n111");
  auto* text = form_->memText;
  auto* cloud = form_->memBinary;
  // Goes through the real clipboard and the paste key, as a user would, and replaces all that the
  // memo holds. The clipboard is filled anew each time, since Text to Binary also copies to it.
  const auto paste = [](voskelin::memo::LazyMemo* Memo, const QString& Pasted) {
    QGuiApplication::clipboard()->setText(Pasted);
    Memo->setFocus();
    Memo->selectAll();
    QTest::keySequence(Memo, QKeySequence::Paste);
  };
  const auto press = [](voskelin::memo::LazyMemo* Memo, QKeySequence::StandardKey Key) {
    Memo->setFocus();
    QTest::keySequence(Memo, Key);
  };
  // The steps run in this order on one window, and each starts from what the last one left. Undo,
  // redo and the buttons depend on the steps just before them, so a step moved or put in between
  // changes what they test.
  const struct {
    const char* name;
    std::function<void()> step;
    // Compared with what really happened. Without it, a step that silently did nothing would pass,
    // since the counts would still be true from the step before.
    bool changes = true;  // whether the step changes a memo
  } steps[] = {
      {"typing in the text",
       [&] {
         text->setFocus();
         text->selectAll();
         QTest::keyClicks(text, "Hi");
       }},
      {"a paste into the text", [&] { paste(text, QString("a") + QChar(0) + "b\nc"); }},
      {"a drop of text",
       [&] {
         // The events keep only a pointer to the data, so it must outlive both of them. sendEvent
         // delivers at once, which makes a local object enough.
         QMimeData data;
         data.setText(QString::fromUtf8("\xCE\xA9\U0001F600"));
         const QPoint at(6, 6);
         QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
         QApplication::sendEvent(text->viewport(), &enter);
         QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
         QApplication::sendEvent(text->viewport(), &drop);
       }},
      {"undo in the text", [&] { press(text, QKeySequence::Undo); }},
      {"redo in the text", [&] { press(text, QKeySequence::Redo); }},
      {"a key that changes nothing", [&] { QTest::keyClick(text, Qt::Key_Right); }, false},
      {"a hand edit of the cloud",
       [&] {
         cloud->setFocus();
         cloud->setCursorPosition(0);
         QTest::keyClicks(cloud, "1  ");
       }},
      {"a paste of spaces into the cloud", [&] { paste(cloud, "   "); }},
      {"Text to Binary", [&] { form_->btnTTB->click(); }},
      {"a paste of a cloud over two lines", [&] { paste(cloud, "10 1\n1  1"); }},
      {"Binary to Text", [&] { form_->btnKWM->click(); }},
      {"a paste of a cloud that does not read", [&] { paste(cloud, "10 x1"); }},
      {"Binary to Text with an error", [&] { form_->btnKWM->click(); }, false},
      {"undo in the cloud", [&] { press(cloud, QKeySequence::Undo); }},
      {"redo in the cloud", [&] { press(cloud, QKeySequence::Redo); }},
      {"a text file opened", [&] { voskelin::testing::dropFiles(text, {textFile}); }},
      {"binary data opened", [&] { voskelin::testing::dropFiles(cloud, {cloudFile}); }},
      {"a file refused", [&] { voskelin::testing::dropFiles(text, {folder.path()}); }, false},
      {"a change of the text over the opened cloud",
       [&] {
         text->setFocus();
         QTest::keyClicks(text, "x");
       }},
      {"undo in the cloud, back to the opened cloud", [&] { press(cloud, QKeySequence::Undo); }},
      {"select all and delete in the cloud",
       [&] {
         press(cloud, QKeySequence::SelectAll);
         QTest::keyClick(cloud, Qt::Key_Delete);
       }},
      {"select all and delete in the text",
       [&] {
         press(text, QKeySequence::SelectAll);
         QTest::keyClick(text, Qt::Key_Delete);
       }},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.name);
    // Both memos are taken together, since a step in one may change the other.
    const QString before = text->model().toString() + '|' + cloud->model().toString();
    s.step();
    EXPECT_EQ(text->model().toString() + '|' + cloud->model().toString() != before, s.changes);
    EXPECT_EQ(shownCounts(*form_), voskelin::countLines(countsOf(*form_)));
  }
}

// Checks that what the window paints as band and mark can also be read as attributes. "a", Omega
// and "b" give the words [0, 7), [8, 14) and [15, 22), with the band on the first.
TEST_F(ConversionLinkTest, TheBandAndTheMarksAreTextAttributesForScreenReaders) {
  voskelin::testing::AccessibleEvents events;  // turns accessibility on
  const QString omega = QString::fromUtf8("\xCE\xA9");
  setText("a" + omega + "b");
  form_->memText->setCursorPosition(0);

  QAccessibleTextInterface* cloud =
      QAccessible::queryAccessibleInterface(form_->memBinary)->textInterface();
  ASSERT_NE(cloud, nullptr);
  // -1 is no valid offset, so a call that left the range unset would fail the comparison.
  int start = -1;
  int end = -1;
  // Only the start of the attribute is checked, as the band's colour may differ with the palette.
  // Offset 3 lies inside the first word, and the range must still come back as the whole of it.
  EXPECT_TRUE(cloud->attributes(3, &start, &end).contains("background-color:rgb("));
  EXPECT_EQ(Span(start, end), Span(0, 7));
  // Offset 9 is in Omega's word, outside the band. The mark belongs to the character in the text,
  // so the "?" word in the cloud has no attribute.
  EXPECT_EQ(cloud->attributes(9, &start, &end), "");

  QAccessibleTextInterface* text =
      QAccessible::queryAccessibleInterface(form_->memText)->textInterface();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->attributes(1, &start, &end),
            "text-underline-type:single;text-underline-style:wave;"
            "text-underline-color:rgb(255,0,0);invalid:spelling;");
  EXPECT_EQ(Span(start, end), Span(1, 2)) << "the mark covers the omega alone";
  // The caret stands at this "a", yet it has no attribute: the source memo shows no band, and the
  // mark starts only at 1.
  EXPECT_EQ(text->attributes(0, &start, &end), "");
}

}  // namespace
