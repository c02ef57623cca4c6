// SPDX-License-Identifier: MIT
#include "text_file_read.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "file_error.h"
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
  // The file is read twice: once for its encoding, once for its text.
  return size_ > 0 ? static_cast<double>(bytesRead_.load()) / static_cast<double>(2 * size_) : 1.0;
}

namespace {

// The decoded text, one byte per character while each is Latin-1, as the
// memo holds such a text; else in UTF-16.
class DecodedText {
 public:
  // Room for Units Latin-1 characters: the text is not moved as it grows.
  void reserve(qint64 Units) { bytes_.reserve(static_cast<size_t>(Units)); }
  void append(std::u16string_view Units) {
    if (!wide_) {
      const auto beyond =
          std::find_if(Units.begin(), Units.end(), [](char16_t Unit) { return Unit > 0xFF; });
      const auto latin1 = static_cast<size_t>(beyond - Units.begin());
      const size_t from = bytes_.size();
      bytes_.resize(from + latin1);
      std::copy(Units.begin(), beyond, bytes_.begin() + static_cast<std::ptrdiff_t>(from));
      if (beyond == Units.end()) return;
      // The first character beyond: the text so far is widened, for good.
      wide_ = QString::fromLatin1(bytes_.data(), static_cast<qsizetype>(bytes_.size()));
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
  TextEncodingGuess guess;
  bool whole = pass([&](std::string_view Bytes) { guess.feed(Bytes); });
  const TextEncoding encoding = guess.result();
  TextFileDecoder decoder(encoding);
  LineEndJoin lineEnds;
  DecodedText text;
  // A character takes a byte at least, two in UTF-16.
  const bool wide =
      encoding == TextEncoding::Utf16LittleEndian || encoding == TextEncoding::Utf16BigEndian;
  text.reserve(wide ? size_ / 2 : size_);
  std::u16string units;
  const auto decoded = [&] {
    lineEnds.join(units);
    text.append(units);
    units.clear();
  };
  if (whole && !cancelled_) {
    whole = pass([&](std::string_view Bytes) {
      decoder.decode(Bytes, units);
      decoded();
    });
  }
  failed_ = !whole;
  if (!failed_ && !cancelled_) {
    decoder.finish(units);
    decoded();
    text_ = text.take();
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
