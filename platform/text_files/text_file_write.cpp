// SPDX-License-Identifier: MIT
#include "text_file_write.h"

#include <QIODevice>
#include <algorithm>
#include <array>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include "ansi.h"
#include "whole_file_write.h"

namespace voskelin::platform {

namespace {

// The units, or bytes, encoded and written at a time.
constexpr qsizetype kRun = qsizetype{1} << 20;

// The next run of a text to encode: Latin-1 bytes or UTF-16 units.
struct Run {
  bool isLatin1 = false;
  std::string_view latin1;
  std::u16string_view units;

  [[nodiscard]] qsizetype size() const {
    return static_cast<qsizetype>(isLatin1 ? latin1.size() : units.size());
  }
};

// Encodes runs on a thread of its own, one at a time, while its caller
// writes the bytes of the run before.
class RunEncoder {
 public:
  explicit RunEncoder(TextFileEncoder& Encoder) : encoder_(Encoder), thread_([this] { work(); }) {}
  ~RunEncoder() {
    {
      const std::lock_guard lock(mutex_);
      stop_ = true;
    }
    changed_.notify_all();
    thread_.join();
  }
  RunEncoder(const RunEncoder&) = delete;
  RunEncoder& operator=(const RunEncoder&) = delete;

  // Starts encoding Next at Out, which has room for largestBytes() of it;
  // the run before is done (wait()).
  void start(Run Next, char* Out) {
    {
      const std::lock_guard lock(mutex_);
      run_ = Next;
      out_ = Out;
      busy_ = true;
    }
    changed_.notify_all();
  }

  // Waits for the run started last: how many bytes it made.
  size_t wait() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !busy_; });
    if (error_) std::rethrow_exception(std::exchange(error_, nullptr));
    return made_;
  }

 private:
  void work() {
    std::unique_lock lock(mutex_);
    for (;;) {
      changed_.wait(lock, [this] { return busy_ || stop_; });
      if (!busy_) return;
      const Run run = run_;
      lock.unlock();
      size_t made = 0;
      std::exception_ptr error;
      try {
        made = encode(encoder_, run, out_);
      } catch (...) {
        error = std::current_exception();
      }
      lock.lock();
      made_ = made;
      error_ = error;
      busy_ = false;
      changed_.notify_all();
    }
  }

 public:
  static size_t encode(TextFileEncoder& Encoder, Run Next, char* Out) {
    return Next.isLatin1 ? Encoder.encodeLatin1(Next.latin1, Out) : Encoder.encode(Next.units, Out);
  }

 private:
  TextFileEncoder& encoder_;
  std::mutex mutex_;
  std::condition_variable changed_;
  Run run_;
  char* out_ = nullptr;
  bool busy_ = false;
  bool stop_ = false;
  size_t made_ = 0;
  std::exception_ptr error_;
  std::thread thread_;  // last: it starts once the rest is made
};

}  // namespace

LineEnd platformLineEnd() {
#ifdef Q_OS_WIN
  return LineEnd::CrLf;  // what Windows' own editors write
#else
  return LineEnd::Lf;
#endif
}

void writeTextFile(const QString& Path, const memo::TextStore& Text, const TextFileFormat& Format,
                   WriteWay Way) {
  const qsizetype size = Text.size();
  writeWholeFile(
      Path,
      [&](QIODevice& File) {
        TextFileEncoder encoder(Format);
        // Two runs at a time: one is encoded on a thread while the one
        // before it is written.
        const size_t room = TextFileEncoder::largestBytes(static_cast<size_t>(kRun));
        std::array<std::unique_ptr<char[]>, 2> bytes;
        std::array<QString, 2> scratch;
        const auto put = [&](int Slot, size_t Count) {
          return File.write(bytes[Slot].get(), static_cast<qint64>(Count)) ==
                 static_cast<qint64>(Count);
        };
        // The run at At, as the store holds it: Latin-1 bytes from their
        // bytes, not widened; UTF-16 units where they lie; a text made from
        // a source widened into the slot's scratch. The runs before stay
        // where they lie: the gap moves only inside the run asked for.
        const auto runAt = [&](qsizetype At, int Slot) {
          qsizetype count = std::min(kRun, size - At);
          Run next;
          if (Text.isLatin1()) {
            next.isLatin1 = true;
            next.latin1 = Text.latin1Run(At, count);
            return next;
          }
          // A surrogate pair stays in one run.
          if (At + count < size && count > 1 && Text[At + count - 1].isHighSurrogate()) --count;
          next.units = unitsOf(Text.run(At, count, scratch[Slot]));
          return next;
        };
        bytes[0].reset(new char[room]);
        const Run first = runAt(0, 0);
        if (first.size() == size) {  // one run alone: no thread
          return put(0, RunEncoder::encode(encoder, first, bytes[0].get()));
        }
        bytes[1].reset(new char[room]);
        RunEncoder running(encoder);
        running.start(first, bytes[0].get());
        int slot = 0;
        for (qsizetype at = first.size(); at < size;) {
          const Run next = runAt(at, 1 - slot);
          at += next.size();
          const size_t made = running.wait();
          running.start(next, bytes[1 - slot].get());
          if (!put(slot, made)) return false;  // the running run ends first
          slot = 1 - slot;
        }
        return put(slot, running.wait());
      },
      Way);
}

}  // namespace voskelin::platform
