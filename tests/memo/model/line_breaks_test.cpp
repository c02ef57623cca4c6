// SPDX-License-Identifier: MIT
// Line breaks from outside become the memo's, and the memo's text as lines.
#include "line_breaks.h"

#include <gtest/gtest.h>

#include "qt_printers.h"

#include <QByteArrayView>
#include <string>
#include <vector>

namespace {

using voskelin::memo::forEachLine;
using voskelin::memo::linesOf;
using voskelin::memo::normalizedLineBreaks;
using voskelin::memo::textOf;

// A "\r\n" pair counts as one break, while "\n\r" is two. So "\r\r\n\n" comes out as three line
// feeds: the lone "\r", the pair, then the lone "\n".
TEST(LineBreaks, EveryKindOfBreakBecomesALineFeed) {
  const struct {
    QString in;
    QString out;
  } cases[] = {
      {"", ""},           {"plain", "plain"},   {"a\r\nb", "a\nb"},
      {"a\rb", "a\nb"},   {"a\n\rb", "a\n\nb"}, {"\r\r\n\n", "\n\n\n"},
      {"end\r", "end\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(normalizedLineBreaks(c.in), c.out) << c.in.toStdString();
}

TEST(LineBreaks, LinesAreParagraphsAndAFinalBreakOpensNoLine) {
  const struct {
    QString text;
    QStringList lines;
  } cases[] = {
      {"", {}},     {"abc", {"abc"}},         {"abc\n", {"abc"}}, {"a\n\nb", {"a", "", "b"}},
      {"\n", {""}}, {"a\r\nb", {"a\r", "b"}},  // the memo's text breaks at '\n' alone
  };
  for (const auto& c : cases) EXPECT_EQ(linesOf(c.text), c.lines) << c.text.toStdString();
  // textOf ends the last line with '\n' as well. linesOf opens no line after a final break, so
  // these three lines survive the way there and back.
  EXPECT_EQ(textOf({"a", "", "b"}), "a\n\nb\n");
  EXPECT_EQ(textOf({}), "");
}

TEST(LineBreaks, BytesFromAFileBreakAtAnyKind) {
  std::vector<std::string> lines;
  // The view carries its own length, so the line is copied by pointer and size, not read up to a
  // null.
  forEachLine(QByteArrayView("one\r\ntwo\rthree\n\nfour"), true,
              [&](QByteArrayView Line) { lines.emplace_back(Line.data(), Line.size()); });
  EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "three", "", "four"}));
}

}  // namespace
