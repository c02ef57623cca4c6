// SPDX-License-Identifier: MIT
#include "joined_lines.h"

#include <algorithm>
#include <cstring>

namespace voskelin::memo {

namespace {

// The line breaks in [From, To).
qsizetype breaksIn(const char* From, const char* To) {
  qsizetype breaks = 0;
  while (const void* found = std::memchr(From, '\n', static_cast<size_t>(To - From))) {
    ++breaks;
    From = static_cast<const char*>(found) + 1;
  }
  return breaks;
}

// The first line break of the Count bytes at From, or nothing: a place is
// looked for no further than it is read, however long its line.
const char* lineBreakIn(const char* From, qsizetype Count) {
  return static_cast<const char*>(std::memchr(From, '\n', static_cast<size_t>(Count)));
}

}  // namespace

std::shared_ptr<const JoinedLines> JoinedLines::of(Bytes Text, const Going& Go) {
  const auto size = static_cast<qsizetype>(Text->size());
  const char* data = Text->data();
  std::vector<qsizetype> starts;
  starts.reserve(static_cast<size_t>(size / kBlock + 2));
  qsizetype joined = 0;
  for (qsizetype run = 0; run < size; run += kRun) {
    const qsizetype runEnd = std::min(size, run + kRun);
    for (qsizetype block = run; block < runEnd; block += kBlock) {
      starts.push_back(joined);
      const qsizetype end = std::min(runEnd, block + kBlock);
      joined += end - block - breaksIn(data + block, data + end);
    }
    if (!Go(run, runEnd)) return nullptr;
  }
  starts.push_back(joined);
  return std::make_shared<JoinedLines>(std::move(Text), std::move(starts), joined);
}

void JoinedLines::read(qsizetype From, qsizetype Count, char* Out) const {
  const char* data = bytes_->data();
  if (From < joined_ && Count > 0) {
    // The block the place lies in, then the bytes before it in that block.
    const auto after = std::upper_bound(starts_.begin(), starts_.end(), From);
    const auto block = static_cast<qsizetype>(after - starts_.begin()) - 1;
    const char* at = data + block * kBlock;
    for (qsizetype skip = From - starts_[static_cast<size_t>(block)]; skip > 0;) {
      const char* lineEnd = lineBreakIn(at, skip);
      if (!lineEnd) {
        at += skip;
        break;
      }
      skip -= lineEnd - at;
      at = lineEnd + 1;
    }
    // The lines from there, without their breaks.
    qsizetype left = std::min(Count, joined_ - From);
    Count -= left;
    while (left > 0) {
      while (*at == '\n') ++at;
      const char* lineEnd = lineBreakIn(at, left);
      const qsizetype line = lineEnd ? lineEnd - at : left;
      std::memcpy(Out, at, static_cast<size_t>(line));
      Out += line;
      at += line;
      left -= line;
    }
  }
  if (Count > 0) *Out = '\n';
}

}  // namespace voskelin::memo
