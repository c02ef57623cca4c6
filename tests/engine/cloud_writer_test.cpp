// SPDX-License-Identifier: MIT
// The cloud written run after run against the cloud the memo reads from the
// live counts (LiveCloud::read), in every form, however the runs cut it.
#include "cloud_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "cloud_form.h"
#include "live_cloud.h"
#include "shrink.h"

namespace {

using voskelin::CloudCodePage;
using voskelin::CloudDigits;
using voskelin::CloudForm;
using voskelin::CloudWriter;
using voskelin::LiveCloud;

constexpr CloudForm kEveryForm[] = {
    {CloudDigits::Shortest, CloudCodePage::Windows1252},
    {CloudDigits::Eight, CloudCodePage::Windows1252},
    {CloudDigits::Shortest, CloudCodePage::Utf8},
    {CloudDigits::Eight, CloudCodePage::Utf8},
};

std::string formName(CloudForm Form) {
  return std::string(Form.digits == CloudDigits::Eight ? "eight digits" : "shortest digits") +
         (Form.codePage == CloudCodePage::Utf8 ? ", UTF-8" : ", Windows-1252");
}

std::string unitsShown(std::u16string_view Text) {
  std::string shown;
  for (const char16_t unit : Text) {
    if (unit >= 0x20 && unit < 0x7F) {
      shown += static_cast<char>(unit);
    } else {
      char code[8];
      std::snprintf(code, sizeof code, "\\u%04x", static_cast<unsigned>(unit));
      shown += code;
    }
  }
  return '"' + shown + '"';
}

// The cloud the memo shows of Text: the live counts' words, then a line feed.
std::string memoCloud(std::u16string_view Text, CloudForm Form) {
  LiveCloud live;
  live.reset(Text, Form);
  std::string cloud(live.size(), '#');
  live.read(Text, 0, cloud.size(), cloud.data());
  return cloud.empty() ? cloud : cloud + '\n';
}

bool allLatin1(std::u16string_view Units) {
  return std::all_of(Units.begin(), Units.end(), [](char16_t Unit) { return Unit < 0x100; });
}

// Text's cloud from a writer given runs of it cut at Cuts (offsets, in
// order); a run of Latin-1 characters goes in as bytes where AsBytes.
std::string written(std::u16string_view Text, CloudForm Form, const std::vector<size_t>& Cuts,
                    bool AsBytes) {
  CloudWriter writer(Form);
  std::string cloud;
  size_t from = 0;
  const auto run = [&](size_t To) {
    const std::u16string_view units = Text.substr(from, To - from);
    if (AsBytes && allLatin1(units)) {
      const std::string bytes(units.begin(), units.end());
      cloud += writer.write(std::string_view(bytes));
    } else {
      cloud += writer.write(units);
    }
    from = To;
  };
  for (const size_t cut : Cuts) run(std::min(cut, Text.size()));
  run(Text.size());
  cloud += writer.finish("\n");
  EXPECT_EQ(writer.size() + (cloud.empty() ? 0 : 1), cloud.size());
  return cloud;
}

TEST(CloudWriter, WritesTheCloudTheMemoShows) {
  const struct {
    const char* name;
    std::u16string text;
    std::vector<size_t> cuts;
  } rows[] = {
      {"nothing", u"", {}},
      {"line breaks alone: no word, no line end", u"\n\n", {1}},
      {"one NUL: an empty cloud in the shortest digits", std::u16string(1, u'\0'), {}},
      {"two NULs: a space", std::u16string(2, u'\0'), {1}},
      {"a NUL first, then a word", std::u16string(u"\0A", 2), {1}},
      {"lines", u"Hi\nthere\n", {2, 3}},
      {"Latin-1, C1 controls and the euro sign", u"\u00e9\u0085\u00ff\u20ac", {2}},
      {"beyond the code page", u"\u03a9\u4e2d", {1}},
      {"a surrogate pair cut by two runs", u"a\U0001F600b", {2}},
      {"a high surrogate that ends the text", u"a\xD83D", {}},
      {"a high surrogate ends a run, a byte follows", u"\xD83Dz", {1}},
      {"a lone low surrogate", u"\xDE00\xDE00", {1}},
      {"empty runs", u"ab", {0, 0, 1, 1, 2}},
  };
  for (const auto& row : rows) {
    for (const CloudForm form : kEveryForm) {
      for (const bool asBytes : {false, true}) {
        SCOPED_TRACE(std::string(row.name) + ", " + formName(form) + (asBytes ? ", bytes" : ""));
        EXPECT_EQ(written(row.text, form, row.cuts, asBytes), memoCloud(row.text, form));
      }
    }
  }
  CloudWriter writer({});
  EXPECT_EQ(writer.write(u"H"), "1001000");
  EXPECT_EQ(writer.write(std::string_view("i")), " 1101001");
  EXPECT_EQ(writer.finish("\r\n"), "\r\n");
}

// Where the writer's cloud of Text (cut at seeded random places) is not the
// memo's: what differs.
std::optional<std::string> fault(std::u16string_view Text, CloudForm Form, unsigned Seed) {
  std::mt19937 random(Seed);
  std::vector<size_t> cuts;
  for (size_t at = 0; at < Text.size(); at += 1 + random() % 7) cuts.push_back(at);
  const bool asBytes = random() % 2 == 0;
  const std::string made = written(Text, Form, cuts, asBytes);
  const std::string shown = memoCloud(Text, Form);
  if (made == shown) return std::nullopt;
  return "written \"" + made + "\", shown \"" + shown + "\"" + (asBytes ? " (as bytes)" : "");
}

// Seeded random texts of letters, line breaks, NULs, Latin-1 and C1
// characters, characters outside the code page and surrogate halves, cut
// into random runs.
TEST(CloudWriter, WritesRandomTextsAsTheMemoShowsThem) {
  static const char16_t alphabet[] = {u'a',      u' ',      u'\n',     u'\0',  u'\u0085', u'\u00e9',
                                      u'\u00ff', u'\u20ac', u'\u03a9', 0xD83D, 0xDE00};
  for (const CloudForm form : kEveryForm) {
    for (unsigned seed = 1; seed <= 200; ++seed) {
      std::mt19937 random(seed);
      std::u16string text(random() % 40, u'a');
      for (char16_t& unit : text) unit = alphabet[random() % std::size(alphabet)];
      if (const auto found = fault(text, form, seed)) {
        const std::u16string shortest = voskelin::testing::shortestFailing(
            text,
            [&](const std::u16string& Fewer) { return fault(Fewer, form, seed).has_value(); });
        FAIL() << formName(form) << ", seed " << seed << ": " << *found
               << "\nshortest failing text: " << unitsShown(shortest) << ", "
               << fault(shortest, form, seed).value_or("(no longer)");
      }
    }
  }
}

}  // namespace
