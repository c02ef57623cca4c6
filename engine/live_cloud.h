// SPDX-License-Identifier: MIT
// The binary cloud of a memo's text, kept up to date edit by edit.
//
// Every character of the text has its run of words in the cloud, one word a
// byte in the cloud's form (cloud_form.h): in Windows-1252 one word (a
// surrogate pair is one character, '?'), in UTF-8 one to four; line breaks
// have none. So an edit of the text replaces a run of words in the cloud, and
// finding where that run starts needs only how many words, and how many
// digits, the text before the edit holds. Those counts are kept per block of
// about kBlock characters, so an edit costs a scan of the blocks' counts and
// of one or two blocks, plus the words it makes, whatever the text's size.
//
// The text itself stays with its owner (the memo); each call is handed the
// text as it is now, and reads only the runs it needs. The cloud is the same as the whole
// conversion's (cloudOfText() in the form; in the first form, ConversionEngine::TextToCloud of
// the text's lines). Example: reset(u"Hi") (cloud
// "1001000 1101001"), then the text becomes u"Hoi": update(u"Hoi", 1, u"", 1) gives {8, 0, "1101111
// "}.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cloud_form.h"
#include "text_units.h"

namespace voskelin {

class LiveCloud {
 public:
  // A change of the cloud: at position, removed characters (removedText)
  // gave way to inserted.
  struct Edit {
    size_t position = 0;
    size_t removed = 0;
    std::string inserted;
    std::string removedText;
  };

  static constexpr size_t kBlock = 4096;
  // How many units a long read (a paste, a whole comparison) takes at a time.
  static constexpr size_t kRun = size_t{1} << 16;

  // Takes Text whole; the cloud is then Text's, in Form (or the form it had).
  void reset(const TextUnits& Text, CloudForm Form);
  void reset(const TextUnits& Text) { reset(Text, form_); }
  [[nodiscard]] CloudForm form() const { return form_; }

  // Text is the text after a change: at Position, Removed gave way to the
  // Inserted units now at [Position, Position + Inserted). Returns the
  // change of the cloud (in UTF-8 it may take in the words of a high
  // surrogate just before Position, whose bytes the unit after it makes).
  Edit update(const TextUnits& Text, size_t Position, std::u16string_view Removed, size_t Inserted);

  // The cloud's length in characters, its words and their digits.
  [[nodiscard]] size_t size() const {
    return total_.words == 0 ? 0 : total_.digits + total_.words - 1;
  }
  [[nodiscard]] size_t words() const { return total_.words; }
  [[nodiscard]] size_t digits() const { return total_.digits; }
  // The characters the code page lacks, each of which becomes '?' (a
  // surrogate pair counts once; in UTF-8, only a half of a pair alone).
  [[nodiscard]] size_t lost() const { return total_.lost; }
  // The characters Windows-1252 lacks, in any form: what saving the text in
  // Windows-1252 would turn into '?'.
  [[nodiscard]] size_t outsideWindows1252() const { return total_.outside1252; }
  // The text's characters, line breaks among them; a surrogate pair is one.
  [[nodiscard]] size_t characters() const { return total_.characters; }

  // Between the text and its cloud. Text is the text the counts were made
  // of; each call costs a walk over the blocks' counts and one block.
  //
  // A span of the cloud: [from, to) covers the digits of words, not the
  // spaces around them; from == to where no word is in it.
  struct CloudSpan {
    size_t from = 0;
    size_t to = 0;
  };
  // The span of the words of the text's units [From, To). Example: in "Hi",
  // cloudOf(u"Hi", 1, 2) is {8, 15}, the word 1101001.
  [[nodiscard]] CloudSpan cloudOf(const TextUnits& Text, size_t From, size_t To) const;

  // One word of the cloud: its number (from 0), where its digits are, and
  // the unit(s) of the text whose character makes it, with its byte, which
  // of the character's bytes it is (from 0) and how many it has.
  struct Word {
    size_t index = 0;
    size_t start = 0;
    size_t length = 0;  // 0 for the empty word of a NUL in the shortest digits
    size_t unit = 0;
    size_t units = 1;  // 2 for a surrogate pair
    uint8_t byte = 0;
    uint8_t ofCharacter = 0;
    uint8_t characterBytes = 1;
  };
  // The first word that ends at or after CloudOffset (the word a caret
  // there touches, the last word at the end); nothing without words.
  [[nodiscard]] std::optional<Word> wordAt(const TextUnits& Text, size_t CloudOffset) const;

  // Writes the cloud's characters [CloudFrom, CloudFrom + Count), which lie
  // in it, at Out, made from Text, the text the counts were made of. Reading
  // on from where the last read ended costs what it reads.
  // Example: for u"Hi", read(Text, 4, 6, Out) writes "000 11".
  void read(const TextUnits& Text, size_t CloudFrom, size_t Count, char* Out) const;

  // Appends the byte of each of Text's words to Out: the bytes its cloud
  // stands for, each character through CodePage, line breaks left out.
  // Before is the unit before Text, where it goes on from other text, or 0;
  // a high surrogate at Text's end stands alone.
  // Example: u"H\ni" gives "Hi".
  static void bytesOf(const TextUnits& Text, char16_t Before, std::string& Out,
                      CloudCodePage CodePage = CloudCodePage::Windows1252);

  // Whether Cloud (as a memo holds it, without its final line break) is
  // the cloud of Text, the text the counts were made of: word by word,
  // without making the cloud. Example: u"1001000 1101001" is u"Hi"'s.
  [[nodiscard]] bool isCloudOf(const TextUnits& Text, const TextUnits& Cloud) const;

  struct TextSpan {
    size_t from = 0;
    size_t to = 0;
  };
  // The units of the words that the cloud's [CloudFrom, CloudTo) touches;
  // with CloudFrom == CloudTo, those of wordAt(CloudFrom).
  [[nodiscard]] TextSpan textOf(const TextUnits& Text, size_t CloudFrom, size_t CloudTo) const;
  // The text's length in UTF-16 units.
  [[nodiscard]] size_t units() const { return total_.units; }

 private:
  // What a run of the text holds: its UTF-16 units, its characters (a pair
  // is one), their words and the words' digits, and the characters outside
  // the code page.
  struct Counts {
    size_t units = 0;
    size_t words = 0;
    size_t digits = 0;
    size_t lost = 0;
    size_t outside1252 = 0;
    size_t characters = 0;

    Counts& operator+=(const Counts& More);
    Counts& operator-=(const Counts& Less);
  };

  // What a change of the text does to the words: what it took away and what
  // it put in (with the second half of a pair after it, whose word it
  // changes), and the bytes of the words it made.
  struct TextChange {
    size_t position = 0;
    Counts gone;
    Counts made;
    std::string goneBytes;
    std::string madeBytes;
  };
  // Where a change starts among the blocks: the block that holds it, where
  // that block starts, and the words and digits of the text before it.
  struct Place {
    size_t block = 0;
    size_t blockStart = 0;
    size_t wordsBefore = 0;
    size_t digitsBefore = 0;
  };
  // A block and the counts before it: the block that holds Position (the
  // last block, past the end), and the one whose last word ends at
  // CloudOffset or after; each found from the last one found.
  [[nodiscard]] Place blockOf(size_t Position) const;
  [[nodiscard]] Place blockOfCloud(size_t CloudOffset) const;
  // At, moved to the block before it, or to the one after.
  void stepBack(Place& At) const;
  void stepOn(Place& At) const;
  // The words of Bytes, joined by spaces, in a string with Room reserved.
  [[nodiscard]] std::string wordsOf(const std::string& Bytes, size_t Room) const;

  // The steps of update(): what changed, where, the cloud's edit, and the
  // counts made again for the blocks the change touched.
  [[nodiscard]] TextChange describe(const TextUnits& Text, size_t Position,
                                    std::u16string_view Removed, size_t Inserted) const;
  [[nodiscard]] Place locate(const TextUnits& Text, size_t Position) const;
  [[nodiscard]] Edit cloudEdit(const Place& At, const TextChange& Change) const;
  // Block: At's block, and the counts before it.
  void recount(const TextUnits& Text, const Place& At, const Place& Block,
               const TextChange& Change);

  // The counts of Units, the first of which comes after Before and the last
  // before After (0 for none): each unit's from unitCounts(), half of a
  // surrogate pair by countSlowly().
  [[nodiscard]] Counts countWords(char16_t Before, std::u16string_view Units, char16_t After) const;
  // The same in Form, unit by unit.
  [[nodiscard]] static Counts countSlowly(CloudForm Form, char16_t Before,
                                          std::u16string_view Units, char16_t After);
  // What each UTF-16 unit that is no half of a pair adds in a form: its
  // words, digits, loss and whether Windows-1252 lacks it, 16 bits each from
  // the lowest.
  using UnitCounts = std::array<uint64_t, 0x10000>;
  [[nodiscard]] static const UnitCounts& unitCounts(CloudForm Form);
  // The counts of Text's units [From, To).
  [[nodiscard]] Counts count(const TextUnits& Text, size_t From, size_t To) const;
  // The counts of a run of Latin-1 units read as their bytes.
  [[nodiscard]] Counts countLatin1(std::string_view Bytes) const;
  // Appends the bytes of the words of Units to Bytes; Before and After are
  // the units around them, or 0.
  static void wordBytes(char16_t Before, std::u16string_view Units, char16_t After,
                        CloudCodePage CodePage, std::string& Bytes);
  // Splits Text's units [From, To) into blocks put at index At.
  void rebuild(const TextUnits& Text, size_t From, size_t To, size_t At);

  CloudForm form_;
  std::vector<Counts> blocks_;
  Counts total_;
  // A block and the counts before it, found last: where the next search
  // starts. The counts of the blocks before it never change without it.
  mutable std::optional<Place> hint_;
};

}  // namespace voskelin
