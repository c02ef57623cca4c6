// SPDX-License-Identifier: MIT
#include "text_file_read.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#ifdef __linux__
#include <sys/mman.h>
#endif

#include "file_error.h"
#include "gap_buffer.h"
#include "text_file.h"

namespace voskelin::platform {

TextFileRead::TextFileRead(const QString& Path, ChunkHook AfterChunk)
    : path_(Path), afterChunk_(std::move(AfterChunk)) {
  const QFileInfo info(Path);
  if (!info.exists()) throw FileError::cannotOpen(Path, QStringLiteral("there is no such file"));
  if (info.isDir()) throw FileError::cannotOpen(Path, QStringLiteral("it is a folder"));
  // A FIFO or a device would block the reading or never end.
  if (!info.isFile()) throw FileError::cannotOpen(Path, QStringLiteral("it is not a regular file"));
  size_ = info.size();
  toRead_ = size_;
  if (size_ > kLargestTextFile) {
    throw FileError::cannotOpen(Path, QStringLiteral("it is larger than 1 GiB"));
  }
  if (!info.isReadable()) throw FileError::cannotOpen(Path, QStringLiteral("access is denied"));
  thread_ = std::thread([this] { read(); });
}

TextFileRead::~TextFileRead() {
  cancel();
  if (thread_.joinable()) thread_.join();
}

double TextFileRead::progress() const {
  const qint64 toRead = toRead_.load();
  return toRead > 0
             ? std::min(1.0, static_cast<double>(bytesRead_.load()) / static_cast<double>(toRead))
             : 1.0;
}

namespace {

// Asks the system to back the Bytes at Data, a buffer not yet written, with
// huge pages where it can (Linux's transparent huge pages): a text of a
// gigabyte then takes 512 faults of a page where it took 262,144, the
// larger part of the time its first writing took.
void adviseHugePages([[maybe_unused]] void* Data, [[maybe_unused]] size_t Bytes) {
#ifdef __linux__
  constexpr size_t kHuge = size_t{1} << 21;
  auto* begin = static_cast<char*>(Data);
  // From the first boundary of a huge page in the buffer, whole huge pages.
  const size_t skip = (kHuge - reinterpret_cast<uintptr_t>(begin) % kHuge) % kHuge;
  if (Bytes <= skip) return;
  const size_t length = (Bytes - skip) / kHuge * kHuge;
  if (length > 0) madvise(begin + skip, length, MADV_HUGEPAGE);
#endif
}

// The decoded text, one byte per character while each is Latin-1, as the
// memo holds such a text; else in UTF-16.
class DecodedText {
 public:
  // Room for Units Latin-1 characters, and for the gap the memo's first
  // edit makes: the text is not moved as it grows, nor when the user types
  // into it (a move of a gigabyte, which took seconds).
  void reserve(qint64 Units) {
    room_ = Units + memo::GapBuffer<char>::spareFor(Units);
    bytes_.reserve(static_cast<size_t>(room_));
    adviseHugePages(bytes_.data(), bytes_.capacity());
  }
  // The bytes, while the text is Latin-1 bytes; else nothing.
  [[nodiscard]] std::string* latin1() { return wide_ ? nullptr : &bytes_; }
  void append(std::u16string_view Units) {
    if (!wide_) {
      const auto beyond =
          std::find_if(Units.begin(), Units.end(), [](char16_t Unit) { return Unit > 0xFF; });
      const auto latin1 = static_cast<size_t>(beyond - Units.begin());
      const size_t from = bytes_.size();
      bytes_.resize(from + latin1);
      std::copy(Units.begin(), beyond, bytes_.begin() + static_cast<std::ptrdiff_t>(from));
      if (beyond == Units.end()) return;
      // The first character beyond: the text so far is widened, for good,
      // into room for all of it, which is not moved again as it grows.
      wide_.emplace();
      wide_->reserve(std::max(room_, static_cast<qint64>(bytes_.size() + Units.size() - latin1)));
      adviseHugePages(wide_->data(), static_cast<size_t>(wide_->capacity()) * sizeof(QChar));
      wide_->append(QLatin1StringView(bytes_.data(), static_cast<qsizetype>(bytes_.size())));
      std::string().swap(bytes_);
      Units.remove_prefix(latin1);
    }
    wide_->append(QStringView(Units.data(), static_cast<qsizetype>(Units.size())));
  }

  [[nodiscard]] memo::ChangedText take() {
    if (wide_) return std::move(*wide_);
    return memo::ChangedText::latin1(std::make_shared<const std::string>(std::move(bytes_)));
  }

 private:
  std::string bytes_;
  std::optional<QString> wide_;
  qint64 room_ = 0;  // the units reserved
};

// A file's bytes decoded in one encoding, a chunk at a time, into the text
// with its line ends joined.
class Decoding {
 public:
  Decoding(TextEncoding Encoding, qint64 Size) : encoding_(Encoding), decoder_(Encoding) {
    // A character takes a byte at least, two in UTF-16.
    const bool wide =
        Encoding == TextEncoding::Utf16LittleEndian || Encoding == TextEncoding::Utf16BigEndian;
    text_.reserve(wide ? Size / 2 : Size);
  }

  [[nodiscard]] TextEncoding encoding() const { return encoding_; }

  void decode(std::string_view Bytes) {
    // While the text is Latin-1 bytes, bytes that decode to Latin-1 go
    // straight into it.
    if (std::string* latin1 = text_.latin1()) {
      const size_t from = latin1->size();
      if (decoder_.decodeLatin1(Bytes, *latin1)) {
        lineEnds_.join(*latin1, from);
        return;
      }
    }
    decoder_.decode(Bytes, units_);
    decoded();
  }

  void finish() {
    decoder_.finish(units_);
    decoded();
  }

  [[nodiscard]] const TextFileDecoder& decoder() const { return decoder_; }
  [[nodiscard]] const LineEndJoin& lineEnds() const { return lineEnds_; }
  [[nodiscard]] memo::ChangedText take() { return text_.take(); }

 private:
  void decoded() {
    lineEnds_.join(units_);
    text_.append(units_);
    units_.clear();
  }

  TextEncoding encoding_;
  TextFileDecoder decoder_;
  LineEndJoin lineEnds_;
  DecodedText text_;
  std::u16string units_;
};

}  // namespace

void TextFileRead::read() {
  QFile file(path_);
  if (!file.open(QIODevice::ReadOnly) || file.isSequential()) {
    failed_ = true;
    done_ = true;
    return;
  }
  std::string chunk(static_cast<size_t>(kChunk), '\0');
  qint64 read = 0;
  // Reads the file from the start, a chunk at a time, into Take, until its
  // end (the size it had when it was checked, or less where it shrank) or a
  // cancel; whether it read without an error.
  const auto pass = [&](const auto& Take) {
    if (!file.seek(0)) return false;
    qint64 at = 0;
    while (at < size_ && !cancelled_) {
      const qint64 got = file.read(chunk.data(), std::min(kChunk, size_ - at));
      if (got <= 0) break;  // the file shrank, or an error
      Take(std::string_view(chunk.data(), static_cast<size_t>(got)));
      at += got;
      read += got;
      bytesRead_ = read;
      if (afterChunk_) afterChunk_(read);
    }
    return file.error() == QFileDevice::NoError;
  };
  // The encoding is guessed from all the bytes, and the text decoded in the
  // one the bytes so far say, in the same reading: only where a later byte
  // says otherwise (a file that is no UTF-8 after all) is the file read again.
  TextEncodingGuess guess;
  std::optional<Decoding> decoding;
  bool abandoned = false;
  bool whole = pass([&](std::string_view Bytes) {
    guess.feed(Bytes);
    if (abandoned) return;
    if (!decoding) decoding.emplace(guess.likely(), size_);
    if (guess.likely() != decoding->encoding()) {
      decoding.reset();  // its memory goes before the second reading takes more
      abandoned = true;
      toRead_ = 2 * size_;
      return;
    }
    decoding->decode(Bytes);
  });
  const TextEncoding encoding = guess.result();
  if (whole && !cancelled_ && (!decoding || decoding->encoding() != encoding)) {
    toRead_ = read + size_;
    decoding.emplace(encoding, size_);
    whole = pass([&](std::string_view Bytes) { decoding->decode(Bytes); });
  }
  failed_ = !whole;
  if (!failed_ && !cancelled_) {
    decoding->finish();
    const TextFileDecoder& decoder = decoding->decoder();
    const LineEndJoin& lineEnds = decoding->lineEnds();
    text_ = decoding->take();
    format_ = {encoding, decoder.hadMark(), lineEnds.first(), lineEnds.runs()};
    if (const auto& first = decoder.firstMalformed()) {
      const uint64_t count = decoder.malformed();
      unkept_ = QStringLiteral(" is %1. Saved, %2 the replacement character U+FFFD.")
                    .arg(QString::fromStdString(DescribeMalformedText(encoding, *first)),
                         count == 1 ? QStringLiteral("that byte becomes")
                                    : QStringLiteral("each of its %1 such bytes becomes")
                                          .arg(static_cast<qulonglong>(count)));
    }
    if (const uint64_t changed = lineEnds.unkept(); changed > 0) {
      const LineEnd kind = *format_.lineEnd;
      unkept_ += (unkept_.isEmpty() ? QStringLiteral(" has line ends that")
                                    : QStringLiteral(" Its line ends")) +
                 QStringLiteral(
                     " change kind too often to keep each one: saved, %1 of them "
                     "become %2, as its first one is.")
                     .arg(static_cast<qulonglong>(changed))
                     .arg(kind == LineEnd::CrLf ? QStringLiteral("CR LF")
                          : kind == LineEnd::Cr ? QStringLiteral("CR")
                                                : QStringLiteral("LF"));
    }
  }
  done_ = true;
}

memo::ChangedText TextFileRead::take() {
  if (thread_.joinable()) thread_.join();
  if (failed_) throw FileError::cannotOpen(path_, QStringLiteral("it cannot be read"));
  return std::move(text_);
}

}  // namespace voskelin::platform
