// SPDX-License-Identifier: MIT
// voskelin-cloud: the binary cloud as a filter, for scripts and large files.
//
//   voskelin-cloud encode [FILE]   bytes -> cloud
//   voskelin-cloud decode [FILE]   cloud -> bytes
//
// It streams: input is read and converted a chunk at a time, so memory stays
// small whatever the size. Exit status: 0 done, 1 bad cloud, 2 usage or I/O.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cloud_stream.h"
#include "conversion_error.h"
#include "version.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace {

constexpr const char* kProgram = "voskelin-cloud";
constexpr size_t kChunkSize = size_t{256} * 1024;

constexpr int kDone = 0;
constexpr int kBadCloud = 1;
constexpr int kTrouble = 2;

constexpr const char* kUsage =
    "Usage: voskelin-cloud encode [FILE]\n"
    "       voskelin-cloud decode [FILE]\n"
    "\n"
    "Turns bytes into a binary cloud and back: every byte becomes its code in\n"
    "base 2 without padding (byte 0 the empty word), words separated by single\n"
    "spaces, as the Voskelin window writes them. With no FILE, or when FILE is -,\n"
    "reads standard input; writes standard output.\n"
    "\n"
    "  encode     write the cloud of every byte, then one line feed\n"
    "  decode     read a cloud: line breaks are joined away, digits 2 to 9 count\n"
    "             as 0, an empty word is byte 0; writes the bytes\n"
    "  --help     show this help\n"
    "  --version  show the version\n"
    "\n"
    "Exit status: 0 done, 1 a word is no binary number (the bytes before it\n"
    "have been written), 2 wrong usage or a file that cannot be read or written.\n";

// The terminal wants UTF-8; control characters in the quote are already shown
// by their symbols, so none reaches the terminal raw.
std::string toUtf8(std::u16string_view Text) {
  std::string utf8;
  for (const char16_t unit : Text) {
    if (unit < 0x80) {
      utf8.push_back(static_cast<char>(unit));
    } else if (unit < 0x800) {
      utf8.push_back(static_cast<char>(0xC0 | (unit >> 6)));
      utf8.push_back(static_cast<char>(0x80 | (unit & 0x3F)));
    } else {
      utf8.push_back(static_cast<char>(0xE0 | (unit >> 12)));
      utf8.push_back(static_cast<char>(0x80 | ((unit >> 6) & 0x3F)));
      utf8.push_back(static_cast<char>(0x80 | (unit & 0x3F)));
    }
  }
  return utf8;
}

bool writeOut(const char* Data, size_t Size) {
  if (std::fwrite(Data, 1, Size, stdout) == Size) return true;
  std::fprintf(stderr, "%s: cannot write the output: %s\n", kProgram, std::strerror(errno));
  return false;
}

bool finishOut() {
  if (std::fflush(stdout) == 0) return true;
  std::fprintf(stderr, "%s: cannot write the output: %s\n", kProgram, std::strerror(errno));
  return false;
}

// Reads In a chunk at a time and hands each chunk to Convert; false after a
// read error, which it reports.
template <typename Convert>
bool readChunks(std::FILE* In, const char* Name, Convert&& convert) {
  std::vector<char> chunk(kChunkSize);
  for (;;) {
    const size_t got = std::fread(chunk.data(), 1, chunk.size(), In);
    if (got > 0 && !convert(std::string_view(chunk.data(), got))) return false;
    if (got == chunk.size()) continue;
    if (!std::ferror(In)) return true;
    std::fprintf(stderr, "%s: cannot read '%s': %s\n", kProgram, Name, std::strerror(errno));
    return false;
  }
}

int encode(std::FILE* In, const char* Name) {
  voskelin::CloudEncoder encoder;
  // Written into without being cleared first: the words fill what is used.
  const std::unique_ptr<char[]> out(new char[kChunkSize * voskelin::CloudEncoder::kRoomPerByte]);
  const bool read = readChunks(In, Name, [&](std::string_view Bytes) {
    const char* end = encoder.encode(Bytes, out.get());
    return writeOut(out.get(), static_cast<size_t>(end - out.get()));
  });
  if (!read) return kTrouble;
  std::string last;
  encoder.finish(last);
  return writeOut(last.data(), last.size()) && finishOut() ? kDone : kTrouble;
}

int decode(std::FILE* In, const char* Name) {
  voskelin::CloudDecoder decoder;
  std::string out;
  try {
    const bool read = readChunks(In, Name, [&](std::string_view Cloud) {
      out.clear();
      decoder.decode(Cloud, out);
      return writeOut(out.data(), out.size());
    });
    if (!read) return kTrouble;
    out.clear();
    decoder.finish(out);
    return writeOut(out.data(), out.size()) && finishOut() ? kDone : kTrouble;
  } catch (const voskelin::ConversionError& error) {
    writeOut(out.data(), out.size());  // the bytes of the words before the bad one
    finishOut();
    std::fprintf(stderr, "%s: word %llu: %s\n", kProgram,
                 static_cast<unsigned long long>(decoder.wordNumber()),
                 toUtf8(error.displayMessage()).c_str());
    return kBadCloud;
  }
}

int usageError(const char* Message) {
  std::fprintf(stderr, "%s: %s\nTry '%s --help' for more information.\n", kProgram, Message,
               kProgram);
  return kTrouble;
}

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
  // Windows streams start in text mode, which turns byte 10 into CR LF.
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
#endif
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  if (!args.empty() && args[0] == "--help") {
    std::fputs(kUsage, stdout);
    return kDone;
  }
  if (!args.empty() && args[0] == "--version") {
    std::printf("%s %s\n", kProgram, voskelin::kVersionLabel);
    return kDone;
  }
  if (args.empty()) return usageError("missing command: encode or decode");
  if (args[0] != "encode" && args[0] != "decode") {
    return usageError(("unknown command '" + std::string(args[0]) + "'").c_str());
  }
  if (args.size() > 2) return usageError("too many arguments");

  std::FILE* in = stdin;
  const char* name = "standard input";
  if (args.size() == 2 && args[1] != "-") {
    name = argv[2];
    in = std::fopen(name, "rb");
    if (!in) {
      std::fprintf(stderr, "%s: cannot open '%s': %s\n", kProgram, name, std::strerror(errno));
      return kTrouble;
    }
  }
  const int status = args[0] == "encode" ? encode(in, name) : decode(in, name);
  if (in != stdin) std::fclose(in);
  return status;
}
