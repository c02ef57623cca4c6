// SPDX-License-Identifier: MIT
// A text file's bytes as the memo's text: the encoding guessed as Notepad
// guesses it, the byte order mark dropped, every line end a line feed.
#include "text_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "ansi_codepage.h"
#include "shrink.h"
#include "utf8_lead.h"

namespace {

using voskelin::DecodeTextFile;
using voskelin::EncodeTextFile;
using voskelin::GuessTextEncoding;
using voskelin::LineEnd;
using voskelin::TextEncoding;
using voskelin::TextFileFormat;

// Each row goes through the guess and the decode as two separate calls on the same bytes, so a
// wrong text can be told from a wrong encoding.
TEST(TextFile, GuessesTheEncodingAndDecodesIt) {
  using std::string_literals::operator""s;
  // One sequence that is not valid UTF-8 sends an unmarked text to Windows-1252 as a whole, while
  // after a mark the encoding stands and each unreadable part becomes U+FFFD. In
  // "a\r\nb\rc\nd\r\r\n" the CR LF, the lone CR and the lone LF give one line feed each, and the
  // closing CR CR LF gives two.
  const struct {
    const char* name;
    // Rows holding a zero byte need the s suffix: from a plain literal the string would end at the
    // first zero, which cuts UTF-16 text after one byte of a letter.
    std::string bytes;
    TextEncoding encoding;
    std::u16string text;
  } cases[] = {
      {"empty", "", TextEncoding::Utf8, u""},
      {"ASCII", "Hi", TextEncoding::Utf8, u"Hi"},
      {"UTF-8", "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC", TextEncoding::Utf8, u"\u00E9t\u00E9 \u20AC"},
      {"UTF-8 beyond the BMP", "\xF0\x9F\x98\x80", TextEncoding::Utf8, u"\U0001F600"},
      {"UTF-8 with its mark", "\xEF\xBB\xBFHi", TextEncoding::Utf8, u"Hi"},
      {"the UTF-8 mark before bytes that are not UTF-8", "\xEF\xBB\xBF\xE9t\xC3",
       TextEncoding::Utf8, u"\uFFFDt\uFFFD"},
      {"byte 0 is valid UTF-8", "a\0b"s, TextEncoding::Utf8, u"a\0b"s},
      {"not UTF-8: Windows-1252", "\xE9t\xE9 \x80", TextEncoding::Windows1252,
       u"\u00E9t\u00E9 \u20AC"},
      {"overlong UTF-8", "\xC0\xAF", TextEncoding::Windows1252, u"\u00C0\u00AF"},
      {"a surrogate in UTF-8", "\xED\xA0\x80", TextEncoding::Windows1252, u"\u00ED\u00A0\u20AC"},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", TextEncoding::Windows1252,
       u"\u00F4\u0090\u20AC\u20AC"},
      {"a sequence cut at the end", "ab\xC3", TextEncoding::Windows1252, u"ab\u00C3"},
      {"UTF-16 little-endian", "\xFF\xFEH\0i\0"s, TextEncoding::Utf16LittleEndian, u"Hi"},
      {"UTF-16 big-endian", "\xFE\xFF\0H\0i"s, TextEncoding::Utf16BigEndian, u"Hi"},
      {"UTF-16 with an odd last byte", "\xFF\xFEH\0i"s, TextEncoding::Utf16LittleEndian,
       u"H\uFFFD"},
      {"UTF-16 surrogate pair", "\xFF\xFE=\xD8\0\xDE"s, TextEncoding::Utf16LittleEndian,
       u"\U0001F600"},
      {"line ends", "a\r\nb\rc\nd\r\r\n", TextEncoding::Utf8, u"a\nb\nc\nd\n\n"},
      {"line ends in UTF-16", "\xFF\xFE\r\0\n\0\r\0"s, TextEncoding::Utf16LittleEndian, u"\n\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GuessTextEncoding(c.bytes), c.encoding) << c.name;
    // The comparison sits inside EXPECT_TRUE, so a failure prints the case's name but not the two
    // texts.
    EXPECT_TRUE(DecodeTextFile(c.bytes) == c.text) << c.name;
  }
}

// Bytes that are no text in the file's encoding are counted as they become
// U+FFFD, and the first is found: its offset, its value and its unit.
TEST(TextFile, CountsTheBytesThatAreNoTextInTheEncoding) {
  using std::string_literals::operator""s;
  const struct {
    const char* name;
    std::string bytes;
    uint64_t malformed;
    std::optional<voskelin::MalformedByte> first;
  } cases[] = {
      {"bad UTF-8 after the mark", "\xEF\xBB\xBF\xE9t\xC3", 2, {{3, 0xE9, 0}}},
      {"UTF-16 with an odd last byte", "\xFF\xFEH\0i"s, 1, {{4, 'i', 1}}},
      {"UTF-8 with its mark", "\xEF\xBB\xBFok", 0, std::nullopt},
      {"not UTF-8: Windows-1252", "\xE9t", 0, std::nullopt},
      {"a lone surrogate in UTF-16 stays", "\xFF\xFE=\xD8x\0"s, 0, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    voskelin::TextFileDecoder decoder(GuessTextEncoding(c.bytes));
    std::u16string text;
    decoder.decode(c.bytes, text);
    decoder.finish(text);
    EXPECT_EQ(decoder.malformed(), c.malformed);
    ASSERT_EQ(decoder.firstMalformed().has_value(), c.first.has_value());
    if (!c.first) continue;
    EXPECT_EQ(decoder.firstMalformed()->offset, c.first->offset);
    EXPECT_EQ(decoder.firstMalformed()->value, c.first->value);
    EXPECT_EQ(decoder.firstMalformed()->unit, c.first->unit);
    EXPECT_EQ(text[c.first->unit], u'\uFFFD');
  }
}

// A file opened and written back in the format it was found in gives its
// bytes again, for every encoding the guess knows and every line end, each
// line end as it was; only bytes that are no text in the encoding come back
// as U+FFFD, which the decoder counts.
TEST(TextFile, WritesATextBackInTheFormatItWasReadIn) {
  using std::string_literals::operator""s;
  using voskelin::LineEndRun;
  const struct {
    const char* name;
    std::string bytes;
    TextFileFormat format;
    std::string saved{};  // where it is not bytes
  } cases[] = {
      {"empty", "", {TextEncoding::Utf8, false, std::nullopt}},
      {"UTF-8, LF",
       "caf\xC3\xA9\n\xE2\x82\xAC \xF0\x9F\x98\x80\n",
       {TextEncoding::Utf8, false, LineEnd::Lf}},
      {"UTF-8 with its mark, CR LF",
       "\xEF\xBB\xBFGr\xC3\xBC\xC3\x9F"
       "e\r\nzwei",
       {TextEncoding::Utf8, true, LineEnd::CrLf}},
      {"UTF-8, CR", "a\rb\r", {TextEncoding::Utf8, false, LineEnd::Cr}},
      {"UTF-8 with byte 0, no line end", "a\0b"s, {TextEncoding::Utf8, false, std::nullopt}},
      {"UTF-16 LE, CR LF",
       "\xFF\xFEH\0\xE9\0\r\0\n\0=\xD8\0\xDE"s,
       {TextEncoding::Utf16LittleEndian, true, LineEnd::CrLf}},
      {"UTF-16 LE, a lone surrogate",
       "\xFF\xFE=\xD8x\0"s,
       {TextEncoding::Utf16LittleEndian, true, std::nullopt}},
      {"UTF-16 BE, LF", "\xFE\xFF\0H\0\n\0i"s, {TextEncoding::Utf16BigEndian, true, LineEnd::Lf}},
      {"Windows-1252, CR LF",
       "caf\xE9 \x80\r\n\x81\x8D\x8F\x90\x9D\xFF\r\n",
       {TextEncoding::Windows1252, false, LineEnd::CrLf}},
      {"Windows-1252, every byte",
       [] {
         std::string all;
         for (int b = 0; b < 256; ++b) {
           if (b != '\r') all.push_back(static_cast<char>(b));
         }
         return all;
       }(),
       {TextEncoding::Windows1252, false, LineEnd::Lf}},
      {"mixed line ends",
       "a\r\nb\nc\rd\r\n",
       {TextEncoding::Utf8,
        false,
        LineEnd::CrLf,
        {{LineEnd::CrLf, 1}, {LineEnd::Lf, 1}, {LineEnd::Cr, 1}, {LineEnd::CrLf, 1}}}},
      {"mixed, LF first",
       "a\nb\r\nc\n",
       {TextEncoding::Utf8,
        false,
        LineEnd::Lf,
        {{LineEnd::Lf, 1}, {LineEnd::CrLf, 1}, {LineEnd::Lf, 1}}}},
      {"a lone CR after CR LF",
       "a\r\nb\rc",
       {TextEncoding::Utf8, false, LineEnd::CrLf, {{LineEnd::CrLf, 1}, {LineEnd::Cr, 1}}}},
      {"runs of CR, CR LF at the end, in Windows-1252",
       "\xE9\r\r\r\n\r\n",
       {TextEncoding::Windows1252, false, LineEnd::Cr, {{LineEnd::Cr, 2}, {LineEnd::CrLf, 2}}}},
      {"UTF-16 LE, CR LF then LF",
       "\xFF\xFE"
       "a\0\r\0\n\0b\0\n\0"s,
       {TextEncoding::Utf16LittleEndian,
        true,
        LineEnd::CrLf,
        {{LineEnd::CrLf, 1}, {LineEnd::Lf, 1}}}},
      // Bytes that are no text cannot be kept: they come back as U+FFFD.
      {"UTF-8 with its mark and an invalid byte",
       "\xEF\xBB\xBF"
       "ab\xFF"
       "cd",
       {TextEncoding::Utf8, true, std::nullopt, {}},
       "\xEF\xBB\xBF"
       "ab\xEF\xBF\xBD"
       "cd"},
      {"UTF-16 LE with an odd last byte",
       "\xFF\xFE"
       "a\0b\0c"s,
       {TextEncoding::Utf16LittleEndian, true, std::nullopt, {}},
       "\xFF\xFE"
       "a\0b\0\xFD\xFF"s},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TextFileFormat found;
    const std::u16string text = DecodeTextFile(c.bytes, &found);
    EXPECT_EQ(found, c.format);
    EXPECT_EQ(EncodeTextFile(text, found), c.saved.empty() ? c.bytes : c.saved);
    voskelin::TextFileDecoder decoder(found.encoding);
    std::u16string again;
    decoder.decode(c.bytes, again);
    decoder.finish(again);
    EXPECT_EQ(decoder.malformed(), c.saved.empty() ? 0u : 1u);
  }
  // A run at a time, the line ends go on from run to run.
  TextFileFormat mixed;
  const std::u16string lines = DecodeTextFile("a\r\nb\nc\rd\r\ne", &mixed);
  voskelin::TextFileEncoder encoder(mixed);
  std::string runs;
  for (const char16_t unit : lines) runs += encoder.encode(std::u16string_view(&unit, 1));
  EXPECT_EQ(runs, "a\r\nb\nc\rd\r\ne");
  EXPECT_EQ(EncodeTextFile(lines + u"\nmore\n", mixed), "a\r\nb\nc\rd\r\ne\r\nmore\r\n")
      << "line breaks beyond the file's take its first line end";
  // Another format: the line ends and the encoding asked for; what the code
  // page lacks becomes '?'.
  const std::u16string text = u"\u00E9\u20AC\n\u03A9\U0001F600?";
  EXPECT_EQ(EncodeTextFile(text, {TextEncoding::Windows1252, false, LineEnd::CrLf}),
            "\xE9\x80\r\n???");
  EXPECT_EQ(EncodeTextFile(text, {TextEncoding::Utf8, false, std::nullopt}),
            "\xC3\xA9\xE2\x82\xAC\n\xCE\xA9\xF0\x9F\x98\x80?");
  EXPECT_EQ(EncodeTextFile(u"a\n", {TextEncoding::Utf16BigEndian, true, LineEnd::Cr}),
            "\xFE\xFF\0a\0\r"s);
}

// Line ends that change kind more often than a store of runs can hold
// (a hostile file) are not kept one by one: they are counted instead.
TEST(TextFile, TooManyRunsOfLineEndsAreCountedNotKept) {
  std::u16string text;
  const size_t pairs = voskelin::LineEndJoin::kLargestRuns / 2 + 1;
  for (size_t i = 0; i < pairs; ++i) text += u"\na\r\nb";
  voskelin::LineEndJoin lineEnds;
  lineEnds.join(text);
  EXPECT_EQ(lineEnds.first(), LineEnd::Lf);
  EXPECT_TRUE(lineEnds.runs().empty());
  EXPECT_EQ(lineEnds.unkept(), pairs) << "the CR LF line ends";
  voskelin::LineEndJoin few;
  std::u16string some = u"\na\r\nb";
  few.join(some);
  EXPECT_EQ(few.runs().size(), 2u);
  EXPECT_EQ(few.unkept(), 0u);
}

// Bytes given a chunk at a time guess, decode and join their line ends as
// the whole file does:
// seeded random bytes, rich in marks, multi-byte sequences and line ends,
// cut at random places. A failure prints the shortest bytes that still fail.
// Where Latin1, bytes that decode to Latin-1 alone go the road of a text
// held as Latin-1 bytes (decodeLatin1()), the rest as units.
TEST(TextFile, AChunkAtATimeGivesWhatTheWholeFileGives) {
  const auto chunked = [](const std::string& Bytes, const std::vector<size_t>& Cuts,
                          bool Latin1 = false) {
    voskelin::TextEncodingGuess guess;
    for (size_t at = 0, i = 0; at < Bytes.size(); ++i) {
      const size_t size = std::min(Cuts[i % Cuts.size()], Bytes.size() - at);
      guess.feed(std::string_view(Bytes).substr(at, size));
      at += size;
    }
    voskelin::TextFileDecoder decoder(guess.result());
    voskelin::LineEndJoin lineEnds;
    std::u16string text;
    std::u16string chunk;
    std::string bytes;  // the text while it goes as Latin-1 bytes
    bool narrow = Latin1;
    const auto widened = [&] {
      std::u16string units;
      for (const char byte : bytes) units.push_back(static_cast<uint8_t>(byte));
      return units;
    };
    const auto decoded = [&] {
      lineEnds.join(chunk);
      if (narrow && std::all_of(chunk.begin(), chunk.end(), [](char16_t U) { return U <= 0xFF; })) {
        bytes.append(chunk.begin(), chunk.end());
      } else {
        if (std::exchange(narrow, false)) text = widened();
        text += chunk;
      }
      chunk.clear();
    };
    for (size_t at = 0, i = 0; at < Bytes.size(); ++i) {
      const size_t size = std::min(Cuts[i % Cuts.size()], Bytes.size() - at);
      const std::string_view part = std::string_view(Bytes).substr(at, size);
      at += size;
      if (const size_t from = bytes.size(); narrow && decoder.decodeLatin1(part, bytes)) {
        lineEnds.join(bytes, from);
        continue;
      }
      decoder.decode(part, chunk);
      decoded();
    }
    decoder.finish(chunk);
    decoded();
    if (narrow) text = widened();
    const auto first = decoder.firstMalformed();
    return std::tuple(guess.result(), text, lineEnds.first(), lineEnds.runs(), decoder.malformed(),
                      first ? std::tuple(first->offset, first->value, first->unit)
                            : std::tuple(uint64_t{0}, uint8_t{0}, uint64_t{0}));
  };
  const auto agrees = [&](const std::string& Bytes, const std::vector<size_t>& Cuts, bool Latin1) {
    const auto [encoding, text, lineEnd, runs, malformed, first] = chunked(Bytes, Cuts, Latin1);
    voskelin::TextFileFormat format;
    const std::u16string whole = DecodeTextFile(Bytes, &format);
    // The malformed bytes as one decoding of all the bytes finds them.
    const auto once = chunked(Bytes, {Bytes.size() + 1});
    return encoding == GuessTextEncoding(Bytes) && text == whole && lineEnd == format.lineEnd &&
           runs == format.lineEnds && malformed == std::get<4>(once) && first == std::get<5>(once);
  };
  const std::string pieces[] = {"\xEF\xBB\xBF",
                                "\xFF\xFE",
                                "\xFE\xFF",
                                "a",
                                "\r",
                                "\n",
                                "\xC3\xA9",
                                "\xE2\x82\xAC",
                                "\xF0\x9F\x98\x80",
                                "\xC3",
                                "\xE2\x82",
                                "\x80",
                                "\xED\xA0\x80",
                                "\0",
                                "\xF4\x90",
                                "\xC2\x80",
                                "\xC3\xBF",
                                "\x81",
                                "\xE9",
                                "the quick brown fox"};
  std::mt19937 random(7);
  for (int run = 0; run < 3000; ++run) {
    const bool latin1 = run % 2 == 1;
    std::string bytes;
    for (int n = std::uniform_int_distribution<int>(0, 12)(random); n > 0; --n) {
      bytes += pieces[std::uniform_int_distribution<size_t>(0, std::size(pieces) - 1)(random)];
    }
    std::vector<size_t> cuts;
    for (int n = 0; n < 4; ++n) {
      cuts.push_back(std::uniform_int_distribution<size_t>(1, latin1 ? 24 : 5)(random));
    }
    if (agrees(bytes, cuts, latin1)) continue;
    bytes = voskelin::testing::shortestFailing(
        bytes, [&](const std::string& Shorter) { return !agrees(Shorter, cuts, latin1); });
    std::string shown;
    for (const char c : bytes) shown += " " + std::to_string(static_cast<uint8_t>(c));
    FAIL() << "run " << run << ": bytes" << shown << " in chunks of " << cuts[0] << ", " << cuts[1]
           << ", " << cuts[2] << ", " << cuts[3] << (latin1 ? " as Latin-1 bytes" : "")
           << " read otherwise than whole";
  }
}

// The bytes of a text written one character at a time, as the encoder's
// contract reads: the slow road every fast one must agree with. Runs are
// encoded one after another, the line ends going on from run to run.
std::string encodedOneByOne(const std::vector<std::u16string>& Runs, const TextFileFormat& Format) {
  const auto& ansi = voskelin::AnsiBytesOfUnits();
  std::vector<LineEnd> lineEnds;
  for (const auto& run : Format.lineEnds) lineEnds.insert(lineEnds.end(), run.count, run.kind);
  size_t breaks = 0;
  const bool wide = Format.encoding == TextEncoding::Utf16LittleEndian ||
                    Format.encoding == TextEncoding::Utf16BigEndian;
  std::string bytes;
  if (Format.mark) {
    bytes += Format.encoding == TextEncoding::Utf8                ? "\xEF\xBB\xBF"
             : Format.encoding == TextEncoding::Utf16LittleEndian ? "\xFF\xFE"
             : Format.encoding == TextEncoding::Utf16BigEndian    ? "\xFE\xFF"
                                                                  : "";
  }
  const auto unit = [&](char16_t Unit) {
    const char high = static_cast<char>(Unit >> 8);
    const char low = static_cast<char>(Unit & 0xFF);
    bytes += Format.encoding == TextEncoding::Utf16BigEndian ? std::string{high, low}
                                                             : std::string{low, high};
  };
  for (const std::u16string& run : Runs) {
    for (size_t at = 0; at < run.size(); ++at) {
      const char16_t c = run[at];
      if (c == u'\n') {
        const LineEnd end =
            breaks < lineEnds.size() ? lineEnds[breaks] : Format.lineEnd.value_or(LineEnd::Lf);
        ++breaks;
        const std::u16string units = end == LineEnd::CrLf ? u"\r\n"
                                     : end == LineEnd::Cr ? u"\r"
                                                          : u"\n";
        for (const char16_t u : units) wide ? unit(u) : bytes.push_back(static_cast<char>(u));
        continue;
      }
      const bool pair = voskelin::isHighSurrogate(c) && at + 1 < run.size() &&
                        voskelin::isLowSurrogate(run[at + 1]);
      if (wide) {
        unit(c);
      } else if (Format.encoding == TextEncoding::Windows1252) {
        bytes.push_back(static_cast<char>(pair ? '?' : ansi[c]));
        at += pair;
      } else {
        char32_t code = c;
        if (pair)
          code = 0x10000 + ((c - 0xD800u) << 10) + (run[++at] - 0xDC00u);
        else if (voskelin::isHighSurrogate(c) || voskelin::isLowSurrogate(c))
          code = 0xFFFD;
        voskelin::appendUtf8(code, bytes);
      }
    }
  }
  return bytes;
}

// The encoder writes a run of UTF-16 units, or of Latin-1 bytes, in bulk
// (whole runs between line breaks, eight bytes at a time): seeded random
// texts, rich in line breaks, characters beyond ASCII, surrogates and long
// runs of ASCII, in every encoding, mark and kind of line ends, given in runs
// of both kinds, give the bytes of the text written one character at a time.
// A failure prints the shortest text that still fails.
TEST(TextFile, EncodingInBulkGivesTheBytesOfOneCharacterAtATime) {
  const std::u16string pieces[] = {u"a",          u"\n",
                                   u"\n",         u"\u00E9",
                                   u"\u0080",     u"\u0081",
                                   u"\u009F",     u"\u00FF",
                                   u"\u20AC",     u"\u03A9",
                                   u"\U0001F600", u"\xD800",
                                   u"\xDC00",     std::u16string(1, u'\0'),
                                   u"\r",         u"the quick brown fox",
                                   u"0123456"};
  std::vector<TextFileFormat> formats;
  for (const TextEncoding encoding : {TextEncoding::Utf8, TextEncoding::Utf16LittleEndian,
                                      TextEncoding::Utf16BigEndian, TextEncoding::Windows1252}) {
    for (const bool mark : {false, true}) {
      for (const std::optional<LineEnd> end :
           {std::optional<LineEnd>(), std::optional(LineEnd::Lf), std::optional(LineEnd::CrLf),
            std::optional(LineEnd::Cr)}) {
        formats.push_back({encoding, mark, end});
      }
      formats.push_back(
          {encoding, mark, LineEnd::Cr, {{LineEnd::Cr, 2}, {LineEnd::Lf, 1}, {LineEnd::CrLf, 3}}});
    }
  }
  std::mt19937 random(45);
  // Where Latin1 (each bit a run) the run goes as bytes, where it is all
  // Latin-1.
  const auto agrees = [&](const std::u16string& Text, const std::vector<size_t>& Cuts,
                          unsigned Latin1, const TextFileFormat& Format) {
    std::vector<std::u16string> runs;
    for (size_t at = 0, i = 0; at < Text.size(); ++i) {
      const size_t size = std::min(Cuts[i % Cuts.size()], Text.size() - at);
      runs.push_back(Text.substr(at, size));
      at += size;
    }
    if (runs.empty()) runs.emplace_back();
    voskelin::TextFileEncoder encoder(Format);
    std::string bytes;
    for (size_t i = 0; i < runs.size(); ++i) {
      const std::u16string& run = runs[i];
      std::string out(voskelin::TextFileEncoder::largestBytes(run.size()), '\0');
      const bool latin1 = ((Latin1 >> (i % 32)) & 1) != 0 &&
                          std::all_of(run.begin(), run.end(), [](char16_t U) { return U <= 0xFF; });
      if (latin1) {
        const std::string narrow(run.begin(), run.end());
        out.resize(encoder.encodeLatin1(narrow, out.data()));
      } else {
        out.resize(encoder.encode(run, out.data()));
      }
      bytes += out;
    }
    return bytes == encodedOneByOne(runs, Format);
  };
  for (int round = 0; round < 400; ++round) {
    std::u16string text;
    for (int n = std::uniform_int_distribution<int>(0, 40)(random); n > 0; --n) {
      text += pieces[std::uniform_int_distribution<size_t>(0, std::size(pieces) - 1)(random)];
    }
    std::vector<size_t> cuts;
    for (int n = 0; n < 3; ++n)
      cuts.push_back(std::uniform_int_distribution<size_t>(1, 40)(random));
    const unsigned latin1 = std::uniform_int_distribution<unsigned>()(random);
    for (const TextFileFormat& format : formats) {
      if (agrees(text, cuts, latin1, format)) continue;
      text = voskelin::testing::shortestFailing(text, [&](const std::u16string& Shorter) {
        return !agrees(Shorter, cuts, latin1, format);
      });
      std::string shown;
      for (const char16_t c : text) shown += " " + std::to_string(static_cast<unsigned>(c));
      FAIL() << "round " << round << ": units" << shown << " in runs of " << cuts[0] << ", "
             << cuts[1] << ", " << cuts[2] << ", encoding " << static_cast<int>(format.encoding)
             << (format.mark ? " with its mark" : "") << ", " << format.lineEnds.size()
             << " runs of line ends: other bytes than one character at a time";
    }
  }
  // The whole-text form writes what the runs do.
  const std::u16string text = u"caf\u00E9\n\U0001F600\n";
  EXPECT_EQ(EncodeTextFile(text, formats[2]), encodedOneByOne({text}, formats[2]));
}

}  // namespace
