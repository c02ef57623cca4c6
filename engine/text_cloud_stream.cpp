// SPDX-License-Identifier: MIT
#include "text_cloud_stream.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <utility>

#include "ansi_codepage.h"
#include "utf8_error.h"

namespace voskelin {

char* TextCloudEncoder::words(char* Out) {
  return form_.digits == CloudDigits::Eight ? padded_.encode(ansi_, Out)
                                            : cloud_.encode(ansi_, Out);
}

char* TextCloudEncoder::encode(std::string_view Bytes, char* Out) {
  units_.clear();
  decoder_.decode(Bytes, units_);
  toAnsi(units_, false);
  return words(Out);
}

void TextCloudEncoder::finish(std::string& Out) {
  units_.clear();
  decoder_.finish(units_);
  toAnsi(units_, true);
  std::string last((ansi_.size() + 1) * kRoomPerByte, '\0');
  last.resize(static_cast<size_t>(words(last.data()) - last.data()));
  Out += last;
  if (characters_ == 0) return;
  if (form_.digits == CloudDigits::Eight) {
    padded_.finish(Out);
  } else if (characters_ > 1 || !onlyZero_) {
    cloud_.finish(Out);
  }
}

void TextCloudEncoder::toAnsi(std::u16string_view Units, bool AtEnd) {
  std::u16string joined;
  if (highSurrogate_ != 0) {  // the first half of a pair the last chunk cut
    joined.push_back(std::exchange(highSurrogate_, char16_t{0}));
    joined.append(Units);
    Units = joined;
  }
  if (!AtEnd && !Units.empty() && isHighSurrogate(Units.back())) {
    highSurrogate_ = Units.back();
    Units.remove_suffix(1);
  }
  ansi_.resize(Units.size() * 3);
  size_t made = 0;
  for (size_t at = 0; at < Units.size(); ++at) {
    const char16_t unit = Units[at];
    if (unit == u'\n' || unit == u'\r') continue;  // a line break makes no word
    const char16_t next = at + 1 < Units.size() ? Units[at + 1] : 0;
    const CharacterBytes character = bytesOfCharacter(unit, next, form_.codePage);
    if (isHighSurrogate(unit) && isLowSurrogate(next)) ++at;  // a pair is one character
    if (character.lost) ++lost_;
    onlyZero_ = onlyZero_ && character.count == 1 && character.bytes[0] == 0;
    for (uint8_t i = 0; i < character.count; ++i) {
      ansi_[made++] = static_cast<char>(character.bytes[i]);
    }
  }
  ansi_.resize(made);
  characters_ += made;
}

namespace {

// Each byte's Windows-1252 character in UTF-8.
const std::array<std::string, 256>& utf8OfBytes() {
  static const auto table = [] {
    std::array<std::string, 256> text;
    for (int byte = 0; byte < 256; ++byte) {
      const char one = static_cast<char>(byte);
      text[byte] = EncodeTextFile(AnsiToUtf16(std::string_view(&one, 1)), {});
    }
    return text;
  }();
  return table;
}

}  // namespace

namespace {

bool isDigit(char Byte) {
  return Byte >= '0' && Byte <= '9';
}

// The last character of Units from From to To whose byte in Ansi is neither
// a digit nor a line break, a surrogate pair whole; empty where there is none.
// Units may be empty where Ansi is ASCII: its bytes are the units.
std::u16string lastBadIn(std::u16string_view Units, std::string_view Ansi, size_t From, size_t To) {
  for (size_t at = To; at > From; --at) {
    const char byte = Ansi[at - 1];
    if (isDigit(byte) || byte == '\r' || byte == '\n') continue;
    if (Units.empty()) return std::u16string(1, static_cast<char16_t>(byte));
    if (at >= 2 && isLowSurrogate(Units[at - 1]) && isHighSurrogate(Units[at - 2])) {
      return std::u16string(Units.substr(at - 2, 2));
    }
    return std::u16string(1, Units[at - 1]);
  }
  return {};
}

// Character (one, a pair whole) as the window's error names one that the
// code page lacks: itself, or its code where it shows nothing (a control, a
// format character, a lone surrogate, a private or no character).
std::u16string shownAs(std::u16string_view Character) {
  char32_t code = Character[0];
  if (Character.size() == 2) {
    code = 0x10000 + ((char32_t{Character[0]} - 0xD800) << 10) + (char32_t{Character[1]} - 0xDC00);
  }
  const bool invisible = (code >= 0x80 && code <= 0x9F) || (code >= 0xD800 && code <= 0xF8FF) ||
                         (code >= 0x200B && code <= 0x200F) || (code >= 0x202A && code <= 0x202E) ||
                         (code >= 0x2060 && code <= 0x206F) || code == 0xFEFF ||
                         (code >= 0xFFF9 && code <= 0xFFFB) || (code >= 0xFDD0 && code <= 0xFDEF) ||
                         (code & 0xFFFE) == 0xFFFE || (code >= 0xE0000 && code <= 0xE007F) ||
                         code >= 0xF0000;
  if (!invisible) return std::u16string(Character);
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(code));
  return std::u16string(text, text + std::strlen(text));
}

}  // namespace

void TextCloudDecoder::decode(std::string_view Bytes, std::string& Out) {
  units_.clear();
  if (decoder_.takeAscii(Bytes)) {
    ansi_.assign(Bytes);  // each byte its own unit and ANSI byte
  } else {
    decoder_.decode(Bytes, units_);
    toAnsi();
  }
  read(Out);
}

void TextCloudDecoder::finish(std::string& Out) {
  units_.clear();
  decoder_.finish(units_);
  toAnsi();
  read(Out);
  bytes_.clear();
  try {
    cloud_.finish(bytes_);
  } catch (ConversionError& error) {
    units_.clear();  // read: the last word is the one lastBad_ tells of
    ansi_.clear();
    explain(error, 0, 0);
    throw;
  }
  if (!any_ && bytes_.empty()) bytes_.push_back('\0');
  appendText(Out, true);
}

void TextCloudDecoder::toAnsi() {
  const std::array<uint8_t, 0x10000>& ansi = AnsiBytesOfUnits();
  ansi_.resize(units_.size());
  std::transform(units_.begin(), units_.end(), ansi_.begin(),
                 [&ansi](char16_t Unit) { return static_cast<char>(ansi[Unit]); });
}

void TextCloudDecoder::read(std::string& Out) {
  // Every space ends a word, and only a space: the words read before are the
  // spaces before.
  const uint64_t spacesBefore = cloud_.wordNumber() - 1;
  bytes_.clear();
  try {
    cloud_.decode(ansi_, bytes_);
  } catch (ConversionError& error) {
    appendText(Out);  // the words before the bad one
    // The bad word starts after the space that ends the word before it.
    uint64_t before = cloud_.wordNumber() - 1 - spacesBefore;
    size_t begin = 0;
    for (size_t at = 0; before > 0 && at < ansi_.size(); ++at) {
      if (ansi_[at] == ' ') {
        --before;
        begin = at + 1;
      }
    }
    explain(error, begin, std::min(ansi_.find(' ', begin), ansi_.size()));
    throw;
  }
  appendText(Out);
  const size_t lastSpace = ansi_.rfind(' ');
  const size_t open = lastSpace == std::string::npos ? 0 : lastSpace + 1;
  std::u16string bad = lastBadIn(units_, ansi_, open, ansi_.size());
  if (!bad.empty() || open > 0) lastBad_ = std::move(bad);
  unitsBefore_ += ansi_.size();  // a byte a unit
}

void TextCloudDecoder::explain(ConversionError& Error, size_t Begin, size_t End) {
  const std::optional<MalformedByte>& malformed = decoder_.firstMalformed();
  if (malformed && malformed->unit < unitsBefore_ + End) {
    throw MalformedCloudError(encoding_, *malformed);
  }
  if (Error.element() != "?") return;  // the byte names the character
  std::u16string bad = lastBadIn(units_, ansi_, Begin, End);
  if (bad.empty() && Begin == 0) bad = lastBad_;  // the word began before
  if (!bad.empty() && bad != u"?") Error.showAs(shownAs(bad));
}

namespace {

// The end of Bytes' last whole character: a character cut short has its lead
// byte among the last three, and needs more bytes than follow it.
size_t wholeCharactersEnd(std::string_view Bytes) {
  for (size_t back = 1; back <= 3 && back <= Bytes.size(); ++back) {
    const auto byte = static_cast<uint8_t>(Bytes[Bytes.size() - back]);
    if ((byte & 0xC0) == 0x80) continue;  // a byte after the first
    const size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
    return length > back ? Bytes.size() - back : Bytes.size();
  }
  return Bytes.size();
}

}  // namespace

void TextCloudDecoder::appendUtf8(std::string& Out, bool AtEnd) {
  std::string bytes = std::move(unfinished_);
  unfinished_.clear();
  bytes += bytes_;
  const size_t whole = AtEnd ? bytes.size() : wholeCharactersEnd(bytes);
  const std::string_view checked(bytes.data(), whole);
  if (const std::optional<size_t> at = utf8BreakOf(checked)) {
    // The characters before the one that breaks.
    Out.append(bytes.data(), wholeCharactersEnd(checked.substr(0, *at)));
    throw Utf8Error(byteWords(CloudDigits::Eight)[static_cast<uint8_t>(bytes[*at])],
                    bytesBefore_ + *at + 1);
  }
  Out.append(checked);
  bytesBefore_ += whole;
  unfinished_.assign(bytes, whole, std::string::npos);
}

void TextCloudDecoder::appendText(std::string& Out, bool AtEnd) {
  if (codePage_ == CloudCodePage::Utf8) {
    any_ = any_ || !bytes_.empty();
    appendUtf8(Out, AtEnd);
    return;
  }
  const std::array<std::string, 256>& text = utf8OfBytes();
  Out.reserve(Out.size() + bytes_.size() * 3);
  for (const char byte : bytes_) {
    if (static_cast<uint8_t>(byte) < 0x80) {
      Out.push_back(byte);
    } else {
      Out += text[static_cast<uint8_t>(byte)];
    }
  }
  any_ = any_ || !bytes_.empty();
}

}  // namespace voskelin
