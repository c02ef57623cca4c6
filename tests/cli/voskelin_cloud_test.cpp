// SPDX-License-Identifier: MIT
// The command-line filter as a user runs it: files in, files out, exit status.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace {

namespace fs = std::filesystem;

struct Outcome {
  int status;
  std::string out;
  std::string err;
};

class VoskelinCloud : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("voskelin-cloud-test-" +
               std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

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

  // Runs the program with Arguments (and standard input from Input, if any).
  Outcome run(const std::string& Arguments, const std::string& Input = "") const {
    std::string command = std::string("'") + VOSKELIN_CLOUD + "' " + Arguments;
    if (!Input.empty()) command += " < '" + path(Input) + "'";
    command += " > '" + path("stdout") + "' 2> '" + path("stderr") + "'";
    const int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, read("stdout"), read("stderr")};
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
    const Outcome encoded = run("encode '" + path("in") + "'");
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
  EXPECT_EQ(run("encode '" + path("empty") + "'").out, "");
  write("breaks", "\r\n\n");
  EXPECT_EQ(run("decode '" + path("breaks") + "'").out, "");
}

TEST_F(VoskelinCloud, ReportsABadWordWithItsPositionAndExitsWithOne) {
  // A long first word straddles the read chunks before the bad one comes.
  write("cloud", std::string(300000, '0') + "1001000 1101001 10\n 2x");
  const Outcome bad = run("decode '" + path("cloud") + "'");
  EXPECT_EQ(bad.status, 1);
  EXPECT_EQ(bad.err, "voskelin-cloud: word 4: 'x' is not a valid integer value\n");
  EXPECT_EQ(bad.out, "\x48i\x02");

  // An escape character in the quote reaches the terminal as its symbol.
  write("escape", "1 [\x1b");
  EXPECT_EQ(run("decode '" + path("escape") + "'").err,
            "voskelin-cloud: word 2: '\xE2\x90\x9B' is not a valid integer value\n");
}

TEST_F(VoskelinCloud, AnswersHelpVersionAndWrongUsage) {
  struct Case {
    std::string arguments;
    int status;
    std::string outStart;
    std::string errStart;
  };
  const Case cases[] = {
      {"--help", 0, "Usage: voskelin-cloud encode [FILE]", ""},
      {"--version", 0, "voskelin-cloud 0.3", ""},
      {"", 2, "", "voskelin-cloud: missing command"},
      {"shuffle", 2, "", "voskelin-cloud: unknown command 'shuffle'"},
      {"encode a b", 2, "", "voskelin-cloud: too many arguments"},
      {"decode '" + path("absent") + "'", 2, "", "voskelin-cloud: cannot open '" + path("absent")},
  };
  for (const Case& c : cases) {
    const Outcome result = run(c.arguments);
    EXPECT_EQ(result.status, c.status) << c.arguments;
    EXPECT_EQ(result.out.substr(0, c.outStart.size()), c.outStart) << c.arguments;
    EXPECT_EQ(result.err.substr(0, c.errStart.size()), c.errStart) << c.arguments;
  }
}

}  // namespace
