// SPDX-License-Identifier: MIT
// The cloud's form and the kind of text a timed run takes, from its command
// line: --form shortest|eight|shortest-utf8|eight-utf8 (the first, the
// window's at first start, unless told) and --text ascii|greek|cjk|emoji (ascii unless
// told: English sentences; the others sentences of Greek, of Chinese, or of
// emoji among ASCII, all beyond Windows-1252). The window takes the form by
// its Convert menu's items, with settings of the run's own, so that no run
// reads or leaves the user's.
#pragma once

#include <QSettings>
#include <QString>
#include <QTemporaryDir>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "ansi.h"
#include "cloud_form.h"
#include "form1.h"
#include "sample_text.h"

namespace voskelin::bench {

enum class TextKind { Ascii, Greek, Cjk, Emoji };

struct RunForm {
  CloudForm form;
  TextKind text = TextKind::Ascii;
  std::string name = "shortest digits, Windows-1252";  // for the printed lines
};

// Takes --form and --text out of the arguments; nothing (after saying why)
// where one names no form or text.
inline std::optional<RunForm> takeRunForm(int& argc, char** argv) {
  RunForm run;
  std::string digits = "shortest digits";
  std::string codePage = "Windows-1252";
  std::string text;
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    const bool form = std::strcmp(argv[i], "--form") == 0;
    const bool kind = std::strcmp(argv[i], "--text") == 0;
    if (!form && !kind) {
      argv[kept++] = argv[i];
      continue;
    }
    const std::string value = i + 1 < argc ? argv[++i] : "";
    if (form && (value == "shortest" || value == "eight" || value == "shortest-utf8" ||
                 value == "eight-utf8")) {
      const bool eight = value.starts_with("eight");
      run.form.digits = eight ? CloudDigits::Eight : CloudDigits::Shortest;
      digits = eight ? "eight digits" : "shortest digits";
      const bool utf8 = value.ends_with("utf8");
      run.form.codePage = utf8 ? CloudCodePage::Utf8 : CloudCodePage::Windows1252;
      codePage = utf8 ? "UTF-8" : "Windows-1252";
    } else if (kind &&
               (value == "ascii" || value == "greek" || value == "cjk" || value == "emoji")) {
      run.text = value == "greek"   ? TextKind::Greek
                 : value == "cjk"   ? TextKind::Cjk
                 : value == "emoji" ? TextKind::Emoji
                                    : TextKind::Ascii;
      text = value == "ascii" ? "" : ", " + value + " text";
    } else {
      std::fprintf(
          stderr, "%s takes %s, not '%s'\n", argv[i - 1],
          form ? "shortest, eight, shortest-utf8 or eight-utf8" : "ascii, greek, cjk or emoji",
          value.c_str());
      return std::nullopt;
    }
  }
  argc = kept;
  argv[argc] = nullptr;
  run.name = digits + ", " + codePage + text;
  return run;
}

// Settings in a folder of the run's own, gone with it; call before the
// window is made.
inline std::unique_ptr<QTemporaryDir> privateSettings() {
  auto folder = std::make_unique<QTemporaryDir>();
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder->path());
  return folder;
}

// Form chosen in Window's Convert menu.
inline void chooseForm(Tform1& Window, CloudForm Form) {
  (Form.digits == CloudDigits::Eight ? Window.mmEightDigits : Window.mmShortestDigits)->trigger();
  (Form.codePage == CloudCodePage::Utf8 ? Window.mmUtf8 : Window.mmWindows1252)->trigger();
}

// Sentences of Kind repeated to at least Units UTF-16 units, cut where a
// character ends, with a line break in place of every Every-th unit (or
// the next unit that is no half of a pair).
inline QString sampleOf(TextKind Kind, qsizetype Units, qsizetype Every) {
  if (Kind == TextKind::Ascii) {
    std::string text = sampleText(static_cast<size_t>(Units));
    for (size_t i = static_cast<size_t>(Every); i < text.size();
         i += static_cast<size_t>(Every) + 1) {
      text[i] = '\n';
    }
    return platform::fromAnsi(text);
  }
  const QString sentences =
      Kind == TextKind::Greek
          ? QStringLiteral(
                "Η γρήγορη καφέ αλεπού πηδά πάνω από τον τεμπέλη σκύλο. Ένα δυαδικό "
                "σύννεφο γράφει κάθε χαρακτήρα ως τα ψηφία των byte του. ")
      : Kind == TextKind::Cjk ? QStringLiteral(
                                    "敏捷的棕色狐狸跳过了懒狗。二进制云把每个字符写成它的字节，"
                                    "每个字节都是一个由零和一组成的词。")
                              : QStringLiteral(
                                    "Typing \U0001F600 in the memo \U0001F389 makes four bytes "
                                    "\U0001F680 a character, \U0001F44D each a word. ");
  QString text;
  text.reserve(Units + sentences.size());
  while (text.size() < Units) text += sentences;
  text.truncate(Units);
  if (text.back().isHighSurrogate()) text.chop(1);
  for (qsizetype i = Every; i < text.size(); i += Every + 1) {
    while (i < text.size() && text[i].isSurrogate()) ++i;
    if (i < text.size()) text[i] = QLatin1Char('\n');
  }
  return text;
}

// The units of Kind's sentences that make Megabytes of UTF-8.
inline qsizetype unitsOfMegabytes(TextKind Kind, long Megabytes) {
  const qsizetype bytes = static_cast<qsizetype>(Megabytes) << 20;
  switch (Kind) {
    case TextKind::Ascii:
      return bytes;
    default: {
      const QString one = sampleOf(Kind, 4096, 1 << 20);
      return static_cast<qsizetype>(static_cast<double>(bytes) * static_cast<double>(one.size()) /
                                    static_cast<double>(one.toUtf8().size()));
    }
  }
}

}  // namespace voskelin::bench
