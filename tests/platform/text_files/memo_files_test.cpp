// SPDX-License-Identifier: MIT
// A memo's lines in ANSI, whether the memo holds its text as Latin-1 bytes
// or as UTF-16: the same bytes as the text's own conversion.
#include <gtest/gtest.h>

#include "lazy_memo.h"
#include "line_list.h"
#include "memo_files.h"
#include "qt_printers.h"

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

}  // namespace
