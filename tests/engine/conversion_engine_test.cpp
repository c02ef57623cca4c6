// SPDX-License-Identifier: MIT
#include "conversion_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <random>

namespace {

using voskelin::CodeTable;
using voskelin::ConversionEngine;
using voskelin::ConversionError;
using voskelin::Lines;
using voskelin::WordTable;

// Tests the conversion engine step by step, from splitting and parsing through codes and binary
// words to bytes, and then both directions end to end. Many tests run tables of cases, often
// through one shared engine, so a result must not depend on the calls before it. The token cursor
// is read after a call: it stands one past the last element, or at the one that failed. Errors are
// compared by message; a call that throws nothing yields "(no error)", which no case expects.
std::string errorMessage(const std::function<void()>& run) {
  try {
    run();
  } catch (const ConversionError& error) {
    return error.what();
  }
  return "(no error)";
}

// numbersFrom(1, 3) gives "1 2 3". The space after the last number is taken off, as it would add
// an empty element, which SplitNumbers() rejects; count must be at least 1, since pop_back() needs
// a character to remove.
std::string numbersFrom(int first, int count) {
  std::string list;
  for (int i = 0; i < count; ++i) list += std::to_string(first + i) + " ";
  list.pop_back();
  return list;
}

TEST(SplitWords, EverySingleSpaceSeparates) {
  struct Case {
    std::string source;
    WordTable expected;
  };
  const Case cases[] = {
      {"1001000 1101001", {"1001000", "1101001"}},
      {"", {""}},
      {"101 ", {"101", ""}},
      {" 101", {"", "101"}},
      {"1  1", {"1", "", "1"}},
      {" ", {"", ""}},
      {"a\tb\nc", {"a\tb\nc"}},  // only the space separates
  };
  for (const Case& c : cases) {
    ConversionEngine engine;
    // The old entry must be gone afterwards: the words replace the table's content rather than
    // follow it.
    WordTable table{"stale"};
    engine.SplitWords(c.source, table);
    EXPECT_EQ(table, c.expected) << c.source;
    // Two words leave the cursor at 3; the empty source still holds one empty word, so it ends at
    // 2.
    EXPECT_EQ(engine.tokenCursor(), static_cast<int32_t>(c.expected.size()) + 1) << c.source;
  }
}

TEST(SplitNumbers, ParsesSignedThirtyTwoBitIntegers) {
  struct Case {
    std::string source;
    CodeTable expected;
  };
  // The lowest value is written as -2147483647 - 1 because 2147483648, before the minus applies,
  // does not fit a 32-bit int.
  const Case cases[] = {
      {"72 105", {72, 105}},
      {"0065 +7 -1", {65, 7, -1}},
      {"2147483647 -2147483648", {2147483647, -2147483647 - 1}},
  };
  for (const Case& c : cases) {
    ConversionEngine engine;
    CodeTable table;
    engine.SplitNumbers(c.source, table);
    EXPECT_EQ(table, c.expected) << c.source;
    EXPECT_EQ(engine.tokenCursor(), static_cast<int32_t>(c.expected.size()) + 1) << c.source;
  }
}

TEST(SplitNumbers, RejectsTheFirstElementThatIsNoIntegerAndKeepsTheTable) {
  struct Case {
    std::string source;
    std::string message;
    int32_t cursor;  // the slot of the element that failed
  };
  // Two spaces in a row or one at the end make an empty element, which is no integer here, while
  // SplitWords() takes it as an empty word.
  const Case cases[] = {
      {"65 x", "'x' is not a valid integer value", 2},
      {"", "'' is not a valid integer value", 1},
      {"65  66", "'' is not a valid integer value", 2},
      {"65 ", "'' is not a valid integer value", 2},
      {"2147483648", "'2147483648' is not a valid integer value", 1},
      {"-2147483649", "'-2147483649' is not a valid integer value", 1},
      {"1 2 -", "'-' is not a valid integer value", 3},
      {"+", "'+' is not a valid integer value", 1},
      {"1e3 x", "'1e3' is not a valid integer value", 1},
      {"\t5", "'\t5' is not a valid integer value", 1},
  };
  for (const Case& c : cases) {
    ConversionEngine engine;
    CodeTable table{1, 2, 3};
    EXPECT_EQ(errorMessage([&] { engine.SplitNumbers(c.source, table); }), c.message) << c.source;
    // Nothing parsed before the failure may reach the table: in "65 x" the 65 is valid, yet the
    // old three codes stay.
    EXPECT_EQ(table, (CodeTable{1, 2, 3})) << c.source;
    EXPECT_EQ(engine.tokenCursor(), c.cursor) << c.source;
  }
}

TEST(SplitNumbers, HoldsLongerListsThanTheClassic255Slots) {
  for (int count : {255, 256, 10000}) {
    ConversionEngine engine;
    CodeTable table;
    engine.SplitNumbers(numbersFrom(1, count), table);
    ASSERT_EQ(table.size(), static_cast<size_t>(count));
    EXPECT_EQ(table.back(), count);
    EXPECT_EQ(engine.tokenCursor(), count + 1);
  }
}

TEST(TextToCodes, WritesTheDecimalCodeOfEveryByteOfTheJoinedLines) {
  struct Case {
    Lines lines;
    std::string expected;
  };
  // Bytes count as unsigned: \xE9 gives 233, not -23.
  const Case cases[] = {
      {{"A"}, "65"},
      {{"Hi"}, "72 105"},
      {{"a b"}, "97 32 98"},
      {{"a", "b"}, "97 98"},  // no code for the line break
      {{"ab", "", "cd"}, "97 98 99 100"},
      {{"\xE9\x80\x01"}, "233 128 1"},
      {{}, ""},
      {{"", ""}, ""},
  };
  ConversionEngine engine;
  for (const Case& c : cases) {
    EXPECT_EQ(engine.TextToCodes(c.lines), c.expected) << testing::PrintToString(c.lines);
  }
}

TEST(IntToBinary, WritesBaseTwoWithoutPadding) {
  struct Case {
    int32_t value;
    std::string expected;
  };
  const Case cases[] = {
      {65, "1000001"},   {32, "100000"},     {48, "110000"},
      {233, "11101001"}, {1, "1"},           {0, ""},
      {-5, ""},          {256, "100000000"}, {2147483647, std::string(31, '1')},
  };
  ConversionEngine engine;
  for (const Case& c : cases) EXPECT_EQ(engine.IntToBinary(c.value), c.expected) << c.value;
}

TEST(CodesToBinary, WritesOneWordPerCode) {
  ConversionEngine engine;
  EXPECT_EQ(engine.CodesToBinary("72 105"), "1001000 1101001");
  EXPECT_EQ(engine.CodesToBinary("97 32 98"), "1100001 100000 1100010");
  EXPECT_EQ(engine.tokenCursor(), 4);
  EXPECT_EQ(engine.CodesToBinary("0 1"), " 1");  // a code of 0 has an empty word
  EXPECT_EQ(errorMessage([&] { (void)engine.CodesToBinary("65 x"); }),
            "'x' is not a valid integer value");
}

TEST(BinaryToInt, ReadsFromTheRightWithDigitsTwoToNineAsZeroBits) {
  struct Case {
    std::string word;
    int32_t expected;
  };
  // In "12" the 2 is a zero bit in the ones place and the 1 next to it adds 2, giving 2.
  const Case cases[] = {
      {"1001000", 72},
      {"01000001", 65},
      {"12", 2},
      {"999", 0},
      {"", 0},
      {"1" + std::string(30, '0'), 1073741824},
      {std::string(31, '1'), 2147483647},
      {std::string(100000, '0') + "11", 3},  // leading zeros change nothing
  };
  ConversionEngine engine;
  for (const Case& c : cases) {
    EXPECT_EQ(engine.BinaryToInt(c.word), c.expected) << c.word.substr(0, 40);
  }
}

TEST(BinaryToInt, NamesTheFirstBadCharacterOrPowerMetFromTheRight) {
  struct Case {
    std::string word;
    std::string quoted;
  };
  // 2^31 is the first power too large for a signed 32-bit integer, so a 1 followed by 31 zeros
  // fails. 2^49 has 15 digits and is quoted in full; 2^50 has 16 and appears rounded to 15 in
  // exponent form.
  const Case cases[] = {
      {"this", "s"},
      {"1x1", "x"},
      {"1-1", "-"},
      {"\xE9", "\xE9"},
      {"1" + std::string(31, '0'), "2147483648"},
      {"1" + std::string(49, '0'), "562949953421312"},
      {"1" + std::string(50, '0'), "1.12589990684262E15"},
      {"x1" + std::string(31, '0'), "2147483648"},  // the power lies further right
      {"1" + std::string(31, '0') + "x", "x"},
      {"1" + std::string(16384, '0'), "INF"},  // beyond every floating-point power
  };
  ConversionEngine engine;
  for (const Case& c : cases) {
    EXPECT_EQ(errorMessage([&] { (void)engine.BinaryToInt(c.word); }),
              "'" + c.quoted + "' is not a valid integer value")
        << c.word.substr(0, 40);
  }
}

TEST(BinaryToCodes, JoinsTheLinesAndReadsEveryWord) {
  struct Case {
    Lines lines;
    std::string expected;
  };
  // Lines join with nothing between them, so "11" and "00010" make 1100010, which is 98. No lines
  // at all make one empty word, hence "0".
  const Case cases[] = {
      {{"1001000 1101001"}, "72 105"},
      {{"1100001 11", "00010"}, "97 98"},  // a word split across a line break
      {{"100000001 111111111"}, "257 511"},
      {{std::string(31, '1')}, "2147483647"},
      {{"1 "}, "1 0"},  // an empty word is 0
      {{}, "0"},
  };
  ConversionEngine engine;
  for (const Case& c : cases) {
    EXPECT_EQ(engine.BinaryToCodes(c.lines), c.expected) << testing::PrintToString(c.lines);
  }
  EXPECT_EQ(
      errorMessage([&] { (void)engine.BinaryToCodes({"this will spit out the binary cloud"}); }),
      "'s' is not a valid integer value");
  // A bad character is named with where it lies in the joined lines; a power
  // of two has no place of its own.
  const struct {
    Lines lines;
    // Counted from 0 without the line breaks: "10" and "1 1?" join to "101 1?", where the ? is at
    // 5.
    std::optional<size_t> offset;
  } errors[] = {
      {{"1001000 11x1 ?1"}, 10},
      {{"10", "1 1?"}, 5},
      {{"1 1" + std::string(32, '1')}, std::nullopt},
  };
  for (const auto& e : errors) {
    std::optional<size_t> offset;
    try {
      (void)engine.BinaryToCodes(e.lines);
      // Without this, the case that expects no offset would also pass if nothing were thrown.
      ADD_FAILURE() << "no error";
    } catch (const ConversionError& error) {
      offset = error.offset();
    }
    EXPECT_EQ(offset, e.offset) << testing::PrintToString(e.lines);
  }
}

TEST(CodesToText, TakesTheLowEightBitsOfEveryCode) {
  ConversionEngine engine;
  EXPECT_EQ(engine.CodesToText("72 105"), "Hi");
  // 257 is 256 + 1 and keeps 1; 511 and -1 keep 255. The length 5 is given because the expected
  // string ends in a zero byte, which would otherwise end it early.
  EXPECT_EQ(engine.CodesToText("257 511 2147483647 -1 0"), std::string("\x01\xFF\xFF\xFF\0", 5));
  EXPECT_EQ(engine.tokenCursor(), 6);
  EXPECT_EQ(errorMessage([&] { (void)engine.CodesToText("72 "); }),
            "'' is not a valid integer value");
}

TEST(Conversion, EmptyTextGivesAnEmptyCloudAndEmptyCloudTheNulCharacter) {
  ConversionEngine engine;
  EXPECT_EQ(engine.TextToCloud({}), "");
  EXPECT_EQ(engine.TextToCloud({"", ""}), "");
  // An empty cloud still splits into one empty word, read as 0, so empty text does not come back
  // as empty.
  EXPECT_EQ(engine.CloudToText({}), std::string(1, '\0'));
  EXPECT_EQ(engine.CloudToText({"", ""}), std::string(1, '\0'));
}

TEST(Conversion, AnyTextComesBackUnchanged) {
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  std::vector<std::string> texts = {all, std::string(255, 'x'), "a"};
  std::mt19937 random(20261215);
  for (size_t size : {1u, 2u, 255u, 256u, 1000u, 100000u}) {
    std::string text(size, '\0');
    for (char& c : text) c = static_cast<char>(random() & 0xFF);
    texts.push_back(text);
  }
  ConversionEngine engine;
  for (const std::string& text : texts) {
    const std::string cloud = engine.TextToCloud({text});
    // With one space between words, the spaces plus one equal the bytes; a zero byte has an empty
    // word but keeps its separator. Empty text would give 1 against 0, so texts holds none.
    EXPECT_EQ(std::count(cloud.begin(), cloud.end(), ' ') + 1, static_cast<long>(text.size()));
    EXPECT_EQ(engine.CloudToText({cloud}), text) << "size " << text.size();
  }
}

}  // namespace
