// SPDX-License-Identifier: MIT
#include "text_file.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <utility>

#include "ansi_codepage.h"
#include "utf8_lead.h"

namespace voskelin {

namespace {

// Turns a file's bytes into UTF-16 text and back, guessing the encoding on the way in. The guess
// and the decoder both take chunks through afterPending(), which puts the bytes left in pending_
// before the new ones, and each stores its own unfinished tail there again. DecodeTextFile() runs
// these same classes over the whole file in order: guess, decode, finish, then join the line ends,
// which the decoder leaves alone. EncodeTextFile() goes the other way and keeps no state between
// calls.
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LittleEndianMark = "\xFF\xFE";
constexpr std::string_view kUtf16BigEndianMark = "\xFE\xFF";

// The cast matters where char is signed: 0xC3 would be negative there and compare as less than
// 0x80.
uint8_t byteAt(std::string_view Bytes, size_t At) {
  return static_cast<uint8_t>(Bytes[At]);
}

// The length of the well-formed UTF-8 sequence at At, or 0 where there is
// none.
size_t sequenceAt(std::string_view Bytes, size_t At) {
  const Utf8Lead lead = utf8Lead(byteAt(Bytes, At));
  if (lead.length <= 1) return lead.length;
  if (At + lead.length > Bytes.size()) return 0;
  if (byteAt(Bytes, At + 1) < lead.low || byteAt(Bytes, At + 1) > lead.high) return 0;
  for (size_t i = 2; i < lead.length; ++i) {
    if (byteAt(Bytes, At + i) < 0x80 || byteAt(Bytes, At + i) > 0xBF) return 0;
  }
  return lead.length;
}

// How many bytes at the end of Bytes start a UTF-8 sequence longer than
// what is there: they wait for the bytes that follow. Only the last lead byte
// can; whatever the rest turns out to be, reading it with what follows gives
// what reading the whole would.
size_t unfinishedUtf8(std::string_view Bytes) {
  // Three bytes back are enough, since a lead four back has its whole sequence. For a tail E2 82,
  // 82 is skipped, then E2 wants 3 bytes and has 2, so 2 wait; with E2 82 AC none do.
  for (size_t back = 1; back <= 3 && back <= Bytes.size(); ++back) {
    const uint8_t byte = byteAt(Bytes, Bytes.size() - back);
    if (byte >= 0x80 && byte < 0xC0) continue;  // a continuation byte
    const size_t length = byte >= 0xF0 && byte <= 0xF4   ? 4
                          : byte >= 0xE0 && byte <= 0xEF ? 3
                          : byte >= 0xC2 && byte <= 0xDF ? 2
                                                         : 1;
    return length > back ? back : 0;
  }
  return 0;
}

// How many bytes from At on are ASCII, eight at a time where they can be.
size_t asciiRun(std::string_view Bytes, size_t At) {
  size_t end = At;
  constexpr uint64_t kHighBits = 0x8080808080808080ULL;
  for (uint64_t eight = 0; end + 8 <= Bytes.size(); end += 8) {
    // Copied because the bytes may not be aligned for a 64-bit read. A block with a high bit set
    // is left to the byte loop, which finds where the run ends.
    std::memcpy(&eight, Bytes.data() + end, 8);
    if ((eight & kHighBits) != 0) break;
  }
  while (end < Bytes.size() && byteAt(Bytes, end) < 0x80) ++end;
  return end - At;
}

bool isUtf8(std::string_view Bytes) {
  for (size_t at = 0; at < Bytes.size();) {
    at += asciiRun(Bytes, at);
    // The run may reach the end, where sequenceAt() would have no lead byte to read.
    if (at == Bytes.size()) break;
    const size_t length = sequenceAt(Bytes, at);
    if (length == 0) return false;
    at += length;
  }
  return true;
}

// Appends UTF-8 as UTF-16 to Out; a byte that starts no well-formed
// sequence becomes U+FFFD, and Malformed is called with its index.
template <typename OnMalformed>
void appendUtf8(std::string_view Bytes, std::u16string& Out, OnMalformed&& Malformed) {
  for (size_t at = 0; at < Bytes.size();) {
    if (const size_t ascii = asciiRun(Bytes, at); ascii > 0) {
      const size_t from = Out.size();
      Out.resize(from + ascii);
      std::transform(Bytes.begin() + static_cast<std::ptrdiff_t>(at),
                     Bytes.begin() + static_cast<std::ptrdiff_t>(at + ascii),
                     Out.begin() + static_cast<std::ptrdiff_t>(from),
                     [](char C) { return static_cast<char16_t>(C); });
      at += ascii;
      if (at == Bytes.size()) break;
    }
    const size_t length = sequenceAt(Bytes, at);
    if (length == 0) {
      Malformed(at);
      Out.push_back(u'\uFFFD');
      ++at;
      continue;
    }
    uint32_t code = byteAt(Bytes, at) & (length == 1 ? 0x7F : 0x7F >> length);
    for (size_t i = 1; i < length; ++i) code = (code << 6) | (byteAt(Bytes, at + i) & 0x3F);
    if (code >= 0x10000) {
      code -= 0x10000;
      Out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
      Out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
    } else {
      Out.push_back(static_cast<char16_t>(code));
    }
    at += length;
  }
}

// Appends the units of Bytes, pairs of bytes, to Out.
void appendUtf16(std::string_view Bytes, bool BigEndian, std::u16string& Out) {
  const size_t from = Out.size();
  const size_t units = Bytes.size() / 2;
  Out.resize(from + units);
  char16_t* out = Out.data() + from;
  if (BigEndian == (std::endian::native == std::endian::big)) {
    std::memcpy(out, Bytes.data(), 2 * units);  // as the machine holds them
    return;
  }
  for (size_t unit = 0; unit < units; ++unit) {
    const uint8_t first = byteAt(Bytes, 2 * unit);
    const uint8_t second = byteAt(Bytes, 2 * unit + 1);
    out[unit] = static_cast<char16_t>(BigEndian ? (first << 8) | second : (second << 8) | first);
  }
}

std::string_view markOf(TextEncoding Encoding) {
  switch (Encoding) {
    case TextEncoding::Utf8:
      return kUtf8Mark;
    case TextEncoding::Utf16LittleEndian:
      return kUtf16LittleEndianMark;
    case TextEncoding::Utf16BigEndian:
      return kUtf16BigEndianMark;
    case TextEncoding::Windows1252:
      break;
  }
  return {};
}

// Calls Step with what waits in Pending and the first bytes of Bytes, a few
// at a time, until nothing waits, then with the rest of Bytes: each call
// leaves in Pending what is still unfinished at its end.
template <typename Step>
void afterPending(std::string& Pending, std::string_view Bytes, Step&& step) {
  // Only small heads are copied, and the bulk of a large chunk goes to step as it is. One round
  // may not be enough, as the head's own end can be cut again; each round takes at least one byte,
  // so the loop ends.
  while (!Pending.empty() && !Bytes.empty()) {
    const size_t taken = std::min<size_t>(Bytes.size(), 4);
    // Pending is emptied into a separate string because step assigns to Pending while it reads
    // head.
    const std::string head =
        std::exchange(Pending, std::string()) + std::string(Bytes.substr(0, taken));
    Bytes.remove_prefix(taken);
    step(std::string_view(head));
  }
  if (!Bytes.empty()) step(Bytes);
}

// The Latin-1 character of each Windows-1252 byte; 0 for a byte whose
// character lies beyond Latin-1 (the euro sign, the curly quotes...).
const std::array<uint8_t, 256>& latin1OfAnsi() {
  static const std::array<uint8_t, 256> table = [] {
    std::array<uint8_t, 256> latin1{};
    for (int byte = 1; byte < 256; ++byte) {
      const char ansi = static_cast<char>(byte);
      const char16_t unit = AnsiToUtf16(std::string_view(&ansi, 1))[0];
      latin1[static_cast<size_t>(byte)] = unit <= 0xFF ? static_cast<uint8_t>(unit) : 0;
    }
    return latin1;
  }();
  return table;
}

// Copies the ASCII bytes of Bytes from At on to Out, eight at a time, and
// returns the index of the first byte beyond ASCII (or the size). Out may be
// written up to eight bytes beyond what it copies.
size_t copyAscii(std::string_view Bytes, size_t At, char*& Out) {
  constexpr uint64_t kHighBits = 0x8080808080808080ULL;
  const size_t size = Bytes.size();
  if constexpr (std::endian::native == std::endian::little) {
    for (uint64_t eight = 0; At + 8 <= size; At += 8, Out += 8) {
      std::memcpy(&eight, Bytes.data() + At, 8);
      std::memcpy(Out, &eight, 8);
      if (const uint64_t high = eight & kHighBits; high != 0) {
        const auto ascii = static_cast<size_t>(std::countr_zero(high) / 8);
        Out += ascii;
        return At + ascii;
      }
    }
  }
  for (; At < size && byteAt(Bytes, At) < 0x80; ++At) *Out++ = Bytes[At];
  return At;
}

// Where a line end (CR or LF) is among Text[At, Size); Size where none is.
// Eight bytes, or four units, at a time.
template <typename Unit>
size_t lineEndAt(const Unit* Text, size_t At, size_t Size) {
  if constexpr (std::endian::native == std::endian::little) {
    constexpr size_t kPer = 8 / sizeof(Unit);
    constexpr uint64_t kOnes = sizeof(Unit) == 1 ? 0x0101010101010101ULL : 0x0001000100010001ULL;
    constexpr uint64_t kHigh = kOnes << (8 * sizeof(Unit) - 1);
    const auto zeroIn = [&](uint64_t Word) { return (Word - kOnes) & ~Word & kHigh; };
    for (uint64_t word = 0; At + kPer <= Size; At += kPer) {
      std::memcpy(&word, Text + At, 8);
      const uint64_t found = zeroIn(word ^ (kOnes * '\r')) | zeroIn(word ^ (kOnes * '\n'));
      if (found != 0) return At + static_cast<size_t>(std::countr_zero(found)) / (8 * sizeof(Unit));
    }
  }
  while (At < Size && Text[At] != Unit('\r') && Text[At] != Unit('\n')) ++At;
  return At;
}

}  // namespace

TextEncoding GuessTextEncoding(std::string_view Bytes) {
  TextEncodingGuess guess;
  guess.feed(Bytes);
  return guess.result();
}

void TextEncodingGuess::feed(std::string_view Bytes) {
  // Gathered before the return below, since a UTF-16 mark is itself invalid UTF-8: if FF comes
  // alone in a chunk it clears utf8_, and the FE after it must still get here.
  if (start_.size() < kUtf8Mark.size()) {
    start_.append(Bytes.substr(0, kUtf8Mark.size() - start_.size()));
  }
  if (!utf8_) return;
  afterPending(pending_, Bytes, [this](std::string_view Part) {
    // Only the part before an unfinished tail is judged; the tail waits for the next chunk.
    const size_t waiting = unfinishedUtf8(Part);
    if (!isUtf8(Part.substr(0, Part.size() - waiting))) utf8_ = false;
    pending_.assign(Part.substr(Part.size() - waiting));
  });
}

TextEncoding TextEncodingGuess::result() const {
  const std::string_view start(start_);
  if (start.starts_with(kUtf8Mark)) return TextEncoding::Utf8;
  if (start.starts_with(kUtf16LittleEndianMark)) return TextEncoding::Utf16LittleEndian;
  if (start.starts_with(kUtf16BigEndianMark)) return TextEncoding::Utf16BigEndian;
  // A sequence still waiting was cut by the end, so the bytes are not valid UTF-8: "t\xE9" leaves
  // E9 pending and counts as Windows-1252.
  return utf8_ && pending_.empty() ? TextEncoding::Utf8 : TextEncoding::Windows1252;
}

TextEncoding TextEncodingGuess::likely() const {
  const TextEncoding found = result();
  return found == TextEncoding::Windows1252 && utf8_ ? TextEncoding::Utf8 : found;
}

void TextFileDecoder::decode(std::string_view Bytes, std::u16string& Out) {
  afterPending(pending_, Bytes, [&](std::string_view Part) { convert(Part, false, Out); });
}

bool TextFileDecoder::takeAscii(std::string_view Bytes) {
  if (!started_ || !pending_.empty()) return false;
  if (encoding_ != TextEncoding::Utf8 && encoding_ != TextEncoding::Windows1252) return false;
  if (asciiRun(Bytes, 0) != Bytes.size()) return false;
  offset_ += Bytes.size();
  units_ += Bytes.size();
  return true;
}

bool TextFileDecoder::decodeLatin1(std::string_view Bytes, std::string& Latin1) {
  if (!pending_.empty()) return false;
  if (encoding_ != TextEncoding::Utf8 && encoding_ != TextEncoding::Windows1252) return false;
  bool mark = false;
  if (!started_) {
    if (Bytes.size() < kUtf8Mark.size()) return false;
    mark = encoding_ == TextEncoding::Utf8 && Bytes.starts_with(kUtf8Mark);
    if (mark) Bytes.remove_prefix(kUtf8Mark.size());
  }
  const size_t waiting = encoding_ == TextEncoding::Utf8 ? unfinishedUtf8(Bytes) : 0;
  const std::string_view whole = Bytes.substr(0, Bytes.size() - waiting);
  const size_t from = Latin1.size();
  // Room for a byte a byte: a character takes a byte at least, so what
  // copyAscii() writes beyond what it copies still lies in the room.
  Latin1.resize(from + whole.size());
  char* out = Latin1.data() + from;
  const std::array<uint8_t, 256>& ansi = latin1OfAnsi();
  size_t at = copyAscii(whole, 0, out);
  while (at < whole.size()) {
    const uint8_t lead = byteAt(whole, at);
    if (encoding_ == TextEncoding::Windows1252) {
      if (ansi[lead] == 0) break;
      *out++ = static_cast<char>(ansi[lead]);
      ++at;
    } else {
      // Latin-1 beyond ASCII is U+0080 to U+00FF: 0xC2 or 0xC3, then one byte.
      if ((lead != 0xC2 && lead != 0xC3) || at + 1 == whole.size()) break;
      const uint8_t next = byteAt(whole, at + 1);
      if (next < 0x80 || next > 0xBF) break;
      *out++ = static_cast<char>(((lead & 0x1F) << 6) | (next & 0x3F));
      at += 2;
    }
    at = copyAscii(whole, at, out);
  }
  if (at < whole.size()) {  // a character beyond Latin-1, or a malformed byte
    Latin1.resize(from);
    return false;
  }
  const auto written = static_cast<size_t>(out - (Latin1.data() + from));
  Latin1.resize(from + written);
  if (!started_) {
    started_ = true;
    mark_ = mark;
    offset_ += mark ? kUtf8Mark.size() : 0;
  }
  pending_.assign(Bytes.substr(whole.size()));
  offset_ += whole.size();
  units_ += written;
  return true;
}

void TextFileDecoder::finish(std::u16string& Out) {
  // Moved out first, as convert() overwrites pending_ while it still reads its argument.
  const std::string rest = std::exchange(pending_, std::string());
  convert(rest, true, Out);
}

void TextFileDecoder::malformedAt(size_t At, uint8_t Value, size_t Unit) {
  if (malformed_++ == 0)
    firstMalformed_ = MalformedByte{offset_ + At, Value, units_ + Unit - outFrom_};
}

void TextFileDecoder::convert(std::string_view Bytes, bool AtEnd, std::u16string& Out) {
  if (!started_) {
    const std::string_view mark = markOf(encoding_);
    if (!AtEnd && Bytes.size() < mark.size() && mark.starts_with(Bytes)) {
      pending_.assign(Bytes);  // the mark, perhaps, cut short
      return;
    }
    started_ = true;
    mark_ = !mark.empty() && Bytes.starts_with(mark);
    if (mark_) {
      Bytes.remove_prefix(mark.size());
      offset_ += mark.size();
    }
  }
  outFrom_ = Out.size();
  size_t waiting = 0;
  switch (encoding_) {
    case TextEncoding::Utf8: {
      waiting = AtEnd ? 0 : unfinishedUtf8(Bytes);
      const std::string_view whole = Bytes.substr(0, Bytes.size() - waiting);
      appendUtf8(whole, Out, [&](size_t At) { malformedAt(At, byteAt(whole, At), Out.size()); });
      break;
    }
    case TextEncoding::Utf16LittleEndian:
    case TextEncoding::Utf16BigEndian:
      appendUtf16(Bytes, encoding_ == TextEncoding::Utf16BigEndian, Out);
      if (Bytes.size() % 2 != 0) {
        if (AtEnd) {
          malformedAt(Bytes.size() - 1, byteAt(Bytes, Bytes.size() - 1), Out.size());
          Out.push_back(u'\uFFFD');
        } else {
          waiting = 1;
        }
      }
      break;
    case TextEncoding::Windows1252: {
      const size_t at = Out.size();
      Out.resize(at + Bytes.size());
      AnsiToUtf16(Bytes, Out.data() + at);
      break;
    }
  }
  pending_.assign(Bytes.substr(Bytes.size() - waiting));
  offset_ += Bytes.size() - waiting;
  units_ += Out.size() - outFrom_;
}

std::string DescribeMalformedText(TextEncoding Encoding, const MalformedByte& First) {
  char value[8];
  std::snprintf(value, sizeof value, "0x%02X", First.value);
  const std::string offset = std::to_string(First.offset);
  if (Encoding == TextEncoding::Utf16LittleEndian || Encoding == TextEncoding::Utf16BigEndian) {
    return "not valid UTF-16: it ends in the middle of a character (an odd byte at offset " +
           offset + ")";
  }
  return std::string("not valid UTF-8 after its byte order mark: the byte ") + value +
         " at offset " + offset + " begins no character";
}

void LineEndJoin::add(LineEnd Kind) {
  ++counts_[static_cast<size_t>(Kind)];
  if (tooMany_) return;
  if (!runs_.empty() && runs_.back().kind == Kind) {
    ++runs_.back().count;
  } else if (runs_.size() < kLargestRuns) {
    runs_.push_back({Kind, 1});
  } else {
    tooMany_ = true;
  }
}

template <typename Text>
void LineEndJoin::joinFrom(Text& Chunk, size_t From) {
  using Unit = typename Text::value_type;
  const size_t size = Chunk.size();
  Unit* units = Chunk.data();
  size_t kept = From;
  for (size_t at = From; at < size;) {
    if (std::exchange(afterCr_, false)) {  // the CR before: alone, or of a CR LF
      if (units[at] == Unit('\n')) {
        add(LineEnd::CrLf);
        ++at;
        continue;
      }
      add(LineEnd::Cr);
    }
    // The units up to the next line end stay as they are, moved up over the
    // LFs of CR LF before them.
    const size_t end = lineEndAt(units, at, size);
    if (kept != at) std::memmove(units + kept, units + at, (end - at) * sizeof(Unit));
    kept += end - at;
    if (end == size) break;
    if (units[end] == Unit('\r')) {
      afterCr_ = true;
    } else {
      add(LineEnd::Lf);
    }
    units[kept++] = Unit('\n');
    at = end + 1;
  }
  Chunk.resize(kept);
}

void LineEndJoin::join(std::u16string& Chunk) {
  joinFrom(Chunk, 0);
}

void LineEndJoin::join(std::string& Chunk, size_t From) {
  joinFrom(Chunk, From);
}

std::optional<LineEnd> LineEndJoin::first() const {
  if (!runs_.empty()) return runs_.front().kind;
  // A CR that ends the text so far: what follows says what it is, or none.
  if (afterCr_) return LineEnd::Cr;
  return std::nullopt;
}

std::vector<LineEndRun> LineEndJoin::runs() const {
  if (tooMany_) return {};
  std::vector<LineEndRun> runs = runs_;
  if (afterCr_) {
    if (!runs.empty() && runs.back().kind == LineEnd::Cr) {
      ++runs.back().count;
    } else {
      runs.push_back({LineEnd::Cr, 1});
    }
  }
  if (runs.size() <= 1 || runs.size() > kLargestRuns) return {};
  return runs;
}

uint64_t LineEndJoin::unkept() const {
  if (!tooMany_) return 0;
  const std::optional<LineEnd> kind = first();
  const uint64_t all = counts_[0] + counts_[1] + counts_[2] + (afterCr_ ? 1 : 0);
  const uint64_t same = counts_[static_cast<size_t>(*kind)] + (afterCr_ && *kind == LineEnd::Cr);
  return all - same;
}

std::u16string DecodeTextFile(std::string_view Bytes, TextFileFormat* Format) {
  const TextEncoding encoding = GuessTextEncoding(Bytes);
  TextFileDecoder decoder(encoding);
  std::u16string text;
  text.reserve(encoding == TextEncoding::Utf16LittleEndian ||
                       encoding == TextEncoding::Utf16BigEndian
                   ? Bytes.size() / 2 + 1
                   : Bytes.size());
  decoder.decode(Bytes, text);
  decoder.finish(text);
  LineEndJoin lineEnds;
  lineEnds.join(text);
  if (Format) *Format = {encoding, decoder.hadMark(), lineEnds.first(), lineEnds.runs()};
  return text;
}

std::string EncodeTextFile(std::u16string_view Text, const TextFileFormat& Format) {
  return TextFileEncoder(Format).encode(Text);
}

namespace {

// The index of the first byte of Bytes[At, Size) that is a line feed or
// beyond ASCII (Size where none is), eight at a time; the bytes before it,
// which are their own encoding in UTF-8 and Windows-1252, are copied to Out
// on the way, and Out may be written up to eight bytes beyond them.
size_t copyPlainBytes(const char* Bytes, size_t At, size_t Size, char*& Out) {
  constexpr uint64_t kOnes = 0x0101010101010101ULL;
  constexpr uint64_t kHighBits = 0x8080808080808080ULL;
  if constexpr (std::endian::native == std::endian::little) {
    while (At + 8 <= Size) {
      uint64_t eight = 0;
      std::memcpy(&eight, Bytes + At, 8);
      std::memcpy(Out, &eight, 8);
      const uint64_t feeds = eight ^ (kOnes * '\n');
      // A byte of feeds that is 0 (a line feed) sets its high bit, as does a
      // byte beyond ASCII; the lowest set is exact.
      const uint64_t special = ((feeds - kOnes) & ~feeds & kHighBits) | (eight & kHighBits);
      if (special != 0) {
        const auto plain = static_cast<size_t>(std::countr_zero(special) / 8);
        Out += plain;
        return At + plain;
      }
      At += 8;
      Out += 8;
    }
  }
  for (; At < Size; ++At) {
    const auto byte = static_cast<uint8_t>(Bytes[At]);
    if (byte == '\n' || byte >= 0x80) break;
    *Out++ = static_cast<char>(byte);
  }
  return At;
}

// The UTF-8 of each Latin-1 character: its byte alone below 0x80, else two.
constexpr auto kUtf8OfLatin1 = [] {
  std::array<std::array<char, 2>, 256> utf8{};
  for (int byte = 0; byte < 256; ++byte) {
    utf8[byte] = byte < 0x80 ? std::array<char, 2>{static_cast<char>(byte), 0}
                             : std::array<char, 2>{static_cast<char>(0xC0 | (byte >> 6)),
                                                   static_cast<char>(0x80 | (byte & 0x3F))};
  }
  return utf8;
}();

// Writes Unit as UTF-16 at Out, in the byte order asked for.
char* putUnit(char16_t Unit, bool BigEndian, char* Out) {
  const auto high = static_cast<char>(Unit >> 8);
  const auto low = static_cast<char>(Unit & 0xFF);
  *Out++ = BigEndian ? high : low;
  *Out++ = BigEndian ? low : high;
  return Out;
}

}  // namespace

LineEnd TextFileEncoder::nextLineEnd() {
  const std::vector<LineEndRun>& runs = format_.lineEnds;
  while (run_ < runs.size() && inRun_ == runs[run_].count) {
    ++run_;
    inRun_ = 0;
  }
  if (run_ == runs.size()) return format_.lineEnd.value_or(LineEnd::Lf);
  ++inRun_;
  return runs[run_].kind;
}

char* TextFileEncoder::start(char* Out) {
  if (format_.mark && !std::exchange(started_, true)) {
    const std::string_view mark = markOf(format_.encoding);
    Out = std::copy(mark.begin(), mark.end(), Out);
  }
  return Out;
}

char* TextFileEncoder::lineBreak(char* Out) {
  const LineEnd lineEnd = nextLineEnd();
  const auto put = [&](char Unit) {
    switch (format_.encoding) {
      case TextEncoding::Utf16LittleEndian:
      case TextEncoding::Utf16BigEndian:
        Out = putUnit(static_cast<char16_t>(Unit), format_.encoding == TextEncoding::Utf16BigEndian,
                      Out);
        return;
      case TextEncoding::Utf8:
      case TextEncoding::Windows1252:
        *Out++ = Unit;
        return;
    }
  };
  if (lineEnd != LineEnd::Lf) put('\r');
  if (lineEnd != LineEnd::Cr) put('\n');
  return Out;
}

std::string TextFileEncoder::encode(std::u16string_view Text) {
  std::string bytes(largestBytes(Text.size()), '\0');
  bytes.resize(encode(Text, bytes.data()));
  return bytes;
}

template <typename Unit, typename WriteLine>
char* TextFileEncoder::utf16Lines(std::basic_string_view<Unit> Units, char* Out, WriteLine&& Line) {
  for (size_t at = 0; at < Units.size();) {
    const size_t found = Units.find(Unit('\n'), at);
    const size_t end = found == std::basic_string_view<Unit>::npos ? Units.size() : found;
    Out = Line(Units.data() + at, end - at, Out);
    if (end == Units.size()) break;
    Out = lineBreak(Out);
    at = end + 1;
  }
  return Out;
}

size_t TextFileEncoder::encode(std::u16string_view Text, char* Out) {
  char* const from = Out;
  Out = start(Out);
  const size_t size = Text.size();
  const char16_t* units = Text.data();
  switch (format_.encoding) {
    case TextEncoding::Utf16LittleEndian:
    case TextEncoding::Utf16BigEndian: {
      // Every unit is its own two bytes, lone surrogates too; only the line
      // breaks change.
      const bool bigEndian = format_.encoding == TextEncoding::Utf16BigEndian;
      const bool asHeld = bigEndian == (std::endian::native == std::endian::big);
      Out = utf16Lines(Text, Out, [&](const char16_t* Line, size_t Count, char* To) {
        if (asHeld) {
          std::memcpy(To, Line, 2 * Count);
          return To + 2 * Count;
        }
        for (size_t i = 0; i < Count; ++i) To = putUnit(Line[i], bigEndian, To);
        return To;
      });
      break;
    }
    case TextEncoding::Utf8:
    case TextEncoding::Windows1252: {
      const bool utf8 = format_.encoding == TextEncoding::Utf8;
      const std::array<uint8_t, 0x10000>& ansi = AnsiBytesOfUnits();
      for (size_t at = 0; at < size; ++at) {
        const char16_t unit = units[at];
        if (unit == u'\n') {
          Out = lineBreak(Out);
          continue;
        }
        const bool pair = isHighSurrogate(unit) && at + 1 < size && isLowSurrogate(units[at + 1]);
        if (!utf8) {
          // A table for every unit, without a test of its range: a text of
          // characters of all kinds takes no wrong turns.
          *Out++ = static_cast<char>(pair ? '?' : ansi[unit]);  // a pair is one '?'
        } else if (unit < 0x80) {
          *Out++ = static_cast<char>(unit);
        } else if (pair) {
          Out = writeUtf8(0x10000 + ((unit - 0xD800u) << 10) + (units[at + 1] - 0xDC00u), Out);
        } else {
          Out = writeUtf8(isHighSurrogate(unit) || isLowSurrogate(unit) ? 0xFFFD : unit, Out);
        }
        at += pair ? 1 : 0;
      }
      break;
    }
  }
  return static_cast<size_t>(Out - from);
}

size_t TextFileEncoder::encodeLatin1(std::string_view Latin1, char* Out) {
  char* const from = Out;
  Out = start(Out);
  const size_t size = Latin1.size();
  const char* bytes = Latin1.data();
  switch (format_.encoding) {
    case TextEncoding::Utf16LittleEndian:
    case TextEncoding::Utf16BigEndian: {
      const bool bigEndian = format_.encoding == TextEncoding::Utf16BigEndian;
      Out = utf16Lines(Latin1, Out, [&](const char* Line, size_t Count, char* To) {
        for (size_t i = 0; i < Count; ++i) {
          To[bigEndian ? 1 : 0] = Line[i];
          To[bigEndian ? 0 : 1] = '\0';
          To += 2;
        }
        return To;
      });
      break;
    }
    case TextEncoding::Utf8:
    case TextEncoding::Windows1252: {
      const bool utf8 = format_.encoding == TextEncoding::Utf8;
      const std::array<uint8_t, 0x10000>& ansi = AnsiBytesOfUnits();
      for (size_t at = copyPlainBytes(bytes, 0, size, Out); at < size;
           at = copyPlainBytes(bytes, at, size, Out)) {
        if (bytes[at] == '\n') {
          Out = lineBreak(Out);
          ++at;
          continue;
        }
        // Beyond ASCII: the next bytes one at a time, whatever they are,
        // without a turn that depends on each (a text of all kinds of
        // characters takes no wrong turns).
        for (const size_t stretch = std::min(size, at + 16); at < stretch; ++at) {
          const auto byte = static_cast<uint8_t>(bytes[at]);
          if (byte == '\n') {
            Out = lineBreak(Out);
          } else if (utf8) {
            const auto& pair = kUtf8OfLatin1[byte];
            Out[0] = pair[0];
            Out[1] = pair[1];
            Out += 1 + (byte >> 7);
          } else {
            *Out++ = static_cast<char>(ansi[byte]);
          }
        }
      }
      break;
    }
  }
  return static_cast<size_t>(Out - from);
}

}  // namespace voskelin
