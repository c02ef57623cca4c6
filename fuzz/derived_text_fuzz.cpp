// SPDX-License-Identifier: MIT
// Any bytes, played as operations on a text store made from a source and on
// the same text held whole: edits of the text, changes of the source (which
// the text follows until its first edit), reads, searches and hand-outs.
// After every operation both hold the same text, and every text handed out
// still reads what it read when it was handed out.
#include <QString>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "fuzz_check.h"
#include "string_source.h"
#include "text_store.h"

namespace {

using voskelin::memo::ChangedText;
using voskelin::memo::TextStore;
using voskelin::testing::StringSource;

// Reads the fuzzer's bytes in order; zeros once they run out.
class Bytes {
 public:
  Bytes(const uint8_t* Data, size_t Size) : data_(Data), size_(Size) {}
  [[nodiscard]] bool done() const { return at_ >= size_; }
  uint8_t next() { return at_ < size_ ? data_[at_++] : 0; }
  // A number below Limit (which is above 0), from two bytes.
  size_t below(size_t Limit) { return ((size_t{next()} << 8) | next()) % Limit; }
  // A short run of characters: digits, spaces, line breaks and letters,
  // now and then one beyond Latin-1.
  QString text() {
    static const char16_t kAlphabet[] = {u'0', u'1', u' ', u'\n', u'a', u'\u00e9', u'\u20ac'};
    QString made;
    for (size_t n = next() % 9; n > 0; --n) made += QChar(kAlphabet[next() % std::size(kAlphabet)]);
    return made;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  Bytes bytes(Data, Size);
  auto source = std::make_shared<StringSource>("1001000 1101001\n");
  TextStore store;
  store.assignSource(source);
  QString expected = QString::fromLatin1(source->text());
  std::vector<std::pair<ChangedText, QString>> handedOut;
  for (int step = 0; step < 200 && !bytes.done(); ++step) {
    const auto size = static_cast<size_t>(expected.size());
    switch (bytes.next() % 6) {
      case 0: {  // the user's edit
        const size_t from = bytes.below(size + 1);
        const size_t count = bytes.below(size - from + 1) % 12;
        const QString with = bytes.text();
        store.replace(static_cast<qsizetype>(from), static_cast<qsizetype>(count), with);
        expected.replace(static_cast<qsizetype>(from), static_cast<qsizetype>(count), with);
        break;
      }
      case 1: {  // the source changes; the text follows while it is the source
        const size_t sourceSize = source->text().size();
        const size_t from = bytes.below(sourceSize + 1);
        const size_t count = bytes.below(sourceSize - from + 1) % 12;
        const std::string with = bytes.text().toLatin1().toStdString();
        const bool follows = store.isSource();
        source->replace(static_cast<qsizetype>(from), static_cast<qsizetype>(count), with);
        if (follows) {
          store.sourceChanged(static_cast<qsizetype>(from), static_cast<qsizetype>(count),
                              static_cast<qsizetype>(with.size()));
          expected = QString::fromLatin1(source->text());
        }
        break;
      }
      case 2: {  // a read of a range
        const size_t from = bytes.below(size + 1);
        const size_t count = bytes.below(size - from + 1);
        FUZZ_CHECK(store.mid(static_cast<qsizetype>(from), static_cast<qsizetype>(count)) ==
                   expected.mid(static_cast<qsizetype>(from), static_cast<qsizetype>(count)));
        break;
      }
      case 3: {  // a search either way
        const QChar character = bytes.next() % 2 ? QLatin1Char(' ') : QLatin1Char('\n');
        const auto from = static_cast<qsizetype>(bytes.below(size + 1));
        FUZZ_CHECK(store.indexOf(character, from) == expected.indexOf(character, from));
        if (from < static_cast<qsizetype>(size)) {
          FUZZ_CHECK(store.lastIndexOf(character, from) == expected.lastIndexOf(character, from));
        }
        break;
      }
      case 4: {  // handed out whole (to undo, or to another thread), then made again
        ChangedText taken = bytes.next() % 2 ? store.take() : store.frozen();
        handedOut.emplace_back(std::move(taken), expected);
        if (store.isEmpty() && !expected.isEmpty()) {  // taken: the source again
          store.assignSource(source);
          expected = QString::fromLatin1(source->text());
        }
        break;
      }
      default: {  // the text as a change carries it
        FUZZ_CHECK(store.whole().toString() == expected);
        break;
      }
    }
    FUZZ_CHECK(store.size() == expected.size());
    FUZZ_CHECK(store == expected);
    for (const auto& [text, asItWas] : handedOut) FUZZ_CHECK(text.toString() == asItWas);
  }
  return 0;
}
