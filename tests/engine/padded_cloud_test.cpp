// SPDX-License-Identifier: MIT
// The common padded form, a chunk at a time: every width and separator both
// ways, and the words that cannot be read.
#include "padded_cloud.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "conversion_error.h"

namespace {

using voskelin::PaddedDecoder;
using voskelin::PaddedEncoder;
using voskelin::PaddedFormat;

std::string encode(const std::string& Bytes, PaddedFormat Format, size_t Chunk = 7) {
  PaddedEncoder encoder(Format);
  std::string out;
  for (size_t at = 0; at < Bytes.size(); at += Chunk) {
    const std::string_view part = std::string_view(Bytes).substr(at, Chunk);
    std::string room(part.size() * PaddedEncoder::kRoomPerByte, '\0');
    out.append(room.data(), static_cast<size_t>(encoder.encode(part, room.data()) - room.data()));
  }
  encoder.finish(out);
  return out;
}

std::string decode(const std::string& Text, unsigned Width, size_t Chunk = 5) {
  PaddedDecoder decoder(Width);
  std::string out;
  for (size_t at = 0; at < Text.size(); at += Chunk)
    decoder.decode(std::string_view(Text).substr(at, Chunk), out);
  decoder.finish();
  return out;
}

TEST(PaddedCloud, WritesEveryWidthAndSeparator) {
  const struct {
    unsigned width;
    char separator;
    std::string bytes;
    std::string text;
  } cases[] = {
      {8, ' ', "Hi", "01001000 01101001\n"},
      {8, '\n', "Hi", "01001000\n01101001\n"},
      {8, '\0', "Hi", "0100100001101001\n"},
      {4, ' ', "Hi", "1001000 1101001\n"},  // a wider word keeps its digits
      {10, ' ', "Hi", "0001001000 0001101001\n"},
      {3, ' ', std::string(1, '\0'), "000\n"},
      {0, '\n', "Hi", "1001000\n1101001\n"},  // no padding
      {8, ' ', "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(encode(c.bytes, {c.width, c.separator}), c.text)
        << c.width << " '" << c.separator << "'";
  }
}

// Every byte through every width from 8 (where every byte fills whole
// groups) and every separator, read back in chunks that cut words anywhere
// and in one chunk, where whole groups are read in one go.
TEST(PaddedCloud, EveryByteComesBackAtEveryWidth) {
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  for (const size_t chunk : {size_t{5}, size_t{1} << 20}) {
    for (unsigned width = 8; width <= PaddedFormat::kMaxWidth; ++width) {
      for (const char separator : {' ', '\n', '\0'}) {
        EXPECT_EQ(decode(encode(all, {width, separator}), width, chunk), all)
            << width << " '" << separator << "' in chunks of " << chunk;
      }
    }
    // Below 8, the words that fit the width come back through their groups.
    for (unsigned width = 1; width < 8; ++width) {
      const std::string fitting = all.substr(0, size_t{1} << width);
      EXPECT_EQ(decode(encode(fitting, {width, '\0'}), width, chunk), fitting) << width;
    }
  }
}

// Whole groups are read in one go where a chunk holds them, and a digit at a
// time elsewhere: both readings give the same bytes, or the same error, for
// any text. Texts are mostly groups of 0 and 1 with some 2s, letters, long
// and short words and separators in a row.
TEST(PaddedCloud, ReadsAlikeInOneChunkAndADigitAtATime) {
  const auto reading = [](const std::string& Text, unsigned Width, size_t Chunk) {
    try {
      return "bytes " + decode(Text, Width, Chunk);
    } catch (const std::exception& error) {
      return std::string("error ") + error.what();
    }
  };
  std::mt19937 random(26);
  const auto below = [&](unsigned N) { return static_cast<unsigned>(random() % N); };
  for (int round = 0; round < 3000; ++round) {
    const unsigned width = 1 + below(PaddedFormat::kMaxWidth);
    std::string text;
    for (int word = 0, words = 1 + static_cast<int>(below(12)); word < words; ++word) {
      unsigned length = width * (1 + below(3));
      if (below(8) == 0) length += below(width) + 1;  // no whole number of groups
      for (unsigned i = 0; i < length; ++i) {
        const unsigned roll = below(200);
        text += roll == 0 ? 'x' : roll == 1 ? '2' : static_cast<char>('0' + below(2));
      }
      text += " \n\r"[below(3)];
      if (below(10) == 0) text += ' ';
    }
    const std::string whole = reading(text, width, text.size());
    EXPECT_EQ(reading(text, width, 1), whole) << "width " << width << ": " << text;
    ASSERT_FALSE(HasFailure());
  }
}

TEST(PaddedCloud, NamesWhatCannotBeRead) {
  const auto failure = [](const std::string& Text, unsigned Width) -> std::string {
    try {
      decode(Text, Width);
    } catch (const voskelin::WordLengthError& error) {
      return error.what();
    } catch (const voskelin::ConversionError& error) {
      return error.what();
    }
    return "(read)";
  };
  EXPECT_EQ(failure("01001000 0110100\r\n", 8), "'0110100' has 7 digits, not a multiple of 8");
  EXPECT_EQ(failure(std::string(45, '0') + "1", 8),
            "'" + std::string(40, '0') + "...' has 46 digits, not a multiple of 8");
  EXPECT_EQ(failure("0100x000", 8), "'x' is not a valid integer value");
  EXPECT_EQ(failure("1" + std::string(31, '0'), 32), "'2147483648' is not a valid integer value");
  EXPECT_EQ(failure("01001000  \n\n01101001", 8), "(read)") << "separators in a row hold no word";
  EXPECT_EQ(decode("01201000", 8), "H") << "digits 2 to 9 are zero bits";
}

}  // namespace
