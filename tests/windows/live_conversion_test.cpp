// SPDX-License-Identifier: MIT
// The live conversion over the two memos' models, played with seeded random
// sequences: edits, undo and redo in both memos, Binary to Text, Text to
// Binary, texts and clouds opened, errors injected into its writes, and
// switches of the cloud's form.
// After every step:
// - linked, the cloud memo holds exactly the whole conversion of the text
//   and its line break;
// - a cloud of the user's is replaced only by a change of the text (or Text
//   to Binary), never by a switch of form, and Ctrl+Z in the cloud memo then
//   brings it back;
// - the count line says what counts made from scratch say.
// A failing sequence is shrunk to the shortest that still fails, and
// printed. VOSKELIN_LIVE_SEQUENCES asks for a longer run.
#include <gtest/gtest.h>

#include <QLabel>
#include <algorithm>
#include <memory>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "ansi.h"
#include "cloud_form.h"
#include "conversion_engine.h"
#include "conversion_error.h"
#include "conversion_link.h"
#include "lazy_memo.h"
#include "live_conversion.h"
#include "memo_files.h"
#include "modal_watcher.h"
#include "read_back.h"
#include "shrink.h"
#include "utf8_error.h"

namespace {

using voskelin::LiveConversion;
using voskelin::memo::LazyMemo;

enum class Kind {
  TypeText,
  DeleteText,
  UndoText,
  RedoText,
  TypeCloud,
  DeleteCloud,
  UndoCloud,
  RedoCloud,
  BinaryToText,
  TextToBinary,
  OpenText,
  OpenCloud,
  FaultOnce,   // a typed text whose write fails once
  FaultTwice,  // and whose bringing back in step fails too
  SwitchForm,  // to form at % 4 of kForms
};

constexpr voskelin::CloudForm kForms[] = {
    {voskelin::CloudDigits::Shortest, voskelin::CloudCodePage::Windows1252},
    {voskelin::CloudDigits::Eight, voskelin::CloudCodePage::Windows1252},
    {voskelin::CloudDigits::Shortest, voskelin::CloudCodePage::Utf8},
    {voskelin::CloudDigits::Eight, voskelin::CloudCodePage::Utf8},
};

struct Op {
  Kind kind;
  uint32_t at;
  uint32_t length;
  QString text;
};

const char* nameOf(Kind Of) {
  static const char* const kNames[] = {"type in the text",
                                       "delete in the text",
                                       "undo in the text",
                                       "redo in the text",
                                       "type in the cloud",
                                       "delete in the cloud",
                                       "undo in the cloud",
                                       "redo in the cloud",
                                       "Binary to Text",
                                       "Text to Binary",
                                       "open a text",
                                       "open a cloud",
                                       "type, the write failing once",
                                       "type, the write and the mending failing",
                                       "switch to form"};
  return kNames[static_cast<int>(Of)];
}

QString visible(QString Text) {
  return Text.replace(QChar(0), QStringLiteral("\\0")).replace('\n', QStringLiteral("\\n"));
}

std::string describe(const Op& O) {
  return std::string(nameOf(O.kind)) + " at " + std::to_string(O.at) + " length " +
         std::to_string(O.length) + " \"" + visible(O.text).toStdString() + "\"";
}

class Generator {
 public:
  explicit Generator(unsigned Seed) : random_(Seed) {}

  std::vector<Op> sequence(int Length) {
    std::vector<Op> ops;
    for (int i = 0; i < Length; ++i) ops.push_back(next());
    return ops;
  }

 private:
  Op next() {
    // Each kind's weight, in the order of Kind: mostly edits, a few errors.
    static const std::discrete_distribution<int>::param_type kWeights{
        {6, 4, 3, 2, 3, 2, 2, 2, 3, 2, 2, 2, 1, 1, 2}};
    Op op{static_cast<Kind>(kinds_(random_, kWeights)),
          static_cast<uint32_t>(random_()),
          static_cast<uint32_t>(pick(6)),
          {}};
    switch (op.kind) {
      case Kind::TypeText:
      case Kind::FaultOnce:
      case Kind::FaultTwice:
        op.text = word(u"ab Z?\n\u00e9\u0085\u20ac\u03a9\U0001F600", 4);
        break;
      case Kind::OpenText:
        op.text = word(u"ab \n\u00e9\u0085\u03a9", 12);
        break;
      case Kind::TypeCloud:
        op.text = word(u"01 \nx", 4);
        break;
      case Kind::OpenCloud:
        op.text = word(u"01 \n", 24);
        break;
      default:
        break;
    }
    return op;
  }

  // Up to Longest characters of Alphabet (the emoji is one character).
  QString word(std::u16string_view Alphabet, int Longest) {
    std::vector<QString> letters;
    for (size_t i = 0; i < Alphabet.size(); ++i) {
      const bool pair = i + 1 < Alphabet.size() && QChar::isHighSurrogate(Alphabet[i]);
      letters.push_back(QString::fromUtf16(Alphabet.data() + i, pair ? 2 : 1));
      if (pair) ++i;
    }
    letters.push_back(QString(QChar(0)));
    QString made;
    const int count = 1 + pick(Longest);
    for (int i = 0; i < count; ++i) made += letters[static_cast<size_t>(pick(int(letters.size())))];
    return made;
  }

  int pick(int Below) { return std::uniform_int_distribution<int>(0, Below - 1)(random_); }

  std::mt19937 random_;
  std::discrete_distribution<int> kinds_;
};

// The two memos as the window has them, the live conversion over their
// models, and the count line.
class PairedMemos {
 public:
  PairedMemos() {
    text_.setLines({"text goes here"});
    cloud_.setLines({"this will spit out the binary cloud"});
    conversion_ = std::make_unique<LiveConversion>(text_.model(), cloud_.model());
    link_ = std::make_unique<voskelin::ConversionLink>(&text_, &cloud_, conversion_.get(), &line_);
    conversion_->beforeCloudWrite = [this] {
      if (faults_ > 0) {
        --faults_;
        throw std::runtime_error("injected");
      }
    };
  }
  ~PairedMemos() {
    link_.reset();
    conversion_.reset();
  }
  PairedMemos(const PairedMemos&) = delete;
  PairedMemos& operator=(const PairedMemos&) = delete;

  std::optional<std::string> play(const std::vector<Op>& Ops) {
    for (size_t i = 0; i < Ops.size(); ++i) {
      if (auto fault = step(Ops[i])) return "step " + std::to_string(i + 1) + ": " + *fault;
    }
    return std::nullopt;
  }

 private:
  static bool isCloudOp(Kind Of) {
    return Of == Kind::TypeCloud || Of == Kind::DeleteCloud || Of == Kind::UndoCloud ||
           Of == Kind::RedoCloud || Of == Kind::OpenCloud;
  }

  std::optional<std::string> step(const Op& O) {
    const uint64_t cloudRevision = cloud_.model().revision();
    voskelin::memo::MemoModel& text = text_.model();
    voskelin::memo::MemoModel& cloud = cloud_.model();
    const auto at = [&](const voskelin::memo::MemoModel& In) {
      return static_cast<qsizetype>(O.at % static_cast<uint32_t>(In.size() + 1));
    };
    switch (O.kind) {
      case Kind::FaultOnce:
      case Kind::FaultTwice:
        faults_ = O.kind == Kind::FaultOnce ? 1 : 2;
        [[fallthrough]];
      case Kind::TypeText:
        text.replace(at(text), at(text), O.text);
        faults_ = 0;
        break;
      case Kind::DeleteText:
        text.replace(at(text), at(text) + O.length, QString());
        break;
      case Kind::UndoText:
        text.undo();
        break;
      case Kind::RedoText:
        text.redo();
        break;
      case Kind::TypeCloud:
        cloud.replace(at(cloud), at(cloud), O.text);
        break;
      case Kind::DeleteCloud:
        cloud.replace(at(cloud), at(cloud) + O.length, QString());
        break;
      case Kind::UndoCloud:
        cloud.undo();
        break;
      case Kind::RedoCloud:
        cloud.redo();
        break;
      case Kind::BinaryToText:
        if (auto fault = binaryToText(O.at % 2 == 0)) return fault;
        break;
      case Kind::TextToBinary:
        conversion_->showWhole();
        break;
      case Kind::OpenText:
        text.open(O.text);
        break;
      case Kind::OpenCloud:
        cloud.write(O.text);
        break;
      case Kind::SwitchForm:
        conversion_->setForm(kForms[O.at % std::size(kForms)]);
        break;
    }
    return check(O, cloud_.model().revision() != cloudRevision);
  }

  // As the window's Binary to Text reads the cloud memo back. Where the text
  // gives back its own characters, Shared writes them as the window does (a
  // text made from the old one's bytes or units); either way,
  // they must be the text read back as bytes.
  std::optional<std::string> binaryToText(bool Shared) {
    const voskelin::platform::Going go = [](double) { return true; };
    std::string bytes;
    const voskelin::CloudCodePage codePage = conversion_->form().codePage;
    const bool own = conversion_->readsTextsCloud();
    const std::shared_ptr<const voskelin::memo::JoinedLines> joined =
        own ? voskelin::ownTextJoined(text_.model().text().frozen(), codePage, go) : nullptr;
    const std::shared_ptr<const voskelin::memo::JoinedUnits> units =
        own && !joined ? voskelin::ownUnitsJoined(text_.model().text().frozen(), codePage, go)
                       : nullptr;
    try {
      bytes = own ? voskelin::bytesOfOwnText(text_.model().text().frozen(), codePage, go)
                  : voskelin::platform::bytesOfCloud(cloud_.model().text().frozen(), go);
      if (codePage == voskelin::CloudCodePage::Utf8 && !own) {
        voskelin::checkUtf8(bytes, cloud_.model().text());
      }
    } catch (const voskelin::ConversionError&) {
      return std::nullopt;  // reported; neither memo changes
    } catch (const voskelin::Utf8Error&) {
      return std::nullopt;
    }
    if (bytes.empty()) bytes.push_back('\0');
    const QString back = codePage == voskelin::CloudCodePage::Utf8
                             ? QString::fromUtf8(bytes)
                             : voskelin::platform::fromAnsi(bytes);
    if (joined) {
      std::string read(static_cast<size_t>(joined->size()), '\0');
      joined->read(0, joined->size(), read.data());
      if (QString::fromLatin1(read) != back + '\n') {
        return "Binary to Text shares \"" + visible(QString::fromLatin1(read)).toStdString() +
               "\", not the text read back \"" + visible(back + '\n').toStdString() + "\"";
      }
    }
    if (units) {
      QString read(units->size(), Qt::Uninitialized);
      units->readUnits(0, units->size(), read.data());
      if (read != back + '\n') {
        return "Binary to Text shares \"" + visible(read).toStdString() +
               "\", not the text read back \"" + visible(back + '\n').toStdString() + "\"";
      }
    }
    if (joined && Shared) {
      conversion_->readBack(joined);
    } else if (units && Shared) {
      conversion_->readBack(units);
    } else if (codePage == voskelin::CloudCodePage::Utf8) {
      conversion_->readBack(back + '\n');
    } else if (std::none_of(bytes.cbegin(), bytes.cend(), [](char B) {
                 return static_cast<uchar>(B) >= 0x80 && static_cast<uchar>(B) <= 0x9F;
               })) {
      conversion_->readBack(bytes + '\n');
    } else {
      conversion_->readBack(back + '\n');
    }
    return std::nullopt;
  }

  // In the first form as Text to Binary makes it of the memo's lines, in
  // the others of the text whole.
  QString wholeCloud() const {
    const voskelin::CloudForm form = conversion_->form();
    const QString text = text_.model().toString();
    QString whole = QString::fromStdString(
        form == voskelin::CloudForm{}
            ? voskelin::ConversionEngine().TextToCloud(voskelin::platform::ansiLinesOf(text_))
            : voskelin::cloudOfText(text.toStdU16String(), form));
    return whole.isEmpty() ? whole : whole + '\n';
  }

  // The count line's text for what the memos hold, counted here.
  QString countsFromScratch() const {
    voskelin::Counts counts;
    counts.codePage = conversion_->form().codePage;
    const bool utf8 = counts.codePage == voskelin::CloudCodePage::Utf8;
    const QString text = text_.model().toString();
    for (qsizetype i = 0; i < text.size(); ++i) {
      const bool pair =
          text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
      ++counts.characters;
      const bool lone = text[i].isSurrogate() && !pair;
      if (lone || (!utf8 && (pair || (voskelin::platform::toAnsi(text.mid(i, 1)) == "?" &&
                                      text[i] != QLatin1Char('?'))))) {
        ++counts.lost;
      }
      if (pair) ++i;
    }
    const QString cloud = cloud_.model().toString();
    size_t spaces = 0;
    size_t shown = 0;
    for (const QChar c : cloud) {
      spaces += c == QLatin1Char(' ') ? 1 : 0;
      counts.digits += c.isDigit() && c.unicode() < 128 ? 1 : 0;
      shown += c == QLatin1Char('\n') ? 0 : 1;
    }
    counts.words = shown == 0 ? 0 : spaces + 1;
    return voskelin::countLines(counts).join('\n');
  }

  // CloudChanged: the step changed the cloud memo, even to the same text.
  std::optional<std::string> check(const Op& O, bool CloudChanged) {
    const QString cloud = cloud_.model().toString();
    if (conversion_->isLinked() && cloud != wholeCloud()) {
      return "linked, the cloud memo holds \"" + visible(cloud).toStdString() +
             "\", not the text's cloud \"" + visible(wholeCloud()).toStdString() + "\"";
    }
    // Whose the cloud is, as the user sees it: theirs from their own change
    // of it on, until a change of the text replaces it, or Binary to Text
    // makes a text whose cloud it is.
    if (isCloudOp(O.kind)) {
      if (CloudChanged) {
        users_ = cloud.isEmpty() ? std::nullopt : std::optional<QString>(cloud);
      }
    } else if (users_ && O.kind == Kind::BinaryToText && cloud != *users_) {
      return "Binary to Text changed the user's cloud";
    } else if (users_ && O.kind != Kind::BinaryToText &&
               (cloud != *users_ || conversion_->isLinked())) {
      // Replaced, as a step that Ctrl+Z in the cloud memo takes back.
      cloud_.model().undo();
      if (cloud_.model().toString() != *users_) {
        return "Ctrl+Z in the cloud memo gave \"" +
               visible(cloud_.model().toString()).toStdString() + "\", not the user's cloud \"" +
               visible(*users_).toStdString() + "\"";
      }
      cloud_.model().redo();
      if (cloud_.model().toString() != cloud) return "Ctrl+Y in the cloud memo did not redo";
      // Redone by the user, the cloud is theirs: Text to Binary takes it
      // back, as the step had left it.
      conversion_->showWhole();
      users_.reset();
    } else if (users_ && O.kind == Kind::BinaryToText && cloud == wholeCloud()) {
      users_.reset();
    }
    if (conversion_->holdsUsersCloud() != users_.has_value()) {
      return std::string("the live conversion ") +
             (users_ ? "takes the user's cloud for its own" : "takes its cloud for the user's");
    }
    if (line_.toolTip() != countsFromScratch()) {
      return "the count line says \"" + visible(line_.toolTip()).toStdString() + "\", not \"" +
             visible(countsFromScratch()).toStdString() + "\"";
    }
    return std::nullopt;
  }

  LazyMemo text_;
  LazyMemo cloud_;
  QLabel line_;
  std::unique_ptr<LiveConversion> conversion_;
  std::unique_ptr<voskelin::ConversionLink> link_;
  int faults_ = 0;
  std::optional<QString> users_;  // the user's cloud, while the cloud memo holds it
};

TEST(LiveConversion, FollowsSeededRandomStepsInBothMemos) {
  voskelin::testing::ModalWatcher watcher;  // closes the reports of injected errors
  const int asked = qEnvironmentVariableIntValue("VOSKELIN_LIVE_SEQUENCES");
  const int sequences = asked > 0 ? asked : 250;
  constexpr int kLength = 40;
  for (int seed = 1; seed <= sequences; ++seed) {
    const std::vector<Op> ops = Generator(static_cast<unsigned>(seed)).sequence(kLength);
    const std::optional<std::string> fault = PairedMemos().play(ops);
    if (fault) {
      const std::vector<Op> shortest =
          voskelin::testing::shortestFailing(ops, [](const std::vector<Op>& Candidate) {
            return PairedMemos().play(Candidate).has_value();
          });
      std::string report =
          "seed " + std::to_string(seed) + ": " + *fault + "\nshortest failing sequence:\n";
      for (const Op& o : shortest) report += "  " + describe(o) + "\n";
      report += "which fails " + PairedMemos().play(shortest).value_or("(no longer)");
      FAIL() << report;
    }
  }
  EXPECT_FALSE(watcher.boxes.empty()) << "no injected error was reported";
}

}  // namespace

// Hears the cloud memo's changes: the start of what each removed.
class RemovedStarts final : public voskelin::memo::MemoModel::Listener {
 public:
  void textChanged(const voskelin::memo::TextChange& Change) override {
    QString start(std::min<qsizetype>(Change.removed.size(), 64), Qt::Uninitialized);
    Change.removed.read(0, start.size(), start.data());
    starts.push_back(start);
  }
  std::vector<QString> starts;
};

// A change of a text that Binary to Text made from the old text's bytes, too
// long to follow word by word, shows the whole cloud anew; the cloud memo's
// followers hear that the cloud it replaced was the text's cloud before the
// change.
TEST(LiveConversion, ALongChangeOfATextReadBackTellsTheCloudAsItWas) {
  LazyMemo text;
  LazyMemo cloud;
  LiveConversion conversion(text.model(), cloud.model());
  std::string bytes;
  // Lines of 80 characters, more of them than the change removes.
  for (int i = 0; bytes.size() < (size_t{1} << 22) / 80 * 81 + 2000; ++i) {
    bytes += static_cast<char>('0' + i % 10);
    if (i % 80 == 79) bytes += '\n';
  }
  text.model().open(
      voskelin::memo::ChangedText::latin1(std::make_shared<const std::string>(std::move(bytes))));
  ASSERT_TRUE(conversion.readsTextsCloud());
  const auto joined =
      voskelin::ownTextJoined(text.model().text().frozen(), voskelin::CloudCodePage::Windows1252,
                              [](double) { return true; });
  ASSERT_TRUE(joined);
  conversion.readBack(joined);
  ASSERT_TRUE(conversion.readsTextsCloud()) << "the text's own cloud stays linked";
  const QString cloudBefore = cloud.model().text().mid(0, 64);
  ASSERT_TRUE(cloudBefore.startsWith("110000 110001 110010")) << cloudBefore.toStdString();

  RemovedStarts heard;
  cloud.model().addListener(&heard);
  text.model().replace(0, (qsizetype{1} << 22) + 1, QString());
  cloud.model().removeListener(&heard);
  ASSERT_FALSE(heard.starts.empty());
  EXPECT_EQ(heard.starts.front(), cloudBefore);
  EXPECT_EQ(
      cloud.model().text().mid(0, 64),
      QString::fromLatin1(voskelin::cloudOfText(text.model().text().mid(0, 20).toStdU16String(),
                                                voskelin::CloudForm{}))
          .left(64));
}
