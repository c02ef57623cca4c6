// SPDX-License-Identifier: MIT
// A text file read and decoded on a thread of its own, so that the window
// keeps painting and answering while a large file comes in, and can be
// cancelled.
//
// The file is read a chunk at a time, its encoding guessed from all of it
// as DecodeTextFile guesses it (UTF-8 by its mark or its validity, UTF-16 by
// its mark, else Windows-1252) while it is decoded in the encoding its bytes
// so far say: a file that turns out not to be UTF-8 after all is read a
// second time. The text comes as Latin-1 bytes where each character is one
// (as the memo holds it), else in UTF-16, and every line end becomes '\n',
// its kind kept in the format. Only a regular file of at most kLargestTextFile bytes
// is read: a folder, a FIFO or a device (which would block or never end) and a larger file are
// refused before anything is read.
#pragma once

#include <QString>
#include <atomic>
#include <functional>
#include <thread>

#include "changed_text.h"
#include "text_file.h"

namespace voskelin::platform {

class TextFileRead {
 public:
  static constexpr qint64 kLargestTextFile = qint64{1} << 30;
  static constexpr qint64 kChunk = qint64{4} << 20;

  // Runs on the reading thread after each chunk read, with the bytes read so
  // far: a test holds the reading there.
  using ChunkHook = std::function<void(qint64 BytesRead)>;

  // Checks Path and starts reading it. Throws FileError "Cannot open file
  // <Path>: <why>" for a missing file, a folder, anything but a regular file
  // and a file over kLargestTextFile.
  explicit TextFileRead(const QString& Path, ChunkHook AfterChunk = {});
  // Cancels what is still being read and waits for the thread.
  ~TextFileRead();
  TextFileRead(const TextFileRead&) = delete;
  TextFileRead& operator=(const TextFileRead&) = delete;

  // How much is read, from 0 to 1.
  [[nodiscard]] double progress() const;
  [[nodiscard]] bool isDone() const { return done_.load(); }
  // Stops the reading at the next chunk; the text is then never taken.
  void cancel() { cancelled_ = true; }

  // Waits for the end and gives the text. Throws FileError "Cannot open file
  // <Path>" where the file could not be read.
  [[nodiscard]] memo::ChangedText take();
  // How the file holds its text (its encoding, mark and line ends), once
  // take() gave the text.
  [[nodiscard]] const TextFileFormat& format() const { return format_; }
  // What writing the text back in format() would not keep of the file's
  // bytes, as sentences after the file's name; empty where it keeps them all.
  // Example: " is not valid UTF-16: it ends in the middle of a character (an
  // odd byte at offset 11). Saved, that byte becomes the replacement
  // character U+FFFD."
  [[nodiscard]] const QString& unkept() const { return unkept_; }

 private:
  void read();

  QString path_;
  qint64 size_;
  ChunkHook afterChunk_;
  std::atomic<qint64> bytesRead_{0};
  std::atomic<qint64> toRead_{0};  // bytes, the second reading's too once it is due
  std::atomic<bool> cancelled_{false};
  std::atomic<bool> done_{false};
  bool failed_ = false;  // written by the thread before done_
  memo::ChangedText text_;
  TextFileFormat format_;  // written by the thread before done_
  QString unkept_;         // written by the thread before done_
  std::thread thread_;
};

}  // namespace voskelin::platform
