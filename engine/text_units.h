// SPDX-License-Identifier: MIT
// A text handed to the live conversion, read run by run.
//
// A memo keeps its text in two pieces, with a gap where the last edit was,
// so that an edit moves no more than the edit; joining the pieces for each
// read would cost what the gap saves. The live conversion reads only runs
// near an edit (a block of a few thousand units), and asks for each one; the
// memo makes that run whole, which moves the gap by at most the run. A text
// in one piece (a string, a view) converts to TextUnits by itself. A text
// whose units are all Latin-1 may be read as its bytes too, one a unit,
// which costs no widening.
// Example: TextUnits(u"Hello").run(1, 3) is u"ell".
#pragma once

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <functional>
#include <string_view>
#include <utility>

namespace voskelin {

class TextUnits {
 public:
  // Gives the units [From, From + Count), which lie in the text, in one piece.
  using Reader = std::function<std::u16string_view(size_t From, size_t Count)>;

  // A text in one piece.
  template <typename Text>
  requires std::convertible_to<const Text&, std::u16string_view> TextUnits(
      const Text& Whole)  // NOLINT(google-explicit-constructor): any whole text will do
      : whole_(Whole), size_(whole_.size()) {}
  // Gives the bytes [From, From + Count) of a text of Latin-1 units, one a
  // unit, in one piece.
  using Latin1Reader = std::function<std::string_view(size_t From, size_t Count)>;

  // A text of Size units, read through Read, and through ReadLatin1 as
  // bytes where it is given.
  TextUnits(size_t Size, Reader Read, Latin1Reader ReadLatin1 = {})
      : size_(Size), read_(std::move(Read)), readLatin1_(std::move(ReadLatin1)) {}

  [[nodiscard]] size_t size() const { return size_; }
  // The units [From, From + Count), clamped to the text, in one piece; valid
  // until the next read.
  [[nodiscard]] std::u16string_view run(size_t From, size_t Count) const {
    From = std::min(From, size_);
    Count = std::min(Count, size_ - From);
    return read_ ? read_(From, Count) : whole_.substr(From, Count);
  }
  [[nodiscard]] char16_t operator[](size_t At) const { return run(At, 1)[0]; }

  // Whether latin1Run() reads the text: all its units are Latin-1.
  [[nodiscard]] bool readsLatin1() const { return static_cast<bool>(readLatin1_); }
  // The bytes of the units [From, From + Count), clamped to the text, in one
  // piece; only where readsLatin1(). Valid until the next read.
  [[nodiscard]] std::string_view latin1Run(size_t From, size_t Count) const {
    From = std::min(From, size_);
    Count = std::min(Count, size_ - From);
    return readLatin1_(From, Count);
  }

 private:
  std::u16string_view whole_;
  size_t size_ = 0;
  Reader read_;
  Latin1Reader readLatin1_;
};

}  // namespace voskelin
