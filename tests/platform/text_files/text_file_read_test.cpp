// SPDX-License-Identifier: MIT
// A text file read on a thread, a chunk at a time, in one reading where its
// first bytes tell its encoding right: what it gives is what decoding the
// whole file at once gives, where a chunk's border cuts a character or a
// CR LF, where the text widens beyond Latin-1 part way, and where a late byte
// shows the file is no UTF-8 after all and it is read again.
#include "text_file_read.h"

#include <gtest/gtest.h>

#include "qt_printers.h"

#include <QTemporaryDir>
#include <string>

#include "file_bytes.h"
#include "memo_model.h"
#include "text_file.h"

namespace {

using voskelin::platform::TextFileRead;

TEST(TextFileRead, AFileOfManyChunksReadsAsTheWholeFileDecodes) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const auto chunk = static_cast<size_t>(TextFileRead::kChunk);
  // Lines of Latin-1 in UTF-8, CR LF, past two chunks.
  std::string lines;
  while (lines.size() < 2 * chunk + 1000) lines += "caf\xC3\xA9 na\xC3\xAFve, line\r\n";
  // What put over Bytes so that the first chunk ends after its first byte.
  const auto atBorder = [&](std::string Bytes, const std::string& What) {
    Bytes.replace(chunk - 1, What.size(), What);
    return Bytes;
  };
  const struct {
    const char* name;
    std::string bytes;
  } files[] = {
      {"UTF-8, Latin-1 alone", lines},
      {"UTF-8, a character cut by the border", atBorder(lines, "\xC3\xA9")},
      {"UTF-8, CR LF cut by the border", atBorder(lines, "\r\n")},
      {"UTF-8 with its mark", "\xEF\xBB\xBF" + lines},
      {"UTF-8, widened beyond Latin-1 in the second chunk",
       lines.substr(0, chunk + 7) + "\xE2\x82\xAC" + lines.substr(chunk + 7)},
      {"no UTF-8 after all: a byte in the third chunk", lines + "\xE9t\xE9\r\n"},
      {"no UTF-8 after all: its last character cut short", lines + "\xC3"},
      {"Windows-1252 from the first byte", "\xE9" + lines},
      {"UTF-8 with its mark and a malformed byte late", "\xEF\xBB\xBF" + lines + "\xFF"},
      {"UTF-16 LE",
       [&] {
         std::string bytes = "\xFF\xFE";
         for (const char c : lines.substr(0, chunk + 11)) bytes += std::string{c, '\0'};
         return bytes;
       }()},
      {"mixed line ends across chunks", lines + "a\nb\rc\r\n\n"},
      {"empty", ""},
  };
  for (const auto& f : files) {
    SCOPED_TRACE(f.name);
    const QString path = folder.filePath(QStringLiteral("read.txt"));
    ASSERT_TRUE(voskelin::testing::writeFile(
        path, QByteArray(f.bytes.data(), static_cast<qsizetype>(f.bytes.size()))));
    voskelin::TextFileFormat format;
    const std::u16string whole = voskelin::DecodeTextFile(f.bytes, &format);
    TextFileRead reading(path);
    const QString text = reading.take().toString();
    EXPECT_TRUE(text == QStringView(whole.data(), static_cast<qsizetype>(whole.size())));
    EXPECT_EQ(reading.format(), format);
    EXPECT_EQ(reading.progress(), 1.0);
  }
}

// A text opened as Latin-1 bytes comes with room for the memo's gap: the
// first letter typed into it moves the text within its buffer, not into a
// new one (which, for a gigabyte in one line, froze the window for seconds).
TEST(TextFileRead, AnOpenedTextTakesTheFirstLetterTypedWhereItLies) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString path = folder.filePath(QStringLiteral("line.txt"));
  for (const QByteArray& bytes : {QByteArray(1 << 20, 'x'), QByteArray("a\r\nb")}) {
    SCOPED_TRACE(bytes.size());
    ASSERT_TRUE(voskelin::testing::writeFile(path, bytes));
    TextFileRead reading(path);
    voskelin::memo::MemoModel memo;
    memo.write(reading.take());
    ASSERT_TRUE(memo.text().isLatin1());
    const char* before = memo.text().latin1Run(0, 1).data();
    memo.insertTyped(QStringLiteral("a"));
    EXPECT_EQ(memo.text().latin1Run(0, 1).data(), before) << "the text moved to a new buffer";
    EXPECT_EQ(memo.size(), QString::fromLatin1(bytes).remove('\r').size() + 1);
  }
}

}  // namespace
