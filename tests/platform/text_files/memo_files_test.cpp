// SPDX-License-Identifier: MIT
// A memo's lines in ANSI, and a memo's text saved as ANSI lines, whether the
// memo holds its text as Latin-1 bytes, as UTF-16 or made from a source
// (edited or not): the same bytes as the text's own conversion.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>
#include <string>

#include "ansi_codepage.h"
#include "changed_text.h"
#include "derived_text.h"
#include "file_bytes.h"
#include "lazy_memo.h"
#include "line_list.h"
#include "memo_files.h"
#include "qt_printers.h"
#include "string_source.h"

namespace {

TEST(MemoFiles, AMemoGivesTheAnsiLinesOfItsTextHoweverItHoldsIt) {
  QString latin1;
  for (char16_t unit = 1; unit < 256; ++unit) latin1 += QChar(unit);
  const QString texts[] = {
      latin1,                             // every Latin-1 character, C1 controls among them
      latin1 + QStringLiteral("\u20ac"),  // the same with the euro sign: UTF-16
      QStringLiteral("1001000 1101001\n"),
      QStringLiteral("two\nlines\n\nand a last one"),
      QString(),
  };
  for (const QString& text : texts) {
    voskelin::memo::LazyMemo memo;
    memo.model().write(text);
    EXPECT_EQ(memo.model().text().isLatin1(), !text.contains(QChar(0x20AC)));
    // The memo's own text (its line breaks made '\n') through UTF-16.
    EXPECT_EQ(voskelin::platform::ansiLinesOf(memo),
              voskelin::platform::ansiLinesOf(memo.model().toString()))
        << text.toStdString();
  }
}

using voskelin::memo::ChangedText;
using voskelin::memo::DerivedText;

// The file a save of Text writes: each line's ANSI bytes, then CR LF.
QByteArray savedBytes(const QString& Text) {
  QByteArray bytes;
  const QStringList lines = Text.split(QLatin1Char('\n'));
  for (qsizetype i = 0; i < lines.size(); ++i) {
    if (i + 1 == lines.size() && lines[i].isEmpty()) break;  // after the last line break
    bytes += QByteArray::fromStdString(voskelin::Utf16ToAnsi(lines[i].toStdU16String())) + "\r\n";
  }
  return bytes;
}

// What a save of Text writes into a new file.
QByteArray saved(
    const ChangedText& Text, const voskelin::platform::Going& Go = [](double) { return true; }) {
  QTemporaryDir dir;
  const QString path = dir.filePath("saved.txt");
  EXPECT_TRUE(voskelin::platform::saveTextToFile(Text, path, Go));
  return voskelin::testing::readFile(path);
}

ChangedText latin1Of(const QString& Text) {
  return ChangedText::latin1(std::make_shared<const std::string>(Text.toLatin1().toStdString()));
}

// Text made from a source of Latin-1 Source, whose [From, From + Count) the
// user replaced with With (nothing where With is null: the source whole).
ChangedText derivedOf(const QString& Source, qsizetype From = 0, qsizetype Count = 0,
                      const QString& With = {}) {
  auto text = std::make_shared<DerivedText>(
      std::make_shared<voskelin::testing::StringSource>(Source.toLatin1().toStdString()));
  if (!With.isNull()) text->replace(From, Count, With);
  return ChangedText::derived(text->frozen());
}

// The same text saved however it is held: as UTF-16, as Latin-1 bytes, made
// from a source whole, and made from a source the user edited (the edit's
// pieces beside the source's, a surrogate pair split between two edits).
TEST(MemoFiles, SavesTheSameBytesHoweverTheTextIsHeld) {
  QString latin1;
  for (char16_t unit = 1; unit < 256; ++unit) latin1 += QChar(unit);
  const QString texts[] = {
      QString(),
      QStringLiteral("\n"),
      QStringLiteral("1001000 1101001\n"),
      QStringLiteral("1001000 1101001"),  // a last line without a break
      QStringLiteral("two\nlines\n\nand a last one"),
      latin1,          // every Latin-1 character, C1 controls and line breaks among them
      latin1.mid(10),  // the same after the line break
      QStringLiteral("ends with a NUL ") + QChar(0),
  };
  for (const QString& text : texts) {
    SCOPED_TRACE(text.left(40).toStdString());
    const QByteArray expected = savedBytes(text);
    EXPECT_EQ(saved(ChangedText(text)), expected) << "UTF-16";
    EXPECT_EQ(saved(latin1Of(text)), expected) << "Latin-1 bytes";
    EXPECT_EQ(saved(derivedOf(text)), expected) << "made from a source";
    if (text.isEmpty()) continue;
    // "#" in the source, replaced by the text's middle: a piece of each kind.
    const qsizetype half = text.size() / 2;
    const QString source = text.left(half) + QStringLiteral("#") + text.mid(half + 1);
    EXPECT_EQ(saved(derivedOf(source, half, 1, text.mid(half, 1))), expected) << "edited";
  }
  const struct {
    const char* name;
    QString source;
    qsizetype from;
    qsizetype count;
    QString with;
  } edits[] = {
      {"beyond the code page", QStringLiteral("1001000 1101001\n"), 8, 7,
       QStringLiteral("\u20ac\u0101\n\U0001F600")},
      {"a line break typed last", QStringLiteral("1001000"), 7, 0, QStringLiteral("\n")},
      {"all of the source replaced", QStringLiteral("10"), 0, 2, QStringLiteral("\u03a9")},
  };
  for (const auto& edit : edits) {
    SCOPED_TRACE(edit.name);
    const ChangedText text = derivedOf(edit.source, edit.from, edit.count, edit.with);
    const QString units = text.toString();
    EXPECT_EQ(saved(text), savedBytes(units));
    EXPECT_EQ(saved(ChangedText(units)), savedBytes(units));
  }
  // A pair whose halves two edits put in apart.
  auto pair =
      std::make_shared<DerivedText>(std::make_shared<voskelin::testing::StringSource>("ab"));
  pair->replace(1, 0, QString(QChar(0xDE00)));
  pair->replace(1, 0, QString(QChar(0xD83D)));
  EXPECT_EQ(saved(ChangedText::derived(pair->frozen())), QByteArray("a?b\r\n"));
}

// Stopped after its first run, a save writes nothing, and the old file stays.
TEST(MemoFiles, AStoppedSaveLeavesTheOldFile) {
  const QString long1 = QString(3 << 20, QLatin1Char('1'));
  const ChangedText texts[] = {ChangedText(long1 + QChar(0x20AC)), latin1Of(long1),
                               derivedOf(long1), derivedOf(long1, 5, 1, QStringLiteral("0"))};
  for (const ChangedText& text : texts) {
    QTemporaryDir dir;
    const QString path = dir.filePath("old.txt");
    ASSERT_TRUE(voskelin::testing::writeFile(path, "old"));
    int asked = 0;
    EXPECT_FALSE(voskelin::platform::saveTextToFile(text, path, [&](double Done) {
      EXPECT_GT(Done, 0.0);
      EXPECT_LT(Done, 1.0);
      return ++asked < 1;
    }));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(voskelin::testing::readFile(path), "old");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"old.txt"});
  }
}

}  // namespace
