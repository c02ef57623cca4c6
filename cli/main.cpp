// SPDX-License-Identifier: MIT
// voskelin-cloud: the binary cloud as a filter, for scripts and large files.
//
//   voskelin-cloud encode [FILE]   bytes -> cloud
//   voskelin-cloud decode [FILE]   cloud -> bytes
//
// With --width N, both speak the common padded form instead (padded_cloud.h);
// with --text, the window's: a text file read as the window opens it, and
// the text its Binary to Text makes, in UTF-8 (text_cloud_stream.h), in the
// window's four forms (--width 8, --utf8).
//
// It streams: input is read and converted a chunk at a time, so memory stays
// small whatever the size. Exit status: 0 done, 1 bad cloud, 2 usage or I/O.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ansi_codepage.h"
#include "cloud_stream.h"
#include "conversion_error.h"
#include "padded_cloud.h"
#include "text_cloud_stream.h"
#include "text_file.h"
#include "utf8_error.h"
#include "utf8_lead.h"
#include "version.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#endif

namespace {

constexpr const char* kProgram = "voskelin-cloud";
constexpr size_t kChunkSize = size_t{256} * 1024;

constexpr int kDone = 0;
constexpr int kBadCloud = 1;
constexpr int kTrouble = 2;

constexpr const char* kUsage =
    "Usage: voskelin-cloud encode [--width N] [--separator space|newline|none] [FILE]\n"
    "       voskelin-cloud decode [--width N] [FILE]\n"
    "       voskelin-cloud encode --text [--width 8] [--utf8] [FILE]\n"
    "       voskelin-cloud decode --text [--utf8] [FILE]\n"
    "\n"
    "Turns bytes into a binary cloud and back: every byte becomes its code in\n"
    "base 2 without padding (byte 0 the empty word), words separated by single\n"
    "spaces, as the Voskelin window writes them. With no FILE, or when FILE is -,\n"
    "reads standard input; writes standard output.\n"
    "\n"
    "  encode     write the cloud of every byte, then one line feed\n"
    "  decode     read a cloud: line breaks are joined away, digits 2 to 9 count\n"
    "             as 0, an empty word is byte 0; writes the bytes\n"
    "  --width N  (1 to 32) the common padded form: encode pads every word with\n"
    "             leading zeros to N digits (a wider word keeps its digits, byte 0\n"
    "             is N zeros); decode cuts every word into groups of N digits, so\n"
    "             words need no separators, and spaces and line breaks separate\n"
    "             words; a word whose length is not a multiple of N is an error\n"
    "  --separator space|newline|none\n"
    "             what encode writes between words (space unless told; none\n"
    "             needs --width)\n"
    "  --text     the window's cloud of a text: encode reads FILE as the window\n"
    "             opens a text (UTF-8, or UTF-16 with its byte order mark, else\n"
    "             Windows-1252) and writes the cloud the window shows for it:\n"
    "             line breaks make no word, and a character outside\n"
    "             Windows-1252 becomes \"?\" (111111), their number said on\n"
    "             standard error, as are bytes that are no text in the encoding;\n"
    "             decode reads a cloud file as the window opens one (the same\n"
    "             guess) and writes, in UTF-8, the text the window's Binary to\n"
    "             Text makes of it, naming a bad character as the file holds it\n"
    "  --width 8  with --text, the window's eight digits a byte: encode pads every\n"
    "             word to 8 digits (decode reads words of any width anyway)\n"
    "  --utf8     with --text, the window's UTF-8: encode writes each character's\n"
    "             UTF-8 bytes, a word each (an omega is 11001110 10101001), and only\n"
    "             a half of a surrogate pair alone becomes \"?\"; decode puts the\n"
    "             bytes together as UTF-8, and bytes that are not UTF-8 are an\n"
    "             error naming the word where they break\n"
    "  --help     show this help\n"
    "  --version  show the version\n"
    "\n"
    "Exit status: 0 done, 1 a word cannot be read (it is named; the bytes before\n"
    "it have been written) or, with decode --text, the input is not valid in its\n"
    "encoding, 2 wrong usage or a file that cannot be read or written.\n";

// The terminal wants UTF-8; control characters in the quote are already shown
// by their symbols, so none reaches the terminal raw.
std::string toUtf8(std::u16string_view Text) {
  std::string utf8;
  for (size_t at = 0; at < Text.size(); ++at) {
    char32_t code = Text[at];
    if (voskelin::isHighSurrogate(Text[at]) && at + 1 < Text.size() &&
        voskelin::isLowSurrogate(Text[at + 1])) {
      code = 0x10000 + ((code - 0xD800) << 10) + (char32_t{Text[++at]} - 0xDC00);
    } else if (voskelin::isHighSurrogate(Text[at]) || voskelin::isLowSurrogate(Text[at])) {
      code = 0xFFFD;  // half a pair is no character
    }
    voskelin::appendUtf8(code, utf8);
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

// Writes the words of In through Encoder (a CloudEncoder or a
// PaddedEncoder), a chunk at a time.
template <typename Encoder>
int encodeWith(Encoder& encoder, std::FILE* In, const char* Name) {
  // Written into without being cleared first: the words fill what is used.
  // A few bytes more than a chunk: the text form may finish characters an
  // earlier chunk began.
  const std::unique_ptr<char[]> out(
      new char[(kChunkSize + voskelin::TextCloudEncoder::kUnfinished) * Encoder::kRoomPerByte]);
  const bool read = readChunks(In, Name, [&](std::string_view Bytes) {
    const char* end = encoder.encode(Bytes, out.get());
    return writeOut(out.get(), static_cast<size_t>(end - out.get()));
  });
  if (!read) return kTrouble;
  std::string last;
  encoder.finish(last);
  return writeOut(last.data(), last.size()) && finishOut() ? kDone : kTrouble;
}

// A temporary file, gone once closed; null where none can be made.
std::FILE* temporaryFile() {
#ifdef _WIN32
  // The C library's tmpfile() writes in the root folder of the drive, which
  // users may not write: the user's temporary folder, deleted on close.
  wchar_t folder[MAX_PATH + 1];
  wchar_t path[MAX_PATH + 1];
  if (GetTempPathW(MAX_PATH + 1, folder) == 0 || GetTempFileNameW(folder, L"vsk", 0, path) == 0) {
    return nullptr;
  }
  return _wfopen(path, L"w+bD");
#else
  return std::tmpfile();
#endif
}

// Guesses the encoding of the text file In from all of it, as the window
// does, then calls Convert with it and the file to read again from its
// start: a pipe is kept in a temporary file meanwhile.
template <typename Convert>
int withTextEncoding(std::FILE* In, const char* Name, Convert&& convert) {
  voskelin::TextEncodingGuess guess;
  const long start = std::ftell(In);
  const bool seekable = start >= 0 && std::fseek(In, start, SEEK_SET) == 0;
  std::FILE* spool = seekable ? nullptr : temporaryFile();
  if (!seekable && !spool) {
    std::fprintf(stderr, "%s: cannot keep '%s' in a temporary file\n", kProgram, Name);
    return kTrouble;
  }
  const auto cleanUp = [&] {
    if (spool) std::fclose(spool);
  };
  bool read = readChunks(In, Name, [&](std::string_view Bytes) {
    guess.feed(Bytes);
    if (!spool || std::fwrite(Bytes.data(), 1, Bytes.size(), spool) == Bytes.size()) return true;
    std::fprintf(stderr, "%s: cannot keep '%s' in a temporary file\n", kProgram, Name);
    return false;
  });
  std::FILE* source = spool ? spool : In;
  if (read && std::fseek(source, spool ? 0 : start, SEEK_SET) != 0) {
    std::fprintf(stderr, "%s: cannot read '%s' again: %s\n", kProgram, Name, std::strerror(errno));
    read = false;
  }
  const int status = read ? convert(guess.result(), source) : kTrouble;
  cleanUp();
  return status;
}

// Writes the window's cloud of the text file In in Form.
int encodeText(std::FILE* In, const char* Name, voskelin::CloudForm Form) {
  return withTextEncoding(In, Name, [&](voskelin::TextEncoding Encoding, std::FILE* Source) {
    const auto made = std::make_unique<voskelin::TextCloudEncoder>(Encoding, Form);
    voskelin::TextCloudEncoder& encoder = *made;
    const int status = encodeWith(encoder, Source, Name);
    if (status != kDone) return status;
    if (const auto& first = encoder.firstMalformed()) {
      const unsigned long long count = encoder.malformed();
      std::fprintf(stderr,
                   "%s: '%s' is %s; %llu byte%s that %s no character became \"?\" (111111)\n",
                   kProgram, Name, voskelin::DescribeMalformedText(Encoding, *first).c_str(), count,
                   count == 1 ? "" : "s", count == 1 ? "is" : "are");
    }
    if (encoder.lost() > 0) {
      std::fprintf(stderr, "%s: %llu character%s %s became \"?\" (111111)\n", kProgram,
                   static_cast<unsigned long long>(encoder.lost()), encoder.lost() == 1 ? "" : "s",
                   Form.codePage == voskelin::CloudCodePage::Utf8 ? "that UTF-8 cannot write"
                                                                  : "outside Windows-1252");
    }
    return kDone;
  });
}

// Reads In through Decoder (a CloudDecoder, a PaddedDecoder or a
// TextCloudDecoder); a word that cannot be read ends the output after the
// bytes before it, and is named.
template <typename Decoder>
int decodeWith(Decoder& decoder, std::FILE* In, const char* Name) {
  std::string out;
  const auto badWord = [&](const std::string& Message) {
    writeOut(out.data(), out.size());  // the bytes of the words before the bad one
    finishOut();
    std::fprintf(stderr, "%s: word %llu: %s\n", kProgram,
                 static_cast<unsigned long long>(decoder.wordNumber()), Message.c_str());
    return kBadCloud;
  };
  try {
    const bool read = readChunks(In, Name, [&](std::string_view Cloud) {
      out.clear();
      decoder.decode(Cloud, out);
      return writeOut(out.data(), out.size());
    });
    if (!read) return kTrouble;
    out.clear();
    if constexpr (requires { decoder.finish(out); }) {
      decoder.finish(out);
    } else {
      decoder.finish();
    }
    return writeOut(out.data(), out.size()) && finishOut() ? kDone : kTrouble;
  } catch (const voskelin::ConversionError& error) {
    return badWord(toUtf8(error.displayMessage()));
  } catch (const voskelin::WordLengthError& error) {
    return badWord(error.what());
  } catch (const voskelin::MalformedCloudError& error) {
    writeOut(out.data(), out.size());  // the bytes of the words before
    finishOut();
    std::fprintf(stderr, "%s: '%s' is %s\n", kProgram, Name, error.what());
    return kBadCloud;
  } catch (const voskelin::Utf8Error& error) {
    writeOut(out.data(), out.size());  // the text of the characters before
    finishOut();
    std::fprintf(stderr, "%s: %s\n", kProgram, error.what());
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
  const std::string_view command = args[0];
  if (command != "encode" && command != "decode") {
    return usageError(("unknown command '" + std::string(command) + "'").c_str());
  }

  // The options, in either form: "--width 8" or "--width=8".
  unsigned width = 0;
  bool text = false;
  bool utf8 = false;
  std::string_view separator;
  const char* file = nullptr;
  for (size_t i = 1; i < args.size(); ++i) {
    std::string_view arg = args[i];
    std::string_view value;
    bool hasValue = false;
    if (arg.starts_with("--") && arg.find('=') != std::string_view::npos) {
      value = arg.substr(arg.find('=') + 1);
      arg = arg.substr(0, arg.find('='));
      hasValue = true;
    }
    if (arg == "--width" || arg == "--separator") {
      if (!hasValue) {
        if (i + 1 == args.size())
          return usageError(("option " + std::string(arg) + " needs a value").c_str());
        value = args[++i];
      }
      if (arg == "--width") {
        const std::string text(value);
        char* end = nullptr;
        const unsigned long n = std::strtoul(text.c_str(), &end, 10);
        if (text.empty() || *end != '\0' || n < 1 || n > voskelin::PaddedFormat::kMaxWidth) {
          return usageError(("--width takes a number from 1 to 32, not '" + text + "'").c_str());
        }
        width = static_cast<unsigned>(n);
      } else {
        if (command != "encode") return usageError("--separator is for encode");
        if (value != "space" && value != "newline" && value != "none") {
          return usageError(
              ("--separator takes space, newline or none, not '" + std::string(value) + "'")
                  .c_str());
        }
        separator = value;
      }
    } else if (arg == "--text" && !hasValue) {
      text = true;
    } else if (arg == "--utf8" && !hasValue) {
      utf8 = true;
    } else if (arg.starts_with("--")) {
      return usageError(("unknown option '" + std::string(args[i]) + "'").c_str());
    } else if (file) {
      return usageError("too many arguments");
    } else {
      file = argv[i + 1];
    }
  }
  if (separator == "none" && width == 0) return usageError("--separator none needs --width");
  if (text && (!separator.empty() || (width != 0 && width != 8))) {
    return usageError("--text goes with --width 8 alone, and with no --separator");
  }
  if (utf8 && !text) return usageError("--utf8 goes with --text");
  const voskelin::CloudForm form{
      width == 8 ? voskelin::CloudDigits::Eight : voskelin::CloudDigits::Shortest,
      utf8 ? voskelin::CloudCodePage::Utf8 : voskelin::CloudCodePage::Windows1252};

  std::FILE* in = stdin;
  const char* name = "standard input";
  if (file && std::string_view(file) != "-") {
    name = file;
    in = std::fopen(name, "rb");
    if (!in) {
      std::fprintf(stderr, "%s: cannot open '%s': %s\n", kProgram, name, std::strerror(errno));
      return kTrouble;
    }
  }
  int status = kDone;
  if (text && command == "encode") {
    status = encodeText(in, name, form);
  } else if (text) {
    status = withTextEncoding(in, name, [&](voskelin::TextEncoding Encoding, std::FILE* Source) {
      voskelin::TextCloudDecoder decoder(Encoding, form.codePage);
      return decodeWith(decoder, Source, name);
    });
  } else if (command == "encode") {
    if (width == 0 && separator != "newline") {
      voskelin::CloudEncoder encoder;
      status = encodeWith(encoder, in, name);
    } else {
      voskelin::PaddedFormat format;
      format.width = width;
      format.separator = separator == "newline" ? '\n' : separator == "none" ? '\0' : ' ';
      const auto encoder = std::make_unique<voskelin::PaddedEncoder>(format);
      status = encodeWith(*encoder, in, name);
    }
  } else if (width == 0) {
    voskelin::CloudDecoder decoder;
    status = decodeWith(decoder, in, name);
  } else {
    voskelin::PaddedDecoder decoder(width);
    status = decodeWith(decoder, in, name);
  }
  if (in != stdin) std::fclose(in);
  return status;
}
