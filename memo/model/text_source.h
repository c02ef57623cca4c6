// SPDX-License-Identifier: MIT
// Text a memo shows without holding it, made on demand from something else:
// the cloud memo shows the cloud of the text memo's text this way, so a
// cloud nine times the size of its text takes no memory of its own.
// Example: a source of "1001000 1101001\n" reads 7 characters from 8 as
// "1101001".
#pragma once

#include <QChar>
#include <QtGlobal>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "latin1_units.h"

namespace voskelin::memo {

class TextSource {
 public:
  virtual ~TextSource() = default;

  // Its length in UTF-16 units: characters, all Latin-1 unless isLatin1()
  // says otherwise.
  [[nodiscard]] virtual qsizetype size() const = 0;
  // Whether read() reads it: else its units are read by readUnits() alone.
  [[nodiscard]] virtual bool isLatin1() const { return true; }
  // Counts the changes of what it reads: a reader that remembers it knows
  // whether what it read is still so.
  [[nodiscard]] virtual quint64 version() const = 0;
  // Writes the Latin-1 bytes of [From, From + Count), which lie in it, at Out.
  virtual void read(qsizetype From, qsizetype Count, char* Out) const = 0;
  // Writes the UTF-16 units of [From, From + Count) at Out: those bytes
  // widened, unless the source says it is not Latin-1.
  virtual void readUnits(qsizetype From, qsizetype Count, QChar* Out) const {
    std::string bytes(static_cast<size_t>(Count), '\0');
    read(From, Count, bytes.data());
    widenLatin1(bytes.data(), Count, Out);
  }
  // A source that reads what this one reads now, whatever changes after (the
  // text it is made from, say): where the user's edits or undo keep a part
  // of it. It shares nothing that reading changes, so another thread may
  // read it while this one is read.
  [[nodiscard]] virtual std::shared_ptr<const TextSource> frozen() const = 0;
  // Hands all its Latin-1 bytes to Take, a run at a time, in order; stops
  // where Take returns false. Whether it handed them all. A source that can
  // make its whole text faster than run by run through read() does so.
  virtual bool forEachRun(const std::function<bool(std::string_view Run)>& Take) const {
    constexpr qsizetype kRun = qsizetype{1} << 20;
    const qsizetype length = size();
    std::string run;
    for (qsizetype at = 0; at < length; at += kRun) {
      const qsizetype count = std::min(kRun, length - at);
      run.resize(static_cast<size_t>(count));
      read(at, count, run.data());
      if (!Take(run)) return false;
    }
    return true;
  }
};

}  // namespace voskelin::memo
