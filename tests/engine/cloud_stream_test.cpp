// SPDX-License-Identifier: MIT
// The streaming encoder and decoder must agree with the staged conversions
// that the window runs, whatever the input and however it is cut in chunks.
#include "cloud_stream.h"

#include <gtest/gtest.h>

#include <random>

using namespace std::string_literals;

#include "conversion_engine.h"

namespace {

using voskelin::CloudDecoder;
using voskelin::CloudEncoder;
using voskelin::ConversionEngine;
using voskelin::ConversionError;
using voskelin::Lines;

std::string encodeInChunks(std::string_view Bytes, size_t Chunk) {
  CloudEncoder encoder;
  std::string out;
  for (size_t i = 0; i < Bytes.size(); i += Chunk) encoder.encode(Bytes.substr(i, Chunk), out);
  encoder.finish(out);
  return out;
}

// The decoded bytes, or the error message and the bad word's number.
std::string decodeInChunks(std::string_view Cloud, size_t Chunk) {
  CloudDecoder decoder;
  std::string out;
  try {
    for (size_t i = 0; i < Cloud.size(); i += Chunk) decoder.decode(Cloud.substr(i, Chunk), out);
    decoder.finish(out);
  } catch (const ConversionError& error) {
    return "error at word " + std::to_string(decoder.wordNumber()) + ": " + error.what();
  }
  return out;
}

// What the window makes of the same cloud, in the same terms.
std::string decodeStaged(const std::string& Cloud) {
  Lines lines;
  size_t start = 0;
  for (size_t i = 0; i <= Cloud.size(); ++i) {
    if (i == Cloud.size() || Cloud[i] == '\n') {
      lines.push_back(Cloud.substr(start, i - start));
      start = i + 1;
    }
  }
  ConversionEngine engine;
  try {
    return engine.CloudToText(lines);
  } catch (const ConversionError& error) {
    // The words before the bad one; the window names no number.
    ConversionEngine counter;
    voskelin::WordTable words;
    std::string joined;
    for (const auto& line : lines) joined += line;
    counter.SplitWords(joined, words);
    size_t bad = 0;
    while (bad < words.size()) {
      try {
        (void)counter.BinaryToInt(words[bad]);
      } catch (const ConversionError&) {
        break;
      }
      ++bad;
    }
    return "error at word " + std::to_string(bad + 1) + ": " + error.what();
  }
}

std::string randomBytes(std::mt19937& Random, size_t Size) {
  std::string bytes(Size, '\0');
  for (char& c : bytes) c = static_cast<char>(Random() & 0xFF);
  return bytes;
}

// Words of every length up to 70, mostly binary digits, sometimes other
// digits, now and then a character that is no digit, with line breaks here
// and there and runs of spaces. Plain clouds hold only 0, 1 and spaces.
std::string randomCloud(std::mt19937& Random, size_t Words, bool AllowBad, bool Plain = false) {
  const std::string digits = Plain ? "01" : "0000000000011111111111123456789";
  std::string cloud;
  for (size_t w = 0; w < Words; ++w) {
    if (w > 0) cloud.push_back(' ');
    const size_t length = Random() % 4 == 0 ? Random() % 71 : Random() % 9;
    for (size_t i = 0; i < length; ++i) {
      if (!Plain && Random() % 97 == 0) cloud.push_back('\n');
      if (AllowBad && Random() % 4000 == 0) {
        cloud.push_back("x-+\xE9"[Random() % 4]);
      } else if (length > 31 && i < length - 31 && Random() % 3 != 0) {
        cloud.push_back('0');  // long words are mostly leading zeros
      } else {
        cloud.push_back(digits[Random() % digits.size()]);
      }
    }
  }
  return cloud;
}

TEST(CloudEncoder, WritesTheWindowsCloudForEveryByteInAnyChunks) {
  std::mt19937 random(7);
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  std::vector<std::string> inputs = {all, "Hi", "\0\0"s, randomBytes(random, 100000)};
  ConversionEngine engine;
  for (const std::string& bytes : inputs) {
    const std::string expected = engine.TextToCloud({bytes}) + "\n";
    for (size_t chunk : {1u, 2u, 3u, 8u, 255u, 65536u}) {
      EXPECT_EQ(encodeInChunks(bytes, chunk), expected) << bytes.size() << " in " << chunk;
    }
  }
}

TEST(CloudEncoder, WritesNothingForNothingAndAZeroForALoneZeroByte) {
  EXPECT_EQ(encodeInChunks("", 1), "");
  EXPECT_EQ(encodeInChunks("\0"s, 1), "0\n");  // the empty cloud would read as nothing
  EXPECT_EQ(decodeInChunks("0\n", 1), "\0"s);
}

TEST(CloudDecoder, AgreesWithTheWindowOnRandomCloudsInAnyChunks) {
  std::mt19937 random(11);
  for (int round = 0; round < 300; ++round) {
    const bool plain = round % 3 == 0;
    const std::string cloud =
        randomCloud(random, 1 + random() % 200, !plain && round % 2 == 1, plain);
    const std::string expected = decodeStaged(cloud);
    for (size_t chunk : {1u, 2u, 7u, 8u, 9u, 13u, 64u, 100000u}) {
      ASSERT_EQ(decodeInChunks(cloud, chunk), expected) << "cloud '" << cloud << "' in " << chunk;
    }
  }
}

TEST(CloudDecoder, ReadsTheWindowsReadingRules) {
  struct Case {
    std::string cloud;
    std::string expected;
  };
  const Case cases[] = {
      {"1001000 1101001\n", "Hi"},
      {"1100001 11\r\n00010", "ab"},  // a word across a CR LF
      {"01000001 12 ", "A\x02\0"s},
      {"100000001 111111111", "\x01\xFF"},
      {std::string(31, '1'), "\xFF"},
      {std::string(300000, '0') + "1", "\x01"},  // longer than any chunk
      {"\n\r\n", ""},                            // no characters but line breaks
      {"", ""},
      {"this", "error at word 1: 's' is not a valid integer value"},
      {"1 1" + std::string(31, '0'), "error at word 2: '2147483648' is not a valid integer value"},
      {"1" + std::string(50, '0'),
       "error at word 1: '1.12589990684262E15' is not a valid integer value"},
      {"x1" + std::string(100, '0'),
       "error at word 1: '1.26765060022823E30' is not a valid integer value"},
      {"1" + std::string(100, '0') + "x", "error at word 1: 'x' is not a valid integer value"},
  };
  for (const Case& c : cases) {
    for (size_t chunk : {1u, 9u, 262144u}) {
      EXPECT_EQ(decodeInChunks(c.cloud, chunk), c.expected)
          << c.cloud.substr(0, 40) << " in " << chunk;
    }
  }
}

TEST(CloudDecoder, KeepsTheBytesBeforeABadWord) {
  CloudDecoder decoder;
  std::string out;
  EXPECT_THROW(decoder.decode("1001000 1101001 2x 1", out), ConversionError);
  EXPECT_EQ(out, "Hi");
  EXPECT_EQ(decoder.wordNumber(), 3u);
}

}  // namespace
