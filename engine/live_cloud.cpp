// SPDX-License-Identifier: MIT
#include "live_cloud.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>

#include "ansi_codepage.h"

namespace voskelin {

namespace {

bool isPairEnd(char16_t Before, char16_t Unit) {
  return isLowSurrogate(Unit) && isHighSurrogate(Before);
}

}  // namespace

LiveCloud::Counts& LiveCloud::Counts::operator+=(const Counts& More) {
  units += More.units;
  words += More.words;
  digits += More.digits;
  lost += More.lost;
  outside1252 += More.outside1252;
  characters += More.characters;
  return *this;
}

LiveCloud::Counts& LiveCloud::Counts::operator-=(const Counts& Less) {
  units -= Less.units;
  words -= Less.words;
  digits -= Less.digits;
  lost -= Less.lost;
  outside1252 -= Less.outside1252;
  characters -= Less.characters;
  return *this;
}

LiveCloud::Counts LiveCloud::countSlowly(CloudForm Form, char16_t Before, std::u16string_view Units,
                                         char16_t After) {
  const auto& lengths = byteWordLengths(Form.digits);
  Counts counts;
  counts.units = Units.size();
  const size_t size = Units.size();
  if (Form.codePage == CloudCodePage::Windows1252) {
    const auto& bytes = AnsiBytesOfUnits();
    for (const char16_t unit : Units) {
      if (!isPairEnd(Before, unit)) {
        ++counts.characters;
        if (unit != u'\n') {
          const uint8_t byte = bytes[unit];
          ++counts.words;
          counts.digits += lengths[byte];
          if (byte == '?' && unit != u'?') ++counts.lost;
        }
      }
      Before = unit;
    }
    counts.outside1252 = counts.lost;
    return counts;
  }
  const auto& ansi = AnsiBytesOfUnits();
  for (size_t at = 0; at < size; ++at) {
    const char16_t unit = Units[at];
    if (!isPairEnd(Before, unit)) {
      ++counts.characters;
      if (unit != u'\n') {
        const CharacterBytes made =
            bytesOfCharacter(unit, at + 1 < size ? Units[at + 1] : After, Form.codePage);
        counts.words += made.count;
        for (uint8_t i = 0; i < made.count; ++i) counts.digits += lengths[made.bytes[i]];
        if (made.lost) ++counts.lost;
        if (unit >= 0x80 && ansi[unit] == '?') ++counts.outside1252;
      }
    }
    Before = unit;
  }
  return counts;
}

const LiveCloud::UnitCounts& LiveCloud::unitCounts(CloudForm Form) {
  // One table a form, made the first time it is asked for.
  const auto make = [](CloudForm Of) {
    auto table = std::make_unique<UnitCounts>();
    for (size_t at = 0; at < table->size(); ++at) {
      const auto unit = static_cast<char16_t>(at);
      if (isHighSurrogate(unit) || isLowSurrogate(unit)) continue;  // counted as pairs
      const Counts one = countSlowly(Of, 0, std::u16string_view(&unit, 1), 0);
      (*table)[at] =
          one.words | one.digits << 16 | uint64_t{one.lost} << 32 | uint64_t{one.outside1252} << 48;
    }
    return table;
  };
  static const std::array<std::unique_ptr<UnitCounts>, 4> tables = {
      make({CloudDigits::Shortest, CloudCodePage::Windows1252}),
      make({CloudDigits::Eight, CloudCodePage::Windows1252}),
      make({CloudDigits::Shortest, CloudCodePage::Utf8}),
      make({CloudDigits::Eight, CloudCodePage::Utf8})};
  return *tables[(Form.digits == CloudDigits::Eight ? 1 : 0) +
                 (Form.codePage == CloudCodePage::Utf8 ? 2 : 0)];
}

namespace {

// Adds the packed counts of units (unitCounts()) into counts: 2,048 at a
// time fit each field's 16 bits, as a unit adds three words and 24 digits at
// most. flush() adds what is left.
template <typename Counts>
class PackedSum {
 public:
  explicit PackedSum(Counts& Into) : into_(Into) {}
  void add(uint64_t Packed) {
    sum_ += Packed;
    if (++added_ == 2048) flush();
  }
  void flush() {
    into_.words += sum_ & 0xFFFF;
    into_.digits += sum_ >> 16 & 0xFFFF;
    into_.lost += sum_ >> 32 & 0xFFFF;
    into_.outside1252 += sum_ >> 48;
    sum_ = 0;
    added_ = 0;
  }

 private:
  Counts& into_;
  uint64_t sum_ = 0;
  size_t added_ = 0;
};

}  // namespace

LiveCloud::Counts LiveCloud::countWords(char16_t Before, std::u16string_view Units,
                                        char16_t After) const {
  const UnitCounts& table = unitCounts(form_);
  Counts counts;
  counts.units = Units.size();
  PackedSum sum(counts);
  const size_t size = Units.size();
  for (size_t at = 0; at < size; ++at) {
    const char16_t unit = Units[at];
    if (!isHighSurrogate(unit) && !isLowSurrogate(unit)) {
      sum.add(table[unit]);
      ++counts.characters;
    } else {
      // Half of a pair: its character depends on the units around it.
      Counts one =
          countSlowly(form_, Before, Units.substr(at, 1), at + 1 < size ? Units[at + 1] : After);
      one.units = 0;
      counts += one;
    }
    Before = unit;
  }
  sum.flush();
  return counts;
}

LiveCloud::Counts LiveCloud::countLatin1(std::string_view Bytes) const {
  const UnitCounts& table = unitCounts(form_);
  Counts counts;
  counts.units = Bytes.size();
  counts.characters = Bytes.size();
  PackedSum sum(counts);
  for (const char byte : Bytes) sum.add(table[static_cast<uint8_t>(byte)]);
  sum.flush();
  return counts;
}

LiveCloud::Counts LiveCloud::count(const TextUnits& Text, size_t From, size_t To) const {
  if (Text.readsLatin1()) return countLatin1(Text.latin1Run(From, To - From));
  // The units around the run, read before the run they would move.
  const char16_t before = From > 0 ? Text[From - 1] : 0;
  const char16_t after = To < Text.size() ? Text[To] : 0;
  return countWords(before, Text.run(From, To - From), after);
}

void LiveCloud::wordBytes(char16_t Before, std::u16string_view Units, char16_t After,
                          CloudCodePage CodePage, std::string& Bytes) {
  const size_t size = Units.size();
  for (size_t at = 0; at < size; ++at) {
    const char16_t unit = Units[at];
    if (startsWords(Before, unit)) {
      const CharacterBytes made =
          bytesOfCharacter(unit, at + 1 < size ? Units[at + 1] : After, CodePage);
      Bytes.append(reinterpret_cast<const char*>(made.bytes.data()), made.count);
    }
    Before = unit;
  }
}

void LiveCloud::rebuild(const TextUnits& Text, size_t From, size_t To, size_t At) {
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

void LiveCloud::reset(const TextUnits& Text, CloudForm Form) {
  form_ = Form;
  hint_.reset();
  blocks_.clear();
  rebuild(Text, 0, Text.size(), 0);
  total_ = {};
  for (const Counts& block : blocks_) total_ += block;
}

LiveCloud::Edit LiveCloud::update(const TextUnits& Text, size_t Position,
                                  std::u16string_view Removed, size_t Inserted) {
  // In UTF-8 the bytes of a high surrogate depend on the unit after it: a
  // change right after one changes its character too, as if it went and
  // came again.
  std::u16string widened;
  if (form_.codePage == CloudCodePage::Utf8 && Position > 0 &&
      isHighSurrogate(Text[Position - 1])) {
    widened.reserve(Removed.size() + 1);
    widened.push_back(Text[Position - 1]);
    widened.append(Removed);
    Removed = widened;
    --Position;
    ++Inserted;
  }
  const TextChange change = describe(Text, Position, Removed, Inserted);
  const Place place = locate(Text, Position);
  const Place block = blockOf(Position);  // the block locate() found, at once
  Edit edit = cloudEdit(place, change);
  recount(Text, place, block, change);
  return edit;
}

LiveCloud::TextChange LiveCloud::describe(const TextUnits& Text, size_t Position,
                                          std::u16string_view Removed, size_t Inserted) const {
  TextChange change;
  change.position = Position;
  // The unit after the change keeps its word, unless it is the second half
  // of a surrogate pair that the change made or broke: then it counts as
  // removed and inserted again.
  const size_t after = Position + Inserted;
  const char16_t next = after < Text.size() ? Text[after] : 0;
  const size_t follows = isLowSurrogate(next) ? 1 : 0;
  const char16_t before = Position > 0 ? Text[Position - 1] : 0;
  change.gone = countWords(before, Removed, next);
  wordBytes(before, Removed, next, form_.codePage, change.goneBytes);
  if (follows) {
    const char16_t last = Removed.empty() ? before : Removed.back();
    const std::u16string_view low(&next, 1);
    change.gone += countWords(last, low, 0);
    wordBytes(last, low, 0, form_.codePage, change.goneBytes);
  }
  // The made units, run by run: a paste of megabytes is read in pieces.
  const size_t made = Inserted + follows;
  char16_t previous = before;
  for (size_t from = 0; from < made; from += kRun) {
    const size_t count = std::min(kRun, made - from);
    const size_t runEnd = Position + from + count;
    const char16_t afterRun = runEnd < Text.size() ? Text[runEnd] : 0;
    const std::u16string_view run = Text.run(Position + from, count);
    change.made += countWords(previous, run, afterRun);
    wordBytes(previous, run, afterRun, form_.codePage, change.madeBytes);
    previous = run.back();
  }
  return change;
}

std::string LiveCloud::wordsOf(const std::string& Bytes, size_t Room) const {
  const auto& words = byteWords(form_.digits);
  std::string joined;
  joined.reserve(Room);
  for (size_t i = 0; i < Bytes.size(); ++i) {
    if (i > 0) joined += ' ';
    joined += words[static_cast<uint8_t>(Bytes[i])];
  }
  return joined;
}

void LiveCloud::stepBack(Place& At) const {
  --At.block;
  At.blockStart -= blocks_[At.block].units;
  At.wordsBefore -= blocks_[At.block].words;
  At.digitsBefore -= blocks_[At.block].digits;
}

void LiveCloud::stepOn(Place& At) const {
  At.blockStart += blocks_[At.block].units;
  At.wordsBefore += blocks_[At.block].words;
  At.digitsBefore += blocks_[At.block].digits;
  ++At.block;
}

LiveCloud::Place LiveCloud::blockOf(size_t Position) const {
  // From the block found last: typing, the caret and the band stay near
  // one place, and walking from there costs what lies between, not what
  // lies before.
  Place place = hint_.value_or(Place{});
  while (place.block > 0 && place.blockStart > Position) stepBack(place);
  while (place.block + 1 < blocks_.size() &&
         place.blockStart + blocks_[place.block].units <= Position) {
    stepOn(place);
  }
  hint_ = place;
  return place;
}

LiveCloud::Place LiveCloud::locate(const TextUnits& Text, size_t Position) const {
  Place place = blockOf(Position);
  if (!blocks_.empty()) {
    const Counts inBlock = count(Text, place.blockStart, Position);
    place.wordsBefore += inBlock.words;
    place.digitsBefore += inBlock.digits;
  }
  return place;
}

LiveCloud::Edit LiveCloud::cloudEdit(const Place& At, const TextChange& Change) const {
  // The words [first, first + gone) give way to the made words, whose digits
  // start at start.
  const size_t first = At.wordsBefore;
  const size_t gone = Change.gone.words;
  const size_t made = Change.madeBytes.size();
  const size_t start = At.digitsBefore + first;
  const size_t cloudSize = size();
  // Made to measure, with room for the space an edit may add (a paste of
  // megabytes makes a cloud of tens of megabytes here), and a sixty-fourth
  // more: a whole cloud moves into the memo as it is, and the memo's next
  // edits find room there.
  std::string joined =
      wordsOf(Change.madeBytes, Change.made.digits + made + 1 + (Change.made.digits + made) / 64);
  std::string removed = wordsOf(Change.goneBytes, Change.gone.digits + gone + 1);
  const bool wordsAfter = first + gone < total_.words;
  if (gone > 0 && made > 0) {
    return {start, Change.gone.digits + gone - 1, std::move(joined), std::move(removed)};
  }
  if (made > 0) {
    // New words only: a space joins them to the words after, or else to the
    // words before.
    if (first < total_.words) return {start, 0, std::move(joined += ' '), {}};
    if (first > 0) return {cloudSize, 0, std::move(joined.insert(0, 1, ' ')), {}};
    return {0, 0, std::move(joined), {}};
  }
  if (gone > 0) {
    // Words gone only: with the space after them, or else the one before.
    if (wordsAfter) return {start, Change.gone.digits + gone, {}, std::move(removed += ' ')};
    if (first > 0) return {start - 1, Change.gone.digits + gone, {}, removed.insert(0, 1, ' ')};
    return {0, cloudSize, {}, std::move(removed)};
  }
  return {std::min(start, cloudSize), 0, {}, {}};  // no word changed
}

void LiveCloud::recount(const TextUnits& Text, const Place& At, const Place& Block,
                        const TextChange& Change) {
  // The last block the change touched, as it was, and where it ended.
  const size_t oldEnd = Change.position + Change.gone.units;
  size_t last = At.block;
  size_t oldLastEnd = At.blockStart + (blocks_.empty() ? 0 : blocks_[At.block].units);
  while (last + 1 < blocks_.size() && oldLastEnd < oldEnd) {
    ++last;
    oldLastEnd += blocks_[last].units;
  }
  total_ -= Change.gone;
  total_ += Change.made;
  // The blocks from the first to the last touched are made again from the text.
  size_t from = At.blockStart;
  const size_t to =
      blocks_.empty() ? Text.size() : oldLastEnd - Change.gone.units + Change.made.units;
  size_t at = At.block;
  if (!blocks_.empty()) {
    blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(At.block),
                  blocks_.begin() + static_cast<std::ptrdiff_t>(last + 1));
  }
  // The counts before the first block made again stay as they were.
  Place first = Block;
  // A span left small joins the block before it.
  if (to - from < kBlock / 2 && at > 0) {
    --at;
    from -= blocks_[at].units;
    first = {at, from, first.wordsBefore - blocks_[at].words,
             first.digitsBefore - blocks_[at].digits};
    blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(at));
  }
  rebuild(Text, from, to, at);
  hint_ = first;
}

LiveCloud::CloudSpan LiveCloud::cloudOf(const TextUnits& Text, size_t From, size_t To) const {
  const Place first = locate(Text, std::min(From, Text.size()));
  const Place end = locate(Text, std::min(To, Text.size()));
  const size_t start = std::min(first.digitsBefore + first.wordsBefore, size());
  if (end.wordsBefore <= first.wordsBefore) return {start, start};
  return {start, end.digitsBefore + end.wordsBefore - 1};
}

LiveCloud::Place LiveCloud::blockOfCloud(size_t CloudOffset) const {
  // From the block found last, as blockOf() walks: back while a word before
  // the block ends at CloudOffset or after, then on past blocks whose last
  // word ends before it.
  Place at = hint_.value_or(Place{});
  while (at.block > 0 && at.wordsBefore > 0 &&
         at.digitsBefore + at.wordsBefore - 1 >= CloudOffset) {
    stepBack(at);
  }
  while (at.block + 1 < blocks_.size()) {
    const Counts& counts = blocks_[at.block];
    const size_t lastEnd = at.digitsBefore + counts.digits + at.wordsBefore + counts.words - 1;
    if (counts.words > 0 && lastEnd >= CloudOffset) break;
    stepOn(at);
  }
  hint_ = at;
  return at;
}

std::optional<LiveCloud::Word> LiveCloud::wordAt(const TextUnits& Text, size_t CloudOffset) const {
  if (total_.words == 0) return std::nullopt;
  CloudOffset = std::min(CloudOffset, size());
  // The block that holds the first word ending at or after CloudOffset.
  const Place found = blockOfCloud(CloudOffset);
  const size_t block = found.block;
  const size_t blockStart = found.blockStart;
  size_t words = found.wordsBefore;
  size_t digits = found.digitsBefore;
  const auto& lengths = byteWordLengths(form_.digits);
  const size_t blockEnd = blockStart + blocks_[block].units;
  char16_t before = blockStart > 0 ? Text[blockStart - 1] : 0;
  // The block and the unit after it, which may finish a surrogate pair.
  const std::u16string_view run = Text.run(blockStart, blockEnd - blockStart + 1);
  for (size_t unit = blockStart; unit < blockEnd; ++unit) {
    const char16_t here = run[unit - blockStart];
    if (startsWords(before, here)) {
      const char16_t next = unit + 1 < Text.size() ? run[unit + 1 - blockStart] : 0;
      const CharacterBytes made = bytesOfCharacter(here, next, form_.codePage);
      for (uint8_t i = 0; i < made.count; ++i) {
        const uint8_t byte = made.bytes[i];
        const size_t start = digits + words;
        const size_t length = lengths[byte];
        if (start + length >= CloudOffset) {
          const size_t units = isHighSurrogate(here) && isLowSurrogate(next) ? 2 : 1;
          return Word{words, start, length, unit, units, byte, i, made.count};
        }
        ++words;
        digits += length;
      }
    }
    before = here;
  }
  return std::nullopt;  // the counts do not hold this text
}

LiveCloud::TextSpan LiveCloud::textOf(const TextUnits& Text, size_t CloudFrom,
                                      size_t CloudTo) const {
  const std::optional<Word> first = wordAt(Text, CloudFrom);
  if (!first) return {};
  if (CloudTo <= CloudFrom) return {first->unit, first->unit + first->units};
  // The last word that starts before CloudTo.
  std::optional<Word> last = wordAt(Text, CloudTo);
  if (last && last->start >= CloudTo && last->index > first->index) {
    last = wordAt(Text, CloudTo - 1);
  }
  if (!last || last->index < first->index) last = first;
  return {first->unit, last->unit + last->units};
}

void LiveCloud::read(const TextUnits& Text, size_t CloudFrom, size_t Count, char* Out) const {
  if (Count == 0 || blocks_.empty()) return;
  const Place block = blockOfCloud(CloudFrom);
  const auto& words = byteWords(form_.digits);
  const size_t end = CloudFrom + Count;
  // The next character to make: the space before the block's first word,
  // where a word comes before it.
  size_t at = block.wordsBefore == 0 ? 0 : block.digitsBefore + block.wordsBefore - 1;
  bool first = block.wordsBefore == 0;
  const auto put = [&](char Character) {
    if (at >= CloudFrom && at < end) Out[at - CloudFrom] = Character;
    ++at;
  };
  const auto putWord = [&](const std::string& Word) {
    const size_t length = Word.size() + (first ? 0 : 1);
    if (at + length <= CloudFrom) {
      at += length;  // a word wholly before what is asked is passed over at once
    } else if (at >= CloudFrom && at + length <= end) {
      char* out = Out + (at - CloudFrom);  // one wholly inside is copied at once
      if (!first) *out++ = ' ';
      std::copy(Word.begin(), Word.end(), out);
      at += length;
    } else {
      if (!first) put(' ');
      for (const char digit : Word) put(digit);
    }
    first = false;
  };
  const auto& ansi = AnsiBytesOfUnits();
  const bool windows1252 = form_.codePage == CloudCodePage::Windows1252;
  char16_t before = block.blockStart > 0 ? Text[block.blockStart - 1] : 0;
  for (size_t from = block.blockStart; at < end && from < Text.size(); from += kRun) {
    const size_t count = std::min(kRun, Text.size() - from);
    const char16_t after = from + count < Text.size() ? Text[from + count] : 0;
    const std::u16string_view run = Text.run(from, count);
    for (size_t i = 0; i < count && at < end; ++i) {
      const char16_t unit = run[i];
      if (startsWords(before, unit)) {
        if (windows1252) {
          putWord(words[ansi[unit]]);
        } else {
          const CharacterBytes made =
              bytesOfCharacter(unit, i + 1 < count ? run[i + 1] : after, form_.codePage);
          for (uint8_t b = 0; b < made.count && at < end; ++b) putWord(words[made.bytes[b]]);
        }
      }
      before = unit;
    }
  }
}

void LiveCloud::bytesOf(const TextUnits& Text, char16_t Before, std::string& Out,
                        CloudCodePage CodePage) {
  char16_t before = Before;
  for (size_t from = 0; from < Text.size(); from += kRun) {
    const size_t count = std::min(kRun, Text.size() - from);
    const char16_t after = from + count < Text.size() ? Text[from + count] : 0;
    const std::u16string_view run = Text.run(from, count);
    wordBytes(before, run, after, CodePage, Out);
    before = run.back();
  }
}

bool LiveCloud::isCloudOf(const TextUnits& Text, const TextUnits& Cloud) const {
  if (Cloud.size() != size()) return false;
  const auto& words = byteWords(form_.digits);
  // The cloud, read run by run: whether its next unit is Expected.
  size_t at = 0;
  size_t runStart = 0;
  std::u16string_view run;
  const auto nextIs = [&](char16_t Expected) {
    if (at >= Cloud.size()) return false;
    if (at - runStart >= run.size()) {
      runStart = at;
      run = Cloud.run(at, kRun);
    }
    return run[at++ - runStart] == Expected;
  };
  bool first = true;
  const auto matches = [&](const std::string& Word) {
    if (!first && !nextIs(u' ')) return false;
    first = false;
    for (const char digit : Word) {
      if (!nextIs(static_cast<char16_t>(digit))) return false;
    }
    return true;
  };
  char16_t before = 0;
  for (size_t from = 0; from < Text.size(); from += kRun) {
    const size_t count = std::min(kRun, Text.size() - from);
    const char16_t after = from + count < Text.size() ? Text[from + count] : 0;
    const std::u16string_view units = Text.run(from, count);
    for (size_t i = 0; i < count; ++i) {
      const char16_t unit = units[i];
      if (startsWords(before, unit)) {
        const CharacterBytes made =
            bytesOfCharacter(unit, i + 1 < count ? units[i + 1] : after, form_.codePage);
        for (uint8_t b = 0; b < made.count; ++b) {
          if (!matches(words[made.bytes[b]])) return false;
        }
      }
      before = unit;
    }
  }
  return at == Cloud.size();
}

}  // namespace voskelin
