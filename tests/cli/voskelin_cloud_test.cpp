// SPDX-License-Identifier: MIT
// The command-line filter as a user runs it: files in, files out, exit status.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/wait.h>
#endif

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "version.h"

namespace {

namespace fs = std::filesystem;

// Messages on standard error are text: Windows ends their lines with CR LF.
#ifdef _WIN32
const std::string kLineEnd = "\r\n";
#else
const std::string kLineEnd = "\n";
#endif

struct Outcome {
  int status;
  std::string out;
  std::string err;
};

class VoskelinCloud : public ::testing::Test {
 protected:
  // A folder no other run, at the same time or before, has: a name taken
  // only where it did not exist yet.
  void SetUp() override {
    std::random_device seed;
    std::mt19937_64 random(seed());
    const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (int attempt = 0; attempt < 100 && folder_.empty(); ++attempt) {
      const fs::path candidate = fs::temp_directory_path() /
                                 ("voskelin-cloud-test-" + test + "-" + std::to_string(random()));
      if (fs::create_directory(candidate)) folder_ = candidate;
    }
    ASSERT_FALSE(folder_.empty()) << "no folder of its own in " << fs::temp_directory_path();
  }
  void TearDown() override {
    if (!folder_.empty()) fs::remove_all(folder_);
  }

  std::string path(const std::string& Name) const { return (folder_ / Name).string(); }

  void write(const std::string& Name, const std::string& Bytes) const {
    std::ofstream(path(Name), std::ios::binary) << Bytes;
  }

  std::string read(const std::string& Name) const {
    std::ifstream in(path(Name), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }

  // Runs the program with Arguments through the system's shell, with
  // standard input from the file Input, or else from the null device (so a
  // program that reads it when it should not ends at once).
  Outcome run(const std::string& Arguments, const std::string& Input = "") const {
    std::string command = quote(VOSKELIN_CLOUD) + " " + Arguments;
#ifdef _WIN32
    const std::string nothing = "NUL";
#else
    const std::string nothing = "/dev/null";
#endif
    command += " < " + (Input.empty() ? nothing : quote(path(Input)));
    command += " > " + quote(path("stdout")) + " 2> " + quote(path("stderr"));
#ifdef _WIN32
    // cmd.exe drops the first and the last quote of a command line.
    const int status = std::system(("\"" + command + "\"").c_str());
#else
    const int raw = std::system(command.c_str());
    const int status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
#endif
    return {status, read("stdout"), read("stderr")};
  }

  // A path or word as one argument of the shell. Windows allows no '"' in a
  // path; elsewhere a "'" is ended, escaped and begun again.
  static std::string quote(const std::string& Argument) {
#ifdef _WIN32
    return "\"" + Argument + "\"";
#else
    std::string quoted = "'";
    for (const char c : Argument) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
#endif
  }

  fs::path folder_;
};

TEST_F(VoskelinCloud, RoundTripsAnyFile) {
  std::mt19937 random(3);
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  const std::vector<std::string> files = {"", std::string(1, '\0'), "Hi\n", all,
                                          std::string(700001, 'x')};
  std::vector<std::string> inputs = files;
  for (size_t size : {1u, 262143u, 262145u, 1000000u}) {  // around the read chunk
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(random() & 0xFF);
    inputs.push_back(bytes);
  }
  for (const std::string& bytes : inputs) {
    write("in", bytes);
    const Outcome encoded = run("encode " + quote(path("in")));
    ASSERT_EQ(encoded.status, 0) << encoded.err;
    write("cloud", encoded.out);
    const Outcome decoded = run("decode", "cloud");  // from standard input
    ASSERT_EQ(decoded.status, 0) << decoded.err;
    EXPECT_EQ(decoded.out, bytes) << "size " << bytes.size();
  }
}

TEST_F(VoskelinCloud, WritesTheWindowsFormat) {
  write("in", "Hi\n");
  EXPECT_EQ(run("encode -", "in").out, "1001000 1101001 1010\n");
  write("empty", "");
  EXPECT_EQ(run("encode " + quote(path("empty"))).out, "");
  write("breaks", "\r\n\n");
  EXPECT_EQ(run("decode " + quote(path("breaks"))).out, "");
}

TEST_F(VoskelinCloud, ReportsABadWordWithItsPositionAndExitsWithOne) {
  // A long first word straddles the read chunks before the bad one comes.
  write("cloud", std::string(300000, '0') + "1001000 1101001 10\n 2x");
  const Outcome bad = run("decode " + quote(path("cloud")));
  EXPECT_EQ(bad.status, 1);
  EXPECT_EQ(bad.err, "voskelin-cloud: word 4: 'x' is not a valid integer value" + kLineEnd);
  EXPECT_EQ(bad.out, "\x48i\x02");

  // An escape character in the quote reaches the terminal as its symbol.
  write("escape", "1 [\x1b");
  EXPECT_EQ(run("decode " + quote(path("escape"))).err,
            "voskelin-cloud: word 2: '\xE2\x90\x9B' is not a valid integer value" + kLineEnd);
}

// The common padded form through the filter: its options, both ways.
TEST_F(VoskelinCloud, SpeaksThePaddedFormWithAnyWidthAndSeparator) {
  write("hi", "Hi");
  write("padded", "0100100001101001");
  const struct {
    std::string arguments;
    std::string input;
    std::string out;
  } cases[] = {
      {"encode --width 8", "hi", "01001000 01101001\n"},
      {"encode --width=8 --separator newline", "hi", "01001000\n01101001\n"},
      {"encode --separator none --width 8", "hi", "0100100001101001\n"},
      {"encode --width 4", "hi", "1001000 1101001\n"},  // wider words keep their digits
      {"encode --width 10", "hi", "0001001000 0001101001\n"},
      {"encode --separator newline", "hi", "1001000\n1101001\n"},
      {"decode --width 8", "padded", "Hi"},
      {"decode --width 4", "padded", "\x04\x08\x06\x09"},
  };
  for (const auto& c : cases) {
    const Outcome result = run(c.arguments, c.input);
    EXPECT_EQ(result.status, 0) << c.arguments << ": " << result.err;
    EXPECT_EQ(result.out, c.out) << c.arguments;
  }

  // All 256 bytes there and back through the filter, at the common width
  // with each separator and at the widest (every width is in the engine's
  // tests).
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  write("all", all);
  for (const std::string options : {"--width 8", "--width 8 --separator newline",
                                    "--width 8 --separator none", "--width 32 --separator none"}) {
    const Outcome encoded = run("encode " + options, "all");
    ASSERT_EQ(encoded.status, 0) << options << ": " << encoded.err;
    write("encoded", encoded.out);
    const Outcome decoded =
        run("decode " + options.substr(0, options.find(" --separator")), "encoded");
    EXPECT_EQ(decoded.status, 0) << options << ": " << decoded.err;
    EXPECT_EQ(decoded.out, all) << options;
  }

  // A word that is no whole number of groups is named; the bytes before it stay.
  write("short", "01001000 0110100 01101001");
  const Outcome bad = run("decode --width 8", "short");
  EXPECT_EQ(bad.status, 1);
  EXPECT_EQ(bad.out, "H");
  EXPECT_EQ(bad.err,
            "voskelin-cloud: word 2: '0110100' has 7 digits, not a multiple of 8" + kLineEnd);
  write("letter", "0100x000");
  EXPECT_EQ(run("decode --width 8", "letter").err,
            "voskelin-cloud: word 1: 'x' is not a valid integer value" + kLineEnd);
}

#ifndef _WIN32
// The unseparated padded form is what coreutils' basenc writes and reads
// (basenc ends it with nothing, the filter with a line feed).
TEST_F(VoskelinCloud, ReadsBasencsBinaryAndBasencReadsTheFilters) {
  if (std::system("command -v basenc > /dev/null 2>&1") != 0) GTEST_SKIP() << "no basenc here";
  std::mt19937 random(25);
  std::string bytes;
  for (int b = 0; b < 256; ++b) bytes.push_back(static_cast<char>(b));
  for (int i = 0; i < 300000; ++i) bytes.push_back(static_cast<char>(random() & 0xFF));
  write("bytes", bytes);
  const auto basenc = [&](const std::string& Arguments, const std::string& Input) {
    const std::string out = path("basenc-out");
    const int raw = std::system(
        ("basenc --base2msbf " + Arguments + " < " + quote(path(Input)) + " > " + quote(out))
            .c_str());
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << "basenc " << Arguments;
    return read("basenc-out");
  };

  write("theirs", basenc("-w0", "bytes"));
  const Outcome decoded = run("decode --width 8", "theirs");
  EXPECT_EQ(decoded.status, 0) << decoded.err;
  EXPECT_TRUE(decoded.out == bytes) << "the filter misread basenc's binary";

  const Outcome encoded = run("encode --width 8 --separator none", "bytes");
  ASSERT_EQ(encoded.status, 0) << encoded.err;
  write("ours", encoded.out);
  EXPECT_TRUE(basenc("-d", "ours") == bytes) << "basenc misread the filter's binary";
}
#endif

// The text form: a file read as the window opens it, its cloud as the window
// shows it (the window's own conversion is checked against it in the
// window's tests), and a cloud's text as Binary to Text makes it, in UTF-8.
TEST_F(VoskelinCloud, TheTextFormReadsAndWritesTextAsTheWindowDoes) {
  const struct {
    const char* name;
    std::string bytes;
    std::string cloud;
    std::string err;
  } cases[] = {
      {"UTF-8",
       "Gr\xC3\xBC\xC3\x9F"
       "e \xE2\x82\xAC",
       "1000111 1110010 11111100 11011111 1100101 100000 10000000\n", ""},
      {"Windows-1252, CR LF", "\xFC\r\n\x80", "11111100 10000000\n", ""},
      {"outside Windows-1252", "\xCE\xA9\xF0\x9F\x98\x80?", "111111 111111 111111\n",
       "voskelin-cloud: 2 characters outside Windows-1252 became \"?\" (111111)" + kLineEnd},
      {"only line breaks", "\r\n\n", "", ""},
      {"one character 0", std::string(1, '\0'), "", ""},
      // Bytes that are no text become '?' as the window shows them, and are
      // said to be what they are.
      {"UTF-16 cut short", std::string("\xFF\xFEH\0\xA9\x03i", 7), "1001000 111111 111111\n",
       "voskelin-cloud: '" + path("in") +
           "' is not valid UTF-16: it ends in the middle of a character (an odd byte at offset "
           "6); 1 byte that is no character became \"?\" (111111)" +
           kLineEnd + "voskelin-cloud: 1 character outside Windows-1252 became \"?\" (111111)" +
           kLineEnd},
      {"bad UTF-8 after the mark", "\xEF\xBB\xBFH\xFF\xFE", "1001000 111111 111111\n",
       "voskelin-cloud: '" + path("in") +
           "' is not valid UTF-8 after its byte order mark: the byte 0xFF at offset 4 begins no "
           "character; 2 bytes that are no character became \"?\" (111111)" +
           kLineEnd},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    write("in", c.bytes);
    const Outcome encoded = run("encode --text " + quote(path("in")));
    EXPECT_EQ(encoded.status, 0);
    EXPECT_EQ(encoded.out, c.cloud);
    EXPECT_EQ(encoded.err, c.err);
  }

  // Large, through a pipe: a character of three bytes cut by every read.
  std::string euros;
  for (int i = 0; i < 300000; ++i) euros += "\xE2\x82\xAC";
  write("euros", "\xEF\xBB\xBF" + euros);
#ifdef _WIN32
  const std::string cat = "type ";
#else
  const std::string cat = "cat ";
#endif
  const std::string piped = cat + quote(path("euros")) + " | " + quote(VOSKELIN_CLOUD) +
                            " encode --text > " + quote(path("cloud"));
#ifdef _WIN32
  ASSERT_EQ(std::system(("\"" + piped + "\"").c_str()), 0);
#else
  ASSERT_EQ(std::system(piped.c_str()), 0);
#endif
  std::string cloud;
  for (int i = 0; i < 300000; ++i) cloud += i == 0 ? "10000000" : " 10000000";
  EXPECT_TRUE(read("cloud") == cloud + "\n") << "the cloud of 300,000 euro signs";
  const Outcome text = run("decode --text", "cloud");
  EXPECT_EQ(text.status, 0) << text.err;
  EXPECT_TRUE(text.out == euros) << "their text, in UTF-8";

  write("words", "1001000 11\n01001  11111100");
  EXPECT_EQ(run("decode --text", "words").out, std::string("Hi\0\xC3\xBC", 5));
  write("empty", "");
  EXPECT_EQ(run("decode --text", "empty").out, std::string(1, '\0')) << "one empty word";
  write("bad", "1001000 1x");
  const Outcome bad = run("decode --text", "bad");
  EXPECT_EQ(bad.status, 1);
  EXPECT_EQ(bad.out, "H");
  EXPECT_EQ(bad.err, "voskelin-cloud: word 2: 'x' is not a valid integer value" + kLineEnd);

  // A cloud file is read as the window opens it: in the encoding it guesses,
  // a bad word named by the character the file holds.
  const struct {
    const char* name;
    std::string cloud;
    int status;
    std::string text;
    std::string err;
  } clouds[] = {
      {"UTF-8 with its mark",
       "\xEF\xBB\xBF"
       "1001000 1101001\r\n",
       0, "Hi", ""},
      {"UTF-16 LE",
       std::string("\xFF\xFE"
                   "1\0 \0"
                   "1\0\r\0\n\0",
                   12),
       0, "\x01\x01", ""},
      {"UTF-16 BE",
       std::string("\xFE\xFF\0"
                   "1\0 \0"
                   "1",
                   8),
       0, "\x01\x01", ""},
      {"a UTF-8 character", "1100001 \xC3\xA9", 1, "a",
       "voskelin-cloud: word 2: '\xC3\xA9' is not a valid integer value" + kLineEnd},
      {"UTF-16 cut short",
       std::string("\xFF\xFE"
                   "1\0 \0"
                   "1",
                   7),
       1, "\x01",
       "voskelin-cloud: 'standard input' is not valid UTF-16: it ends in the middle of a "
       "character (an odd byte at offset 6)" +
           kLineEnd},
      {"bad UTF-8 after the mark",
       "\xEF\xBB\xBF"
       "1 1\xFF",
       1, "\x01",
       "voskelin-cloud: 'standard input' is not valid UTF-8 after its byte order mark: the byte "
       "0xFF at offset 6 begins no character" +
           kLineEnd},
  };
  for (const auto& c : clouds) {
    SCOPED_TRACE(c.name);
    write("cloud in", c.cloud);
    const Outcome decoded = run("decode --text", "cloud in");
    EXPECT_EQ(decoded.status, c.status);
    EXPECT_EQ(decoded.out, c.text);
    EXPECT_EQ(decoded.err, c.err);
  }
}

// The text form in the window's other forms: eight digits a byte, UTF-8.
TEST_F(VoskelinCloud, TheTextFormSpeaksEveryFormOfTheWindow) {
  const struct {
    const char* options;
    std::string bytes;
    std::string cloud;
    std::string err;
  } cases[] = {
      {"--width 8", "Hi\xCE\xA9", "01001000 01101001 00111111\n",
       "voskelin-cloud: 1 character outside Windows-1252 became \"?\" (111111)" + kLineEnd},
      {"--width 8", std::string(1, '\0'), "00000000\n", ""},
      {"--utf8", "Hi\xCE\xA9\r\n\xF0\x9F\x98\x80",
       "1001000 1101001 11001110 10101001 11110000 10011111 10011000 10000000\n", ""},
      {"--utf8", "\xFC", "11000011 10111100\n", ""},  // Windows-1252, read as the window reads it
      {"--utf8", std::string(1, '\0'), "", ""},
      {"--width 8 --utf8", "\xE2\x82\xAC", "11100010 10000010 10101100\n", ""},
      {"--utf8 --width=8", std::string(1, '\0'), "00000000\n", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.options) + " " + c.cloud);
    write("in", c.bytes);
    const Outcome encoded =
        run(std::string("encode --text ") + c.options + " " + quote(path("in")));
    EXPECT_EQ(encoded.status, 0);
    EXPECT_EQ(encoded.out, c.cloud);
    EXPECT_EQ(encoded.err, c.err);
  }

  // Large: characters of three bytes, whose words every read cuts, there
  // and back.
  std::string euros;
  for (int i = 0; i < 300000; ++i) euros += "\xE2\x82\xAC";
  write("euros", euros);
  const Outcome cloud = run("encode --text --utf8 " + quote(path("euros")));
  ASSERT_EQ(cloud.status, 0) << cloud.err;
  EXPECT_EQ(cloud.out.size(), 300000u * 27);
  write("cloud", cloud.out);
  const Outcome back = run("decode --text --utf8", "cloud");
  EXPECT_EQ(back.status, 0) << back.err;
  EXPECT_TRUE(back.out == euros) << "their text, in UTF-8";

  const struct {
    std::string cloud;
    std::string out;
    std::string err;
  } reads[] = {
      {"11001110 10101001 100001", "\xCE\xA9!", ""},
      {"1001000 11001110 101001", "H", "voskelin-cloud: '00101001' (word 3) is not valid UTF-8"},
      {"1001000 11001110", "H", "voskelin-cloud: '11001110' (word 2) is not valid UTF-8"},
      {"10101001", "", "voskelin-cloud: '10101001' (word 1) is not valid UTF-8"},
      {"", std::string(1, '\0'), ""},
  };
  for (const auto& c : reads) {
    SCOPED_TRACE(c.cloud);
    write("words", c.cloud);
    const Outcome read = run("decode --text --utf8", "words");
    EXPECT_EQ(read.status, c.err.empty() ? 0 : 1);
    EXPECT_EQ(read.out, c.out);
    EXPECT_EQ(read.err, c.err.empty() ? c.err : c.err + kLineEnd);
  }
}

TEST_F(VoskelinCloud, AnswersHelpVersionAndWrongUsage) {
  struct Case {
    std::string arguments;
    int status;
    std::string outStart;
    std::string errStart;
  };
  const Case cases[] = {
      {"--help", 0, "Usage: voskelin-cloud encode [--width N] [--separator", ""},
      {"--version", 0, std::string("voskelin-cloud ") + voskelin::kVersionLabel, ""},
      {"", 2, "", "voskelin-cloud: missing command"},
      {"shuffle", 2, "", "voskelin-cloud: unknown command 'shuffle'"},
      {"encode a b", 2, "", "voskelin-cloud: too many arguments"},
      {"decode " + quote(path("absent")), 2, "", "voskelin-cloud: cannot open '" + path("absent")},
      {"encode --width 0", 2, "", "voskelin-cloud: --width takes a number from 1 to 32, not '0'"},
      {"encode --width=33", 2, "", "voskelin-cloud: --width takes a number from 1 to 32"},
      {"encode --width", 2, "", "voskelin-cloud: option --width needs a value"},
      {"encode --separator tab", 2, "", "voskelin-cloud: --separator takes space, newline or none"},
      {"encode --separator none", 2, "", "voskelin-cloud: --separator none needs --width"},
      {"decode --separator space", 2, "", "voskelin-cloud: --separator is for encode"},
      {"decode --wide 8", 2, "", "voskelin-cloud: unknown option '--wide'"},
      {"encode --text --width 7", 2, "", "voskelin-cloud: --text goes with --width 8 alone"},
      {"encode --text --separator space", 2, "", "voskelin-cloud: --text goes with --width 8"},
      {"encode --utf8", 2, "", "voskelin-cloud: --utf8 goes with --text"},
      {"decode --width 8 --utf8", 2, "", "voskelin-cloud: --utf8 goes with --text"},
      {"encode --text=yes", 2, "", "voskelin-cloud: unknown option '--text=yes'"},
  };
  for (const Case& c : cases) {
    const Outcome result = run(c.arguments);
    EXPECT_EQ(result.status, c.status) << c.arguments;
    EXPECT_EQ(result.out.substr(0, c.outStart.size()), c.outStart) << c.arguments;
    EXPECT_EQ(result.err.substr(0, c.errStart.size()), c.errStart) << c.arguments;
  }
}

}  // namespace
