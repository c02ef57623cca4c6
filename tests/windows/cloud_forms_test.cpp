// SPDX-License-Identifier: MIT
// The cloud's four forms in the window: chosen in the Convert menu by keys
// and by the mouse, remembered between runs, and followed by everything that
// shows or makes a cloud; Binary to Text in UTF-8, and a switch of form over
// a cloud of the user's.
#include <gtest/gtest.h>

#include "qt_printers.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "cloud_form.h"
#include "file_bytes.h"
#include "file_dialog_driver.h"
#include "file_drop.h"
#include "form1.h"
#include "main_window_test.h"
#include "modal_watcher.h"

namespace {

using voskelin::CloudCodePage;
using voskelin::CloudDigits;
using voskelin::CloudForm;
using voskelin::testing::ModalWatcher;
using Span = std::pair<qsizetype, qsizetype>;

class CloudForms : public voskelin::testing::MainWindowTest {
 protected:
  // The focus on Widget, in the window active again after a message box,
  // as the desktop makes it.
  void focus(QWidget* Widget) {
    form_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
    Widget->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == Widget; }, 2000));
  }

  // The text as the user's edit, so that the cloud follows.
  void setText(const QString& Text) {
    focus(form_->memText);
    form_->memText->model().replace(0, static_cast<int>(form_->memText->model().toString().size()),
                                    Text);
  }

  // Pastes Cloud over the cloud memo's text with Ctrl+V.
  void pasteCloud(const QString& Cloud) {
    QGuiApplication::clipboard()->setText(Cloud);
    form_->memBinary->setFocus(Qt::MouseFocusReason);
    form_->memBinary->selectAll();
    QTest::keyClick(form_->memBinary, Qt::Key_V, Qt::ControlModifier);
  }

  // The menu items of Form, checked by their own trigger.
  void choose(CloudForm Form) {
    (Form.digits == CloudDigits::Eight ? form_->mmEightDigits : form_->mmShortestDigits)->trigger();
    (Form.codePage == CloudCodePage::Utf8 ? form_->mmUtf8 : form_->mmWindows1252)->trigger();
  }

  [[nodiscard]] CloudForm checked() const {
    return {form_->mmEightDigits->isChecked() ? CloudDigits::Eight : CloudDigits::Shortest,
            form_->mmUtf8->isChecked() ? CloudCodePage::Utf8 : CloudCodePage::Windows1252};
  }

  // The window closed and made again, as the next run makes it.
  void reopen() {
    voskelin::form1 = nullptr;
    form_.reset();
    form_ = std::make_unique<voskelin::Tform1>();
    voskelin::form1 = form_.get();
    form_->show();
    form_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
  }

  // The cloud of the text memo in the window's form, as the memo holds it.
  [[nodiscard]] QString cloudOfText(CloudForm Form) const {
    const std::string cloud =
        voskelin::cloudOfText(form_->memText->model().toString().toStdU16String(), Form);
    return cloud.empty() ? QString() : QString::fromLatin1(cloud) + '\n';
  }

  voskelin::testing::ListingWatch listings_;  // tells when a file dialog has listed its folder
};

// Types Text as one key that makes it, as a keyboard layout or an input
// method does for a letter beyond ASCII.
void typeText(QWidget* Widget, const QString& Text) {
  QTest::sendKeyEvent(QTest::Press, Widget, Qt::Key_unknown, Text, Qt::NoModifier);
  QTest::sendKeyEvent(QTest::Release, Widget, Qt::Key_unknown, Text, Qt::NoModifier);
}

bool waitShown(QWidget* Widget) {
  return QTest::qWaitFor([&] { return Widget->isVisible(); }, 2000);
}

bool waitHidden(QWidget* Widget) {
  return QTest::qWaitFor([&] { return !Widget->isVisible(); }, 2000);
}

// Alt+F opens File, Right goes on to Convert, and Letter picks its item.
void chooseByKeys(voskelin::Tform1& Form, Qt::Key Letter) {
  QTest::keyClick(Form.memText, Qt::Key_F, Qt::AltModifier);
  ASSERT_TRUE(waitShown(Form.File1));
  QTest::keyClick(Form.File1, Qt::Key_Right);
  ASSERT_TRUE(waitShown(Form.N1));
  QTest::keyClick(Form.N1, Letter);
  ASSERT_TRUE(waitHidden(Form.N1));
}

// A click on Convert in the menu bar, then one on Item.
void chooseByClicks(voskelin::Tform1& Form, QAction* Item) {
  QMenuBar* bar = Form.MainMenu1;
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(Form.N1->menuAction()).center());
  ASSERT_TRUE(waitShown(Form.N1));
  QTest::mouseClick(Form.N1, Qt::LeftButton, {}, Form.N1->actionGeometry(Item).center());
  ASSERT_TRUE(waitHidden(Form.N1));
}

TEST_F(CloudForms, TheConvertMenuChoosesThemByKeysAndByClicks) {
  EXPECT_EQ(checked(), CloudForm{}) << "the first form at first start";
  std::set<QString> mnemonics;
  for (QAction* item : form_->N1->actions()) {
    if (item->isSeparator()) continue;
    const QString mnemonic = QKeySequence::mnemonic(item->text()).toString();
    if (mnemonic.isEmpty()) continue;  // the conversions, which have none
    EXPECT_TRUE(mnemonics.insert(mnemonic).second) << "two items on " << mnemonic.toStdString();
  }
  EXPECT_EQ(mnemonics.size(), 5u) << "Autocopy and the four forms";
  QTest::keyClicks(form_->memText, "Hi");
  ASSERT_EQ(form_->memBinary->model().toString(), "1001000 1101001\n");

  chooseByKeys(*form_, Qt::Key_E);
  EXPECT_EQ(checked(), (CloudForm{CloudDigits::Eight, CloudCodePage::Windows1252}));
  EXPECT_FALSE(form_->mmShortestDigits->isChecked());
  EXPECT_EQ(form_->memBinary->model().toString(), "01001000 01101001\n");

  chooseByKeys(*form_, Qt::Key_U);
  EXPECT_EQ(checked(), (CloudForm{CloudDigits::Eight, CloudCodePage::Utf8}));
  form_->memText->setFocus();
  typeText(form_->memText, QString::fromUtf8("\xCE\xA9"));
  EXPECT_EQ(form_->memBinary->model().toString(), "01001000 01101001 11001110 10101001\n")
      << "typing goes on in the form";

  chooseByClicks(*form_, form_->mmShortestDigits);
  EXPECT_EQ(checked(), (CloudForm{CloudDigits::Shortest, CloudCodePage::Utf8}));
  EXPECT_EQ(form_->memBinary->model().toString(), "1001000 1101001 11001110 10101001\n");

  chooseByClicks(*form_, form_->mmWindows1252);
  EXPECT_EQ(checked(), CloudForm{});
  EXPECT_EQ(form_->memBinary->model().toString(), "1001000 1101001 111111\n");
  form_->memText->setFocus();
  QTest::keyClick(form_->memText, Qt::Key_Backspace);
  EXPECT_EQ(form_->memBinary->model().toString(), "1001000 1101001\n");
}

// Each character after an "A" in the four forms: the cloud, the band, the
// counts, the red wave, and Binary to Text of the text's own cloud and of
// the same cloud pasted, each giving the text back.
TEST_F(CloudForms, EveryCharacterInEveryFormLinksCountsAndReadsBack) {
  const CloudForm forms[] = {
      {CloudDigits::Shortest, CloudCodePage::Windows1252},
      {CloudDigits::Eight, CloudCodePage::Windows1252},
      {CloudDigits::Shortest, CloudCodePage::Utf8},
      {CloudDigits::Eight, CloudCodePage::Utf8},
  };
  const struct {
    const char* name;
    QString character;
    const char* clouds[4];  // the character's words, in forms' order
    bool lost[4];           // it becomes '?'
  } rows[] = {
      {"ASCII", "i", {"1101001", "01101001", "1101001", "01101001"}, {}},
      {"e acute",
       QString::fromUtf8("\xC3\xA9"),
       {"11101001", "11101001", "11000011 10101001", "11000011 10101001"},
       {}},
      {"euro sign",
       QString::fromUtf8("\xE2\x82\xAC"),
       {"10000000", "10000000", "11100010 10000010 10101100", "11100010 10000010 10101100"},
       {}},
      {"omega",
       QString::fromUtf8("\xCE\xA9"),
       {"111111", "00111111", "11001110 10101001", "11001110 10101001"},
       {true, true}},
      {"CJK",
       QString::fromUtf8("\xE4\xB8\xAD"),
       {"111111", "00111111", "11100100 10111000 10101101", "11100100 10111000 10101101"},
       {true, true}},
      {"emoji",
       QString::fromUtf8("\xF0\x9F\x98\x80"),
       {"111111", "00111111", "11110000 10011111 10011000 10000000",
        "11110000 10011111 10011000 10000000"},
       {true, true}},
      {"a lone surrogate",
       QString(QChar(0xD83D)),
       {"111111", "00111111", "111111", "00111111"},
       {true, true, true, true}},
  };
  ModalWatcher watcher;  // answers "Text copied to the clipboard"
  for (const auto& row : rows) {
    for (size_t f = 0; f < std::size(forms); ++f) {
      const CloudForm form = forms[f];
      SCOPED_TRACE(std::string(row.name) + (f % 2 ? ", eight digits" : ", shortest") +
                   (f >= 2 ? ", UTF-8" : ", Windows-1252"));
      choose(form);
      const QString text = "A" + row.character;
      setText(text);
      const QString first = form.digits == CloudDigits::Eight ? "01000001" : "1000001";
      const QString cloud = first + ' ' + row.clouds[f];
      ASSERT_EQ(form_->memBinary->model().toString(), cloud + '\n');
      form_->memText->select(1, 1);
      EXPECT_EQ(form_->memBinary->band(), Span(first.size() + 1, cloud.size()));
      EXPECT_EQ(form_->memText->isMarked(1), row.lost[f] && f < 2) << "no wave in UTF-8";
      const QString counts = form_->lblCounts->toolTip();
      EXPECT_TRUE(counts.startsWith(QStringLiteral("2 characters\n%1 words\n%2 digits")
                                        .arg(cloud.count(' ') + 1)
                                        .arg(cloud.size() - cloud.count(' '))))
          << counts.toStdString();
      EXPECT_EQ(counts.contains("(each becomes \"?\")"), row.lost[f]) << counts.toStdString();
      if (f >= 2 && QString(row.clouds[f]).contains(' ')) {
        focus(form_->memBinary);
        form_->memBinary->setCursorPosition(cloud.size());
        EXPECT_TRUE(form_->lblCounts->toolTip().contains(
            QStringLiteral("byte %1 of %1 of '%2'").arg(cloud.count(' ')).arg(row.character)))
            << form_->lblCounts->toolTip().toStdString();
      }
      // Read back, the text comes back: a character the code page lacks as '?'.
      const QString back = "A" + (row.lost[f] ? QString("?") : row.character) + '\n';
      form_->btnKWM->click();
      EXPECT_EQ(form_->memText->model().toString(), back) << "from the text's own cloud";
      pasteCloud(cloud);
      form_->btnKWM->click();
      EXPECT_EQ(form_->memText->model().toString(), back) << "from the cloud pasted";
    }
  }
}

// Binary to Text of the text's own cloud, which shares the text's bytes
// where it gives back the same characters, against reading the same cloud
// as the user's, in every form, for seeded random texts (line breaks, NUL,
// the characters of 0x80 to 0x9F that Windows-1252 has not, characters
// beyond Latin-1, a surrogate pair and lone halves); then typing, Ctrl+Z, Ctrl+Y, Backspace and a
// second Binary to Text on the text each gave, as the user makes them.
TEST_F(CloudForms, BinaryToTextOfTheTextsOwnCloudMatchesReadingItsCloudInEveryForm) {
  const CloudForm forms[] = {
      {CloudDigits::Shortest, CloudCodePage::Windows1252},
      {CloudDigits::Eight, CloudCodePage::Windows1252},
      {CloudDigits::Shortest, CloudCodePage::Utf8},
      {CloudDigits::Eight, CloudCodePage::Utf8},
  };
  // The first eight are Latin-1 without the code page's gaps.
  const std::u16string_view alphabet[] = {
      u"a",      u"Z",      u"\n",     u"\n",         std::u16string_view(u"\0", 1),
      u"\u00e9", u"\u00ff", u"\u00a0", u"\u0081",     u"\u0085",
      u"\u20ac", u"\u03a9", u"\uffff", u"\U0001F600", u"\xD83D",
      u"\xDE00"};
  ModalWatcher watcher;  // a message would wait for an answer: it is closed, and fails below
  form_->mmCTC->setChecked(false);
  std::mt19937 random(45);
  for (const CloudForm form : forms) {
    choose(form);
    for (int run = 0; run < 30; ++run) {
      std::u16string units;
      for (int n = std::uniform_int_distribution<int>(1, 12)(random); n > 0; --n) {
        // Mostly Latin-1 without the code page's gaps, which the text gives
        // back as it is; else any, beyond Latin-1 too.
        const size_t most = std::bernoulli_distribution(0.7)(random) ? 8 : std::size(alphabet);
        units += alphabet[std::uniform_int_distribution<size_t>(0, most - 1)(random)];
      }
      const QString text = QString::fromStdU16String(units);
      SCOPED_TRACE("text \"" + text.toStdString() + "\", form " +
                   std::to_string(static_cast<int>(form.digits)) +
                   std::to_string(static_cast<int>(form.codePage)));
      const auto play = [&](bool FromTheText) {
        form_->memText->model().write(text);
        form_->btnTTB->click();
        if (!FromTheText) form_->memBinary->model().write(form_->memBinary->model().toString());
        EXPECT_EQ(form_->memBinary->model().text().isSource(), FromTheText);
        std::vector<QString> seen;
        const auto see = [&] {
          seen.push_back(form_->memText->model().toString());
          seen.push_back(form_->memBinary->model().toString());
        };
        form_->btnKWM->click();
        see();
        focus(form_->memText);
        QTest::keyClick(form_->memText, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(form_->memText, "xy");
        see();
        QTest::keySequence(form_->memText, QKeySequence::Undo);
        see();
        QTest::keySequence(form_->memText, QKeySequence::Undo);  // Binary to Text taken back
        see();
        QTest::keySequence(form_->memText, QKeySequence::Redo);
        see();
        QTest::keyClick(form_->memText, Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClick(form_->memText, Qt::Key_Delete);
        see();
        form_->btnKWM->click();  // the second
        see();
        QTest::keySequence(form_->memText, QKeySequence::Undo);
        see();
        return seen;
      };
      const std::vector<QString> shared = play(true);
      const std::vector<QString> read = play(false);
      ASSERT_EQ(shared, read);
    }
  }
  EXPECT_TRUE(watcher.boxes.empty());
}

TEST_F(CloudForms, Utf8BinaryToTextNamesTheWordWhereTheBytesBreak) {
  choose({CloudDigits::Shortest, CloudCodePage::Utf8});
  setText("keep");
  const struct {
    const char* cloud;
    const char* message;
  } cases[] = {
      {"1001000 11001110 101001", "'101001' (word 3) is not valid UTF-8."},
      {"11001110", "'11001110' (word 1) is not valid UTF-8."},
      {"1001000 10101001 1001000", "'10101001' (word 2) is not valid UTF-8."},
      {"11000000 10000000", "'11000000' (word 1) is not valid UTF-8."},
      {"1100001 11001110\n 1100\n1001", "'11001001' (word 3) is not valid UTF-8."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cloud);
    pasteCloud(c.cloud);
    ModalWatcher watcher;
    form_->btnKWM->click();
    ASSERT_EQ(watcher.boxes.size(), 1u);
    EXPECT_EQ(watcher.boxes[0].text, c.message);
    EXPECT_EQ(watcher.boxes[0].icon, QMessageBox::Critical);
    EXPECT_EQ(form_->memText->model().toString(), "keep") << "the text stays as it was";
  }
  ModalWatcher watcher;
  pasteCloud("11001110 10101001 0100001");
  form_->btnKWM->click();
  EXPECT_EQ(form_->memText->model().toString(), QString::fromUtf8("\xCE\xA9!\n"));
}

TEST_F(CloudForms, ASwitchReplacesNothingOfTheUsersCloud) {
  const QString designsLine = form_->memBinary->model().toString();
  choose({CloudDigits::Eight, CloudCodePage::Windows1252});
  EXPECT_EQ(form_->memBinary->model().toString(), designsLine) << "the design's line stays";
  setText("Hi");
  pasteCloud("101 11");
  choose({CloudDigits::Shortest, CloudCodePage::Utf8});
  EXPECT_EQ(form_->memBinary->model().toString(), "101 11") << "the user's cloud stays";
  form_->memText->setFocus();
  QTest::keyClicks(form_->memText, "!");
  EXPECT_EQ(form_->memBinary->model().toString(), cloudOfText(checked()));
  form_->memBinary->setFocus();
  QTest::keyClick(form_->memBinary, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(form_->memBinary->model().toString(), "101 11")
      << "Ctrl+Z brings the user's cloud back";
}

TEST_F(CloudForms, AreRememberedAndAnythingElseReadsAsTheFirstForm) {
  chooseByKeys(*form_, Qt::Key_E);
  chooseByKeys(*form_, Qt::Key_U);
  reopen();
  EXPECT_EQ(checked(), (CloudForm{CloudDigits::Eight, CloudCodePage::Utf8}));
  setText(QString::fromUtf8("\xCE\xA9"));
  EXPECT_EQ(form_->memBinary->model().toString(), "11001110 10101001\n");

  QSettings kept(QSettings::IniFormat, QSettings::UserScope, "Voskelin", "Voskelin");
  const QString file = kept.fileName();
  EXPECT_TRUE(file.endsWith("/Voskelin/Voskelin.ini")) << file.toStdString();
  const struct {
    const char* name;
    std::function<void()> damage;
  } cases[] = {
      {"foreign values",
       [&] {
         kept.setValue("Cloud/Digits", "8");
         kept.setValue("Cloud/CodePage", 65001);
         kept.sync();
       }},
      {"values of another case",
       [&] {
         kept.setValue("Cloud/Digits", "EIGHT");
         kept.setValue("Cloud/CodePage", "utf-8");
         kept.sync();
       }},
      {"a damaged file",
       [&] {
         ASSERT_TRUE(voskelin::testing::writeFile(
             file, QByteArray("\xff\xfe[Cloud\0 Digits=\n=eight", 24)));
       }},
      {"a value Qt would load as a stored variant of an unknown type",
       [&] {
         ASSERT_TRUE(voskelin::testing::writeFile(
             file, "[Cloud]\nCodePage=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\x10)\nDigits=eight\n"));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    chooseByKeys(*form_, Qt::Key_E);
    chooseByKeys(*form_, Qt::Key_U);
    c.damage();
    reopen();
    EXPECT_EQ(checked(), CloudForm{});
    setText("Hi");
    EXPECT_EQ(form_->memBinary->model().toString(), "1001000 1101001\n");
  }
}

// Text to Binary, Autocopy, Export Binary Data and screen readers give the
// cloud in the form chosen.
TEST_F(CloudForms, EveryRoadOutOfTheWindowGivesTheCloudInTheForm) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  choose({CloudDigits::Eight, CloudCodePage::Windows1252});
  form_->memText->setFocus();
  QTest::keyClicks(form_->memText, "Hi");
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "01001000 01101001\n") << "Autocopy";
  chooseByClicks(*form_, form_->mmUtf8);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "01001000 01101001\n")
      << "ASCII is the same in UTF-8";
  form_->memText->setFocus();
  typeText(form_->memText, QString::fromUtf8("\xE2\x82\xAC"));
  const QString cloud = "01001000 01101001 11100010 10000010 10101100\n";
  EXPECT_EQ(QGuiApplication::clipboard()->text(), cloud);
  chooseByClicks(*form_, form_->mmShortestDigits);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), cloudOfText(checked()))
      << "Autocopy's cloud on the clipboard follows the switch";
  chooseByClicks(*form_, form_->mmEightDigits);

  QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(form_->memBinary);
  QAccessibleTextInterface* read = reader->textInterface();
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->text(0, read->characterCount()), cloud);

  QGuiApplication::clipboard()->setText("(theirs)");
  {
    ModalWatcher watcher;
    form_->btnTTB->click();
    ASSERT_EQ(watcher.boxes.size(), 1u);
  }
  EXPECT_EQ(QGuiApplication::clipboard()->text(), cloud) << "Text to Binary";

  const QString path = folder.filePath("binarydata.txt");
  form_->ExportBinaryData(path);
  EXPECT_EQ(voskelin::testing::readFile(path), "01001000 01101001 11100010 10000010 10101100\r\n");
}

// Save Text As asks as it does in the first form: in UTF-8 the cloud loses
// no character, but a Windows-1252 file would.
TEST_F(CloudForms, SavingInWindows1252StillAsksInUtf8) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString opened = folder.filePath("old.txt");
  ASSERT_TRUE(voskelin::testing::writeFile(opened, "caf\xE9\r\n"));
  choose({CloudDigits::Shortest, CloudCodePage::Utf8});
  voskelin::testing::dropFiles(form_->memText, {opened});
  form_->memText->model().replace(4, 4, QString::fromUtf8("\xCE\xA9"));
  EXPECT_FALSE(form_->lblCounts->toolTip().contains("becomes")) << "none lost in the cloud";
  const QString saved = folder.filePath("saved.txt");
  ModalWatcher watcher([&](QWidget* Modal) { voskelin::testing::chooseFile(Modal, saved); });
  watcher.answer = QMessageBox::No;  // keeps Windows-1252
  focus(form_->memText);
  QTest::keyClick(form_.get(), Qt::Key_S, Qt::ControlModifier);
  ASSERT_FALSE(watcher.boxes.empty());
  EXPECT_TRUE(watcher.boxes.back().text.startsWith(
      "1 character of the text cannot be written in Windows-1252"))
      << watcher.boxes.back().text.toStdString();
  EXPECT_EQ(voskelin::testing::readFile(saved), "caf\xE9?\r\n");
}

}  // namespace
