// SPDX-License-Identifier: MIT
#include "joined_lines.h"

#include <QStringView>
#include <algorithm>
#include <cstring>

namespace voskelin::memo {

namespace {

// The first line break of the Count units at From, or nothing: a place is
// looked for no further than it is read, however long its line.
const char* lineBreakIn(const char* From, qsizetype Count) {
  // With Count at 0 memchr finds nothing and gives null, which is how the loop in breaksIn() ends.
  return static_cast<const char*>(std::memchr(From, '\n', static_cast<size_t>(Count)));
}

const QChar* lineBreakIn(const QChar* From, qsizetype Count) {
  const qsizetype at = QStringView(From, Count).indexOf(QLatin1Char('\n'));
  return at < 0 ? nullptr : From + at;
}

// The line breaks in [From, To).
template <typename Unit>
qsizetype breaksIn(const Unit* From, const Unit* To) {
  qsizetype breaks = 0;
  // Each round goes on one past the break it found, so neighbouring breaks count singly: "a\n\nb"
  // has 2.
  while (const Unit* found = lineBreakIn(From, To - From)) {
    ++breaks;
    From = found + 1;
  }
  return breaks;
}

template <typename Unit>
Unit lineBreak() {
  if constexpr (std::is_same_v<Unit, char>) {
    return '\n';
  } else {
    return QLatin1Char('\n');
  }
}

bool isBreak(char Unit) {
  return Unit == '\n';
}

bool isBreak(QChar Unit) {
  return Unit == QLatin1Char('\n');
}

}  // namespace

template <typename Unit>
const Unit* BasicJoinedLines<Unit>::data() const {
  if constexpr (std::is_same_v<Unit, char>) {
    return text_->data();
  } else {
    return text_.constData();
  }
}

template <typename Unit>
qsizetype BasicJoinedLines<Unit>::textSize() const {
  if constexpr (std::is_same_v<Unit, char>) {
    return static_cast<qsizetype>(text_->size());
  } else {
    return text_.size();
  }
}

template <typename Unit>
auto BasicJoinedLines<Unit>::of(Held Text, const Going& Go)
    -> std::shared_ptr<const BasicJoinedLines> {
  // The object holds the text before it is indexed, so data() points into the very units that
  // copy() reads later. It is handed out as const only once the index is full.
  auto made = std::make_shared<BasicJoinedLines>(std::move(Text), std::vector<qsizetype>(), 0);
  const qsizetype size = made->textSize();
  const Unit* data = made->data();
  std::vector<qsizetype>& starts = made->starts_;
  // One entry for a last, partial block and one for the closing length: 5000 units take 5000 /
  // 4096 + 2 = 3 entries.
  starts.reserve(static_cast<size_t>(size / kBlock + 2));
  qsizetype joined = 0;
  // kRun is a whole number of blocks (256), so blocks start at multiples of kBlock across runs
  // too; copy() counts on this to get from an entry's index to its place in the text.
  for (qsizetype run = 0; run < size; run += kRun) {
    const qsizetype runEnd = std::min(size, run + kRun);
    for (qsizetype block = run; block < runEnd; block += kBlock) {
      starts.push_back(joined);
      const qsizetype end = std::min(runEnd, block + kBlock);
      joined += end - block - breaksIn(data + block, data + end);
    }
    // An empty text has no run, so Go is not asked and the index is the single entry 0.
    if (!Go(run, runEnd)) return nullptr;
  }
  starts.push_back(joined);
  made->joined_ = joined;
  return made;
}

template <typename Unit>
void BasicJoinedLines<Unit>::copy(qsizetype From, qsizetype Count, Unit* Out) const {
  if (From < joined_ && Count > 0) {
    // The block the place lies in, then the units before it in that block.
    const auto after = std::upper_bound(starts_.begin(), starts_.end(), From);
    // The first entry is 0 and the last is joined_, which is greater than From, so a block is
    // found. Where blocks of nothing but breaks share a start, upper_bound lands past them all, on
    // the last block with that start.
    const auto block = static_cast<qsizetype>(after - starts_.begin()) - 1;
    const Unit* at = data() + block * kBlock;
    // Only units that are no breaks use up skip. In "ab\ncd", From 3 takes 2 off for "ab", steps
    // over the break and goes 1 further, to "d".
    for (qsizetype skip = From - starts_[static_cast<size_t>(block)]; skip > 0;) {
      const Unit* lineEnd = lineBreakIn(at, skip);
      if (!lineEnd) {
        at += skip;
        break;
      }
      skip -= lineEnd - at;
      at = lineEnd + 1;
    }
    // The lines from there, without their breaks.
    qsizetype left = std::min(Count, joined_ - From);
    // What remains of Count is the closing line break, if the range reaches it.
    Count -= left;
    while (left > 0) {
      while (isBreak(*at)) ++at;
      const Unit* lineEnd = lineBreakIn(at, left);
      const qsizetype line = lineEnd ? lineEnd - at : left;
      std::copy_n(at, line, Out);
      Out += line;
      at += line;
      left -= line;
    }
  }
  if (Count > 0) *Out = lineBreak<Unit>();
}

template <typename Unit>
void BasicJoinedLines<Unit>::read(qsizetype From, qsizetype Count, char* Out) const {
  if constexpr (std::is_same_v<Unit, char>) {
    copy(From, Count, Out);
  } else {
    // Units are read into a buffer of their own first, then cut to their low bytes: U+0141 comes
    // out as 0x41.
    QString units(Count, Qt::Uninitialized);
    copy(From, Count, units.data());
    std::transform(units.cbegin(), units.cend(), Out,
                   [](QChar C) { return static_cast<char>(C.unicode()); });
  }
}

template <typename Unit>
void BasicJoinedLines<Unit>::readUnits(qsizetype From, qsizetype Count, QChar* Out) const {
  if constexpr (std::is_same_v<Unit, char>) {
    TextSource::readUnits(From, Count, Out);
  } else {
    copy(From, Count, Out);
  }
}

// The header declares both as extern templates, so the members defined here are built once, in
// this place.
template class BasicJoinedLines<char>;
template class BasicJoinedLines<QChar>;

}  // namespace voskelin::memo
