// SPDX-License-Identifier: MIT
// A text file's bytes as the memo's text, and the text as a file's bytes
// again. The encoding is guessed as Notepad guesses it: UTF-8 when the bytes
// start with its byte order mark or are valid UTF-8, UTF-16 when they start
// with its byte order mark, and Windows-1252 otherwise. CR LF, LF and a lone
// CR all become one line feed; writing puts back the line ends the file had,
// each as it was.
// Whole files go through GuessTextEncoding() and DecodeTextFile(); files of
// any size, a chunk at a time, through TextEncodingGuess and TextFileDecoder,
// which give the same.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace voskelin {

enum class TextEncoding { Utf8, Utf16LittleEndian, Utf16BigEndian, Windows1252 };
enum class LineEnd { Lf, CrLf, Cr };

// Line ends of one kind, one after another.
struct LineEndRun {
  LineEnd kind = LineEnd::Lf;
  uint64_t count = 0;

  friend bool operator==(const LineEndRun&, const LineEndRun&) = default;
};

// How a file holds its text: what reading it found, and what writing it
// back makes.
struct TextFileFormat {
  TextEncoding encoding = TextEncoding::Utf8;
  bool mark = false;               // the byte order mark first (UTF-16 here always)
  std::optional<LineEnd> lineEnd;  // the first line end, where there is one
  // Where the line ends were not all alike: every one of them, in order.
  // Writing ends the text's first line breaks with them, one each, and any
  // beyond them with lineEnd.
  std::vector<LineEndRun> lineEnds{};

  friend bool operator==(const TextFileFormat&, const TextFileFormat&) = default;
};

// The encoding of Bytes. Empty bytes are UTF-8.
// Examples: "\xC3\xA9t\xC3\xA9" -> Utf8; "\xFF\xFEH\0" -> Utf16LittleEndian;
// "\xE9t\xE9" (not UTF-8) -> Windows1252.
[[nodiscard]] TextEncoding GuessTextEncoding(std::string_view Bytes);

// The text of Bytes in UTF-16, decoded as GuessTextEncoding says, without
// the byte order mark, every line end a '\n'. After a UTF-8 mark, a byte
// that starts no well-formed sequence becomes U+FFFD, as does a last odd byte
// of UTF-16; lone surrogates in UTF-16 stay as they are. Format, where
// given, receives how the file holds its text.
// Example: "a\r\nb\rc" -> u"a\nb\nc", its line end CrLf.
[[nodiscard]] std::u16string DecodeTextFile(std::string_view Bytes,
                                            TextFileFormat* Format = nullptr);

// Text, whose line breaks are '\n', as a file's bytes in Format: its mark,
// its encoding, every '\n' as its line end (its run's, else lineEnd, else
// LF). In
// Windows-1252 a character the code page lacks becomes '?' (a surrogate pair
// one '?'); lone surrogates go into UTF-16 as they are, into UTF-8 as U+FFFD.
// A text decoded from a file and encoded in the format found gives the
// file's bytes again where it decoded without a U+FFFD of its own making
// (TextFileDecoder::malformed()) and had no more than
// LineEndJoin::kLargestRuns runs of line ends.
// Example: u"a\nb" in Windows-1252 with CrLf -> "a\r\nb".
[[nodiscard]] std::string EncodeTextFile(std::u16string_view Text, const TextFileFormat& Format);

// A byte that is no text in the encoding it is read in, which decoding made
// U+FFFD: after a UTF-8 mark, a byte that starts no well-formed sequence; in
// UTF-16, a last odd byte.
struct MalformedByte {
  uint64_t offset = 0;  // from the start of the bytes, the mark included
  uint8_t value = 0;
  uint64_t unit = 0;  // the U+FFFD's place in the decoded units
};

// What is wrong with bytes in Encoding whose first malformed byte is First,
// for a message after "... is ".
// Examples: "not valid UTF-8 after its byte order mark: the byte 0xFF at
// offset 5 begins no character"; "not valid UTF-16: it ends in the middle of
// a character (an odd byte at offset 11)".
[[nodiscard]] std::string DescribeMalformedText(TextEncoding Encoding, const MalformedByte& First);

// EncodeTextFile() of a text given a run at a time: the mark before the
// first run only, and the line ends on through Format's from run to run. A
// run is UTF-16 units or, for a text whose characters are all Latin-1,
// bytes, one a character; the runs of one text may be of both kinds. A
// surrogate pair that two runs split is two lone surrogates.
class TextFileEncoder {
 public:
  explicit TextFileEncoder(TextFileFormat Format) : format_(std::move(Format)) {}
  // The most bytes encode() writes of a run of Units units or bytes, the
  // mark included: what Out must have room for.
  [[nodiscard]] static constexpr size_t largestBytes(size_t Units) { return 4 * Units + 16; }
  // The bytes of Text, the next run of the text.
  [[nodiscard]] std::string encode(std::u16string_view Text);
  // Writes the bytes of Text, the next run of the text, at Out, which has
  // room for largestBytes(Text.size()); how many it wrote.
  size_t encode(std::u16string_view Text, char* Out);
  // Writes the bytes of Latin1, the next run of the text as Latin-1 bytes
  // (each byte the character of that code), at Out, which has room for
  // largestBytes(Latin1.size()); how many it wrote.
  size_t encodeLatin1(std::string_view Latin1, char* Out);

 private:
  // The line end of the next line break.
  LineEnd nextLineEnd();
  // Writes the mark where it is due, and returns the end of it.
  char* start(char* Out);
  // Writes the next line break in the format at Out; returns the end.
  char* lineBreak(char* Out);
  // Writes Units as UTF-16 at Out a line at a time: Line(Units, Count, Out)
  // writes the units between line breaks and returns the end, lineBreak()
  // each break. Returns the end.
  template <typename Unit, typename WriteLine>
  char* utf16Lines(std::basic_string_view<Unit> Units, char* Out, WriteLine&& Line);

  TextFileFormat format_;
  bool started_ = false;
  size_t run_ = 0;      // in format_.lineEnds
  uint64_t inRun_ = 0;  // line ends of run_ written
};

// GuessTextEncoding() of bytes given a chunk at a time, in constant memory.
class TextEncodingGuess {
 public:
  void feed(std::string_view Bytes);
  // The encoding of all the bytes fed so far.
  [[nodiscard]] TextEncoding result() const;
  // The encoding of the bytes fed so far should the next ones finish the
  // sequence that their end cuts: what result() becomes at the end unless
  // the bytes still to come say otherwise. Once the first three bytes were
  // fed it changes at most once, from UTF-8 to Windows-1252.
  [[nodiscard]] TextEncoding likely() const;

 private:
  std::string start_;    // the first bytes, as many as the longest mark
  std::string pending_;  // an unfinished UTF-8 sequence at the end
  bool utf8_ = true;
};

// DecodeTextFile() of bytes given a chunk at a time, in the encoding the
// whole file has, without the byte order mark; line ends stay as they are.
// A sequence that a chunk's end cuts waits for the next chunk.
class TextFileDecoder {
 public:
  explicit TextFileDecoder(TextEncoding Encoding) : encoding_(Encoding) {}
  // Appends the text of Bytes to Out.
  void decode(std::string_view Bytes, std::u16string& Out);
  // Where Bytes are all ASCII, in UTF-8 or Windows-1252, and nothing waits
  // (the mark included), takes them as decode() would without writing their
  // units, which are their bytes: whether it did. A reader of ASCII clouds
  // needs no units.
  [[nodiscard]] bool takeAscii(std::string_view Bytes);
  // Where Bytes come after nothing that waits, hold the mark if they are the
  // first (at least three bytes then), are UTF-8 or Windows-1252 and decode
  // to Latin-1 characters alone, decodes them as decode() would, appending
  // each character as its one byte to Latin1, and returns true; else returns
  // false, Latin1 and the decoder left as they were. A sequence that the
  // end of Bytes cuts waits for the next bytes, as in decode(). A reader of
  // a text held as Latin-1 bytes needs no units.
  [[nodiscard]] bool decodeLatin1(std::string_view Bytes, std::string& Latin1);
  // The end: what waits becomes U+FFFD.
  void finish(std::u16string& Out);
  // Whether the bytes began with the byte order mark (known once the first
  // three bytes, or all, were given).
  [[nodiscard]] bool hadMark() const { return mark_; }
  // How many bytes so far were malformed, each made U+FFFD; the first of
  // them, where there was one.
  [[nodiscard]] uint64_t malformed() const { return malformed_; }
  [[nodiscard]] const std::optional<MalformedByte>& firstMalformed() const {
    return firstMalformed_;
  }

 private:
  // Decodes Bytes, keeping an unfinished sequence at the end unless AtEnd.
  void convert(std::string_view Bytes, bool AtEnd, std::u16string& Out);

  // Counts the malformed byte at At of the bytes convert() was given, made
  // U+FFFD at Unit of Out.
  void malformedAt(size_t At, uint8_t Value, size_t Unit);

  TextEncoding encoding_;
  std::string pending_;
  bool started_ = false;  // the mark was looked for
  bool mark_ = false;
  uint64_t offset_ = 0;  // of the first byte convert() is given
  uint64_t units_ = 0;   // written before what convert() writes
  size_t outFrom_ = 0;   // where convert() began writing in its Out
  uint64_t malformed_ = 0;
  std::optional<MalformedByte> firstMalformed_;
};

// Turns CR LF and a lone CR into LF in text given a chunk at a time, as
// DecodeTextFile() does for a whole file: a CR at the end of one chunk and
// an LF at the start of the next are one line end. It keeps which line end
// each was, in runs.
// Example: u"a\r" then u"\nb\rc" give u"a\n" and u"b\nc".
class LineEndJoin {
 public:
  // The most runs kept: line ends that change kind more often than that (a
  // hostile file) are not kept one by one.
  static constexpr size_t kLargestRuns = size_t{1} << 20;

  // Joins the line ends of Chunk in place.
  void join(std::u16string& Chunk);
  // The same of Chunk[From, end), Latin-1 bytes, one a character.
  void join(std::string& Chunk, size_t From = 0);
  // The first line end seen so far, where there was one.
  [[nodiscard]] std::optional<LineEnd> first() const;
  // Every line end seen so far, in runs, where they were not all alike and
  // no more than kLargestRuns runs; else nothing.
  [[nodiscard]] std::vector<LineEndRun> runs() const;
  // How many line ends TextFileFormat{..., first(), runs()} would write
  // otherwise than they were: those not of the first kind, once there were
  // too many runs to keep.
  [[nodiscard]] uint64_t unkept() const;

 private:
  void add(LineEnd Kind);
  template <typename Text>
  void joinFrom(Text& Chunk, size_t From);

  std::vector<LineEndRun> runs_;
  bool tooMany_ = false;
  std::array<uint64_t, 3> counts_{};  // of each kind
  bool afterCr_ = false;              // the last unit given was a CR
};

}  // namespace voskelin
