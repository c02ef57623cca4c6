// SPDX-License-Identifier: MIT
// A memo's text saved in a file's format: a text held as Latin-1 bytes is
// encoded from its bytes, one held as UTF-16 units from its units, and both
// give the same file, a run at a time across the runs' borders.
#include "text_file_write.h"

#include <gtest/gtest.h>

#include "qt_printers.h"

#include <QTemporaryDir>
#include <optional>
#include <string>

#include "file_bytes.h"
#include "text_file.h"
#include "text_store.h"

namespace {

using voskelin::LineEnd;
using voskelin::TextEncoding;
using voskelin::TextFileFormat;
using voskelin::memo::TextStore;

// Text held as UTF-16 units though each of its characters is Latin-1: a
// character beyond Latin-1 widened it, for good, and went again.
TextStore asUnits(const QString& Text) {
  TextStore store(Text + QChar(0x3A9));
  store.replace(Text.size(), 1, {});
  return store;
}

TEST(TextFileWrite, ATextOfLatin1BytesIsSavedAsTheSameTextInUnits) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  // Past two runs of the writing (a mebibyte each), a line break at a border,
  // every byte but CR, and a last line without a break.
  QString text;
  for (int line = 0; text.size() < (qsizetype{1} << 21) + 300; ++line) {
    text += QStringLiteral("line %1: caf\u00E9 na\u00EFve \u0081\u00FF\u0080\u009F\t").arg(line);
    text += QChar(u'\n');
  }
  text.insert((qsizetype{1} << 20) - 1, QChar(u'\n'));
  for (int unit = 1; unit < 256; ++unit) {
    if (unit != '\r') text += QChar(unit);
  }
  TextStore bytes(text);
  TextStore units = asUnits(text);
  // The gap of each inside the second run, where an edit left it.
  const qsizetype edited = (qsizetype{1} << 20) + 12345;
  for (TextStore* store : {&bytes, &units}) {
    store->replace(edited, 1, QStringView(text).mid(edited, 1));
    ASSERT_GT(store->gapStart(), qsizetype{1} << 20);
    ASSERT_LT(store->gapStart(), store->size());
  }
  ASSERT_TRUE(bytes.isLatin1());
  ASSERT_FALSE(units.isLatin1());
  ASSERT_TRUE(bytes == text);
  ASSERT_TRUE(units == text);
  const std::u16string whole(reinterpret_cast<const char16_t*>(text.utf16()),
                             static_cast<size_t>(text.size()));
  const struct {
    const char* name;
    TextFileFormat format;
  } cases[] = {
      {"UTF-8, LF", {TextEncoding::Utf8, false, LineEnd::Lf}},
      {"UTF-8 with its mark, CR LF", {TextEncoding::Utf8, true, LineEnd::CrLf}},
      {"UTF-16 LE with its mark, CR LF", {TextEncoding::Utf16LittleEndian, true, LineEnd::CrLf}},
      {"UTF-16 BE with its mark, CR", {TextEncoding::Utf16BigEndian, true, LineEnd::Cr}},
      {"Windows-1252, CR LF", {TextEncoding::Windows1252, false, LineEnd::CrLf}},
      {"Windows-1252, no line end of its own", {TextEncoding::Windows1252, false, std::nullopt}},
      {"mixed line ends",
       {TextEncoding::Utf8,
        false,
        LineEnd::Cr,
        {{LineEnd::Cr, 3}, {LineEnd::CrLf, 5000}, {LineEnd::Lf, 7000}, {LineEnd::Cr, 2}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString fromBytes = folder.filePath(QStringLiteral("bytes.txt"));
    const QString fromUnits = folder.filePath(QStringLiteral("units.txt"));
    voskelin::platform::writeTextFile(fromBytes, bytes, c.format);
    voskelin::platform::writeTextFile(fromUnits, units, c.format);
    const QByteArray saved = voskelin::testing::readFile(fromBytes);
    EXPECT_EQ(saved, voskelin::testing::readFile(fromUnits));
    const std::string expected = voskelin::EncodeTextFile(whole, c.format);
    EXPECT_EQ(saved, QByteArray(expected.data(), static_cast<qsizetype>(expected.size())));
  }
  // An empty text: its mark alone.
  voskelin::platform::writeTextFile(folder.filePath(QStringLiteral("empty.txt")), TextStore(),
                                    {TextEncoding::Utf16LittleEndian, true, LineEnd::CrLf});
  EXPECT_EQ(voskelin::testing::readFile(folder.filePath(QStringLiteral("empty.txt"))),
            QByteArray("\xFF\xFE"));
}

}  // namespace
