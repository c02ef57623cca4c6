// SPDX-License-Identifier: MIT
#include "live_cloud.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

#include "ansi_codepage.h"
#include "conversion_engine.h"

namespace voskelin {

namespace {

bool isHighSurrogate(char16_t Unit) {
  return Unit >= 0xD800 && Unit <= 0xDBFF;
}
bool isLowSurrogate(char16_t Unit) {
  return Unit >= 0xDC00 && Unit <= 0xDFFF;
}

// The ANSI byte of every UTF-16 unit standing alone.
const std::array<uint8_t, 0x10000>& bytesOfUnits() {
  static const auto table = [] {
    std::array<uint8_t, 0x10000> bytes{};
    for (size_t unit = 0; unit < bytes.size(); ++unit) {
      const auto alone = static_cast<char16_t>(unit);
      char byte = 0;
      Utf16ToAnsi(std::u16string_view(&alone, 1), &byte);
      bytes[unit] = static_cast<uint8_t>(byte);
    }
    return bytes;
  }();
  return table;
}

// The word of every byte, as the whole conversion writes it: its base-2
// digits, none for 0.
const std::array<std::string, 256>& wordsOfBytes() {
  static const auto table = [] {
    std::array<std::string, 256> words;
    ConversionEngine engine;
    for (int byte = 0; byte < 256; ++byte) words[byte] = engine.IntToBinary(byte);
    return words;
  }();
  return table;
}

// Whether Unit, after Before, has a word: a line break has none, nor has the
// second half of a surrogate pair.
bool hasWord(char16_t Before, char16_t Unit) {
  return Unit != u'\n' && !(isLowSurrogate(Unit) && isHighSurrogate(Before));
}

struct WordCounts {
  size_t words = 0;
  size_t digits = 0;
};

WordCounts countWords(char16_t Before, std::u16string_view Units) {
  const auto& bytes = bytesOfUnits();
  WordCounts counts;
  for (const char16_t unit : Units) {
    if (hasWord(Before, unit)) {
      ++counts.words;
      counts.digits += static_cast<size_t>(std::bit_width(bytes[unit]));
    }
    Before = unit;
  }
  return counts;
}

}  // namespace

LiveCloud::Counts LiveCloud::count(std::u16string_view Text, size_t From, size_t To) {
  const WordCounts counts = countWords(From > 0 ? Text[From - 1] : 0, Text.substr(From, To - From));
  return {To - From, counts.words, counts.digits};
}

void LiveCloud::wordBytes(char16_t Before, std::u16string_view Units, std::string& Bytes) {
  const auto& bytes = bytesOfUnits();
  for (const char16_t unit : Units) {
    if (hasWord(Before, unit)) Bytes += static_cast<char>(bytes[unit]);
    Before = unit;
  }
}

void LiveCloud::rebuild(std::u16string_view Text, size_t From, size_t To, size_t At) {
  const size_t pieces = (To - From + kBlock - 1) / kBlock;
  std::vector<Counts> made;
  made.reserve(pieces);
  for (size_t i = 0; i < pieces; ++i) {
    // Near-equal pieces, so that no block is left tiny.
    const size_t start = From + (To - From) * i / pieces;
    const size_t end = From + (To - From) * (i + 1) / pieces;
    made.push_back(count(Text, start, end));
  }
  blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(At), made.begin(), made.end());
}

void LiveCloud::reset(std::u16string_view Text) {
  blocks_.clear();
  rebuild(Text, 0, Text.size(), 0);
  units_ = Text.size();
  words_ = 0;
  digits_ = 0;
  for (const Counts& block : blocks_) {
    words_ += block.words;
    digits_ += block.digits;
  }
}

LiveCloud::Edit LiveCloud::update(std::u16string_view Text, size_t Position,
                                  std::u16string_view Removed, size_t Inserted) {
  // The unit after the change keeps its word, unless it is the second half
  // of a surrogate pair that the change made or broke: then it counts as
  // removed and inserted again.
  const size_t after = Position + Inserted;
  const size_t follows = after < Text.size() && isLowSurrogate(Text[after]) ? 1 : 0;
  const char16_t before = Position > 0 ? Text[Position - 1] : 0;

  WordCounts gone = countWords(before, Removed);
  if (follows) {
    const WordCounts tail =
        countWords(Removed.empty() ? before : Removed.back(), Text.substr(after, 1));
    gone.words += tail.words;
    gone.digits += tail.digits;
  }
  std::string bytes;
  wordBytes(before, Text.substr(Position, Inserted + follows), bytes);

  // The block that holds Position, and the words and digits before it.
  size_t b = 0;
  size_t blockStart = 0;
  size_t wordsBefore = 0;
  size_t digitsBefore = 0;
  while (b + 1 < blocks_.size() && blockStart + blocks_[b].units <= Position) {
    blockStart += blocks_[b].units;
    wordsBefore += blocks_[b].words;
    digitsBefore += blocks_[b].digits;
    ++b;
  }
  if (!blocks_.empty()) {
    const Counts inBlock = count(Text, blockStart, Position);
    wordsBefore += inBlock.words;
    digitsBefore += inBlock.digits;
  }
  // The block that held the last unit the change touched, as it was.
  const size_t oldEnd = Position + Removed.size() + follows;
  size_t e = b;
  size_t oldBlockEnd = blockStart + (blocks_.empty() ? 0 : blocks_[b].units);
  while (e + 1 < blocks_.size() && oldBlockEnd < oldEnd) {
    ++e;
    oldBlockEnd += blocks_[e].units;
  }

  // The change of the cloud: words [a, a + k) give way to the new words.
  const size_t a = wordsBefore;
  const size_t k = gone.words;
  const size_t m = bytes.size();
  const size_t start = digitsBefore + a;
  const size_t cloudSize = size();
  Edit edit;
  const auto& words = wordsOfBytes();
  size_t madeDigits = 0;
  for (const char byte : bytes) madeDigits += words[static_cast<uint8_t>(byte)].size();
  std::string joined;
  // Made to measure, with room for the space an edit may add: a paste of
  // megabytes makes a cloud of tens of megabytes here.
  joined.reserve(madeDigits + m + 1);
  for (size_t i = 0; i < m; ++i) {
    if (i > 0) joined += ' ';
    joined += words[static_cast<uint8_t>(bytes[i])];
  }
  if (k > 0 && m > 0) {
    edit = {start, gone.digits + k - 1, std::move(joined)};
  } else if (m > 0) {
    if (a < words_) {
      joined += ' ';
      edit = {start, 0, std::move(joined)};
    } else if (a > 0) {
      joined.insert(joined.begin(), ' ');
      edit = {cloudSize, 0, std::move(joined)};
    } else {
      edit = {0, 0, std::move(joined)};
    }
  } else if (k > 0) {
    if (a + k < words_) {
      edit = {start, gone.digits + k, {}};
    } else if (a > 0) {
      edit = {start - 1, gone.digits + k, {}};
    } else {
      edit = {0, cloudSize, {}};
    }
  } else {
    edit = {std::min(start, cloudSize), 0, {}};  // no word changed
  }

  // The counts: the blocks from b to e are made again from the text.
  words_ = words_ - k + m;
  digits_ = digits_ - gone.digits + madeDigits;
  units_ = Text.size();
  size_t from = blockStart;
  size_t to = blocks_.empty() ? Text.size() : oldBlockEnd - Removed.size() + Inserted;
  size_t at = b;
  if (!blocks_.empty()) {
    blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(b),
                  blocks_.begin() + static_cast<std::ptrdiff_t>(e + 1));
  }
  // A span left small joins the block before it.
  if (to - from < kBlock / 2 && at > 0) {
    --at;
    from -= blocks_[at].units;
    blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(at));
  }
  rebuild(Text, from, to, at);
  return edit;
}

}  // namespace voskelin
