// SPDX-License-Identifier: MIT
// Every command as the user reaches it, in one table: each item of the menu
// bar by its keys and by the mouse, each shortcut, each button clicked and
// pressed with Space and Enter, and each entry of both memos' context menus.
// A row names its road and the command it must reach, and says what that
// command does: the dialog that opens (its title and its accept button), the
// file it offers, the messages, what each memo then holds, the file written,
// where the focus goes, whether the window closes, whether Autocopy is on. A
// connection that runs the wrong slot, or two, shows in the rows of its road.
#include <gtest/gtest.h>

#include "qt_printers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "ansi.h"
#include "context_menu.h"
#include "conversion_engine.h"
#include "file_bytes.h"
#include "file_dialog_driver.h"
#include "line_list.h"
#include "main_window_test.h"
#include "modal_watcher.h"
#include "user_roads.h"
#include "working_folder.h"

namespace {

using voskelin::testing::clipboardText;
using voskelin::testing::readFile;

// Where each row starts: the text typed, then a cloud of the user's own
// pasted over the text's, and something else on the clipboard.
const QString kText = "Hi";
const QString kTextsCloud = "1001000 1101001\n";
const QString kUsersCloud = "1001111 1101011";  // "Ok"
const QString kClipboard = "(clipboard before)";
// The files in the working folder, where the dialogs start.
const QByteArray kLetterFile = "Yo";
const QByteArray kCloudFile = "1000001 1000010\r\n";  // "AB"

// The whole conversion of Text, as Text to Binary writes it.
QString cloudOf(const QString& Text) {
  return voskelin::platform::fromAnsi(
             voskelin::ConversionEngine().TextToCloud(voskelin::platform::ansiLinesOf(Text))) +
         '\n';
}

// What a command does, as the user sees it.
struct Outcome {
  // Each dialog that opens, in order, as "title: accept button".
  QStringList dialogs{};
  // The name a file dialog offers first; empty where it offers none.
  QString offered{};
  // The texts of the message boxes, in order.
  QStringList messages{};
  // What each memo holds afterwards; none: what it held before.
  std::optional<QString> text{};
  std::optional<QString> cloud{};
  // The clipboard afterwards, what it held before unless told. None: not
  // looked at, where the text changed and Autocopy may offer its cloud
  // (Autocopy's own tests say when).
  std::optional<QString> clipboard = kClipboard;
  // What saved.txt holds, which the save dialogs are given.
  QByteArray saved = "(missing)";
  // The widget with the focus once the window is active again, and its
  // selected text; none: not looked at.
  const char* focus = nullptr;
  std::optional<QString> selected{};
  bool closes = false;
  // Whether Text to Binary copies and says so afterwards.
  bool autocopy = true;
  // The About box's history button afterwards.
  QString historyButton = "Version History";
  // The cloud's form the Convert menu has checked afterwards.
  bool eightDigits = false;
  bool utf8 = false;
};

// One step of a road: what the user does, or where the row sets things up.
struct Step {
  enum Kind { kKeys, kMenuClick, kClick, kContextEntry, kFocus, kSelect, kChoose } kind;
  QString widget{};      // by its object name: clicked, focused, right-clicked, selected in
  QStringList keys{};    // kKeys
  QString menu{};        // kMenuClick: the menu's title
  QString item{};        // kMenuClick: its item; kContextEntry: the entry; kChoose: a file
  qsizetype anchor = 0;  // kSelect
  qsizetype caret = 0;
};

Step keys(const QStringList& Keys) {
  return {Step::kKeys, {}, Keys};
}
Step menuClick(const QString& Menu, const QString& Item) {
  return {Step::kMenuClick, {}, {}, Menu, Item};
}
Step click(const QString& Widget) {
  return {Step::kClick, Widget};
}
Step contextEntry(const QString& Memo, const QString& Entry) {
  return {Step::kContextEntry, Memo, {}, {}, Entry};
}
Step focus(const QString& Widget) {
  return {Step::kFocus, Widget};
}
Step select(const QString& Memo, qsizetype Anchor, qsizetype Caret) {
  return {Step::kSelect, Memo, {}, {}, {}, Anchor, Caret};
}
// Types the file's name into the file dialog that is up, and confirms it.
Step choose(const QString& Name) {
  return {Step::kChoose, {}, {}, {}, Name};
}

enum class Via { kMenuKeys, kMenuMouse, kShortcut, kMnemonic, kClick, kSpace, kEnter, kContext };

const char* nameOf(Via Road) {
  switch (Road) {
    case Via::kMenuKeys:
      return "MenuKeys";
    case Via::kMenuMouse:
      return "MenuMouse";
    case Via::kShortcut:
      return "Shortcut";
    case Via::kMnemonic:
      return "Mnemonic";
    case Via::kClick:
      return "Click";
    case Via::kSpace:
      return "Space";
    case Via::kEnter:
      return "Enter";
    case Via::kContext:
      return "ContextMenu";
  }
  return "?";
}

struct Row {
  // The command: its action's or button's object name, or a memo's object
  // name and its context menu's entry ("memText/&Undo").
  QString command;
  Via via;
  std::vector<Step> steps;
  Outcome expect;
};

std::vector<Row> table() {
  const Outcome openText{.dialogs = {"Open: Open"},
                         .text = QString::fromLatin1(kLetterFile),
                         .cloud = cloudOf(kLetterFile),
                         .clipboard = std::nullopt};
  const Outcome openCloud{
      .dialogs = {"Open: Open"}, .offered = "binarydata.txt", .cloud = "1000001 1000010\n"};
  const Outcome saveText{.dialogs = {"Save As: Save"}, .offered = "text.txt", .saved = "Hi"};
  const Outcome exportCloud{
      .dialogs = {"Save As: Save"}, .offered = "binarydata.txt", .saved = "1001111 1101011\r\n"};
  const Outcome closes{.closes = true};
  const Outcome textToBinary{.messages = {"Binary cloud copied to the clipboard"},
                             .cloud = kTextsCloud,
                             .clipboard = kTextsCloud,
                             .focus = "memBinary",
                             .selected = kTextsCloud};
  const Outcome binaryToText{
      .messages = {"Text copied to the clipboard"}, .text = "Ok\n", .clipboard = "Ok\n"};
  const Outcome autocopyOff{.autocopy = false};
  const Outcome about{.dialogs = {"About: OK"}};
  // The user's cloud stays through a switch of form.
  const Outcome shortest{};
  const Outcome eight{.eightDigits = true};
  const Outcome windows1252{};
  const Outcome utf8{.utf8 = true};
  const Outcome history{.dialogs = {"About: OK"}, .historyButton = "View Comments"};

  // The context menus' entries and their keys, in the text memo ("Hi", all
  // selected) and in the cloud memo (the user's cloud).
  const Outcome textUndo{
      .text = "text goes here\n", .cloud = cloudOf("text goes here\n"), .clipboard = std::nullopt};
  const Outcome textRedo{.cloud = kTextsCloud, .clipboard = std::nullopt};
  const Outcome textCut{.text = "i", .cloud = "1101001\n", .clipboard = "H"};
  const Outcome textCopy{.clipboard = "H"};
  const Outcome textPaste{
      .text = kClipboard, .cloud = cloudOf(kClipboard), .clipboard = std::nullopt};
  const Outcome textDelete{.text = "i", .cloud = "1101001\n", .clipboard = std::nullopt};
  const Outcome textSelectAll{.focus = "memText", .selected = kText};
  const Outcome cloudUndo{.cloud = kTextsCloud};
  const Outcome cloudRedo{.cloud = kUsersCloud};
  const Outcome cloudCut{.cloud = " 1101011", .clipboard = "1001111"};
  const Outcome cloudCopy{.clipboard = "1001111"};
  const Outcome cloudPaste{.cloud = kClipboard};
  const Outcome cloudDelete{.cloud = "1101011"};
  const Outcome cloudSelectAll{.focus = "memBinary", .selected = kUsersCloud};

  const QString undo = QKeySequence(QKeySequence::Undo).toString();
  const QString redo = QKeySequence(QKeySequence::Redo).toString();
  const QString cut = QKeySequence(QKeySequence::Cut).toString();
  const QString copy = QKeySequence(QKeySequence::Copy).toString();
  const QString paste = QKeySequence(QKeySequence::Paste).toString();
  const QString selectAll = QKeySequence(QKeySequence::SelectAll).toString();
  const Step inCloud = focus("memBinary");

  using V = Via;
  return {
      // File
      {"OpenText1", V::kMenuKeys, {keys({"Alt+F", "T"}), choose("letter.txt")}, openText},
      {"OpenText1",
       V::kMenuMouse,
       {menuClick("&File", "Open &Text..."), choose("letter.txt")},
       openText},
      {"OpenText1", V::kShortcut, {keys({"Ctrl+O"}), choose("letter.txt")}, openText},
      {"OpenBinaryData1",
       V::kMenuKeys,
       {keys({"Alt+F", "B"}), choose("binarydata.txt")},
       openCloud},
      {"OpenBinaryData1",
       V::kMenuMouse,
       {menuClick("&File", "Open &Binary Data..."), choose("binarydata.txt")},
       openCloud},
      {"SaveTextAs1", V::kMenuKeys, {keys({"Alt+F", "V"}), choose("saved.txt")}, saveText},
      {"SaveTextAs1",
       V::kMenuMouse,
       {menuClick("&File", "Sa&ve Text As..."), choose("saved.txt")},
       saveText},
      {"SaveTextAs1", V::kShortcut, {keys({"Ctrl+S"}), choose("saved.txt")}, saveText},
      {"ExportBinaryData1", V::kMenuKeys, {keys({"Alt+F", "P"}), choose("saved.txt")}, exportCloud},
      {"ExportBinaryData1",
       V::kMenuMouse,
       {menuClick("&File", "Ex&port Binary Data"), choose("saved.txt")},
       exportCloud},
      {"Exit1", V::kMenuKeys, {keys({"Alt+F", "X"})}, closes},
      {"Exit1", V::kMenuMouse, {menuClick("&File", "E&xit")}, closes},
      // Convert, which has no letter of its own: from File, with the arrows.
      {"TexttoBinary1", V::kMenuKeys, {keys({"Alt+F", "Right", "Return"})}, textToBinary},
      {"TexttoBinary1", V::kMenuMouse, {menuClick("Convert", "Text to Binary")}, textToBinary},
      {"BinaryToText1", V::kMenuKeys, {keys({"Alt+F", "Right", "Down", "Return"})}, binaryToText},
      {"BinaryToText1", V::kMenuMouse, {menuClick("Convert", "Binary To Text")}, binaryToText},
      {"mmCTC", V::kMenuKeys, {keys({"Alt+F", "Right", "C"})}, autocopyOff},
      {"mmCTC", V::kMenuMouse, {menuClick("Convert", "Auto&copy to clipboard")}, autocopyOff},
      {"mmShortestDigits",
       V::kMenuKeys,
       {keys({"Alt+F", "Right", "E"}), keys({"Alt+F", "Right", "S"})},
       shortest},
      {"mmShortestDigits",
       V::kMenuMouse,
       {menuClick("Convert", "&Eight digits a byte"), menuClick("Convert", "&Shortest digits")},
       shortest},
      {"mmEightDigits", V::kMenuKeys, {keys({"Alt+F", "Right", "E"})}, eight},
      {"mmEightDigits", V::kMenuMouse, {menuClick("Convert", "&Eight digits a byte")}, eight},
      {"mmWindows1252",
       V::kMenuKeys,
       {keys({"Alt+F", "Right", "U"}), keys({"Alt+F", "Right", "W"})},
       windows1252},
      {"mmWindows1252",
       V::kMenuMouse,
       {menuClick("Convert", "&UTF-8"), menuClick("Convert", "&Windows-1252")},
       windows1252},
      {"mmUtf8", V::kMenuKeys, {keys({"Alt+F", "Right", "U"})}, utf8},
      {"mmUtf8", V::kMenuMouse, {menuClick("Convert", "&UTF-8")}, utf8},
      // Help
      {"About1", V::kMenuKeys, {keys({"Alt+H", "A"})}, about},
      {"About1", V::kMenuMouse, {menuClick("&Help", "&About")}, about},
      // The window's buttons.
      {"btnTTB", V::kClick, {click("btnTTB")}, textToBinary},
      {"btnTTB", V::kSpace, {focus("btnTTB"), keys({"Space"})}, textToBinary},
      {"btnTTB", V::kEnter, {focus("btnTTB"), keys({"Return"})}, textToBinary},
      {"btnKWM", V::kClick, {click("btnKWM")}, binaryToText},
      {"btnKWM", V::kSpace, {focus("btnKWM"), keys({"Space"})}, binaryToText},
      {"btnKWM", V::kEnter, {focus("btnKWM"), keys({"Return"})}, binaryToText},
      {"BitBtn2", V::kClick, {click("BitBtn2")}, closes},
      {"BitBtn2", V::kSpace, {focus("BitBtn2"), keys({"Space"})}, closes},
      {"BitBtn2", V::kEnter, {focus("BitBtn2"), keys({"Return"})}, closes},
      {"BitBtn2", V::kMnemonic, {keys({"Alt+C"})}, closes},
      // The About box's buttons, the box opened from the Help menu.
      {"OKButton", V::kClick, {keys({"Alt+H", "A"}), click("OKButton")}, about},
      {"OKButton", V::kSpace, {keys({"Alt+H", "A"}), focus("OKButton"), keys({"Space"})}, about},
      {"OKButton", V::kEnter, {keys({"Alt+H", "A"}), focus("OKButton"), keys({"Return"})}, about},
      {"btnHistory",
       V::kClick,
       {keys({"Alt+H", "A"}), click("btnHistory"), click("OKButton")},
       history},
      {"btnHistory",
       V::kSpace,
       {keys({"Alt+H", "A"}), focus("btnHistory"), keys({"Space"}), click("OKButton")},
       history},
      {"btnHistory",
       V::kEnter,
       {keys({"Alt+H", "A"}), focus("btnHistory"), keys({"Return"}), click("OKButton")},
       history},
      // The text memo's context menu, and the keys it shows.
      {"memText/&Undo", V::kContext, {contextEntry("memText", "&Undo")}, textUndo},
      {"memText/&Undo", V::kShortcut, {keys({undo})}, textUndo},
      {"memText/&Redo", V::kContext, {keys({undo}), contextEntry("memText", "&Redo")}, textRedo},
      {"memText/&Redo", V::kShortcut, {keys({undo, redo})}, textRedo},
      {"memText/Cu&t",
       V::kContext,
       {select("memText", 0, 1), contextEntry("memText", "Cu&t")},
       textCut},
      {"memText/Cu&t", V::kShortcut, {select("memText", 0, 1), keys({cut})}, textCut},
      {"memText/&Copy",
       V::kContext,
       {select("memText", 0, 1), contextEntry("memText", "&Copy")},
       textCopy},
      {"memText/&Copy", V::kShortcut, {select("memText", 0, 1), keys({copy})}, textCopy},
      {"memText/&Paste",
       V::kContext,
       {select("memText", 0, 2), contextEntry("memText", "&Paste")},
       textPaste},
      {"memText/&Paste", V::kShortcut, {select("memText", 0, 2), keys({paste})}, textPaste},
      {"memText/Delete",
       V::kContext,
       {select("memText", 0, 1), contextEntry("memText", "Delete")},
       textDelete},
      {"memText/Select All",
       V::kContext,
       {select("memText", 0, 0), contextEntry("memText", "Select All")},
       textSelectAll},
      {"memText/Select All",
       V::kShortcut,
       {select("memText", 0, 0), keys({selectAll})},
       textSelectAll},
      // The cloud memo's.
      {"memBinary/&Undo", V::kContext, {inCloud, contextEntry("memBinary", "&Undo")}, cloudUndo},
      {"memBinary/&Undo", V::kShortcut, {inCloud, keys({undo})}, cloudUndo},
      {"memBinary/&Redo",
       V::kContext,
       {inCloud, keys({undo}), contextEntry("memBinary", "&Redo")},
       cloudRedo},
      {"memBinary/&Redo", V::kShortcut, {inCloud, keys({undo, redo})}, cloudRedo},
      {"memBinary/Cu&t",
       V::kContext,
       {inCloud, select("memBinary", 0, 7), contextEntry("memBinary", "Cu&t")},
       cloudCut},
      {"memBinary/Cu&t", V::kShortcut, {inCloud, select("memBinary", 0, 7), keys({cut})}, cloudCut},
      {"memBinary/&Copy",
       V::kContext,
       {inCloud, select("memBinary", 0, 7), contextEntry("memBinary", "&Copy")},
       cloudCopy},
      {"memBinary/&Copy",
       V::kShortcut,
       {inCloud, select("memBinary", 0, 7), keys({copy})},
       cloudCopy},
      {"memBinary/&Paste",
       V::kContext,
       {inCloud, select("memBinary", 0, 15), contextEntry("memBinary", "&Paste")},
       cloudPaste},
      {"memBinary/&Paste",
       V::kShortcut,
       {inCloud, select("memBinary", 0, 15), keys({paste})},
       cloudPaste},
      {"memBinary/Delete",
       V::kContext,
       {inCloud, select("memBinary", 0, 8), contextEntry("memBinary", "Delete")},
       cloudDelete},
      {"memBinary/Select All",
       V::kContext,
       {inCloud, select("memBinary", 0, 0), contextEntry("memBinary", "Select All")},
       cloudSelectAll},
      {"memBinary/Select All",
       V::kShortcut,
       {inCloud, select("memBinary", 0, 0), keys({selectAll})},
       cloudSelectAll},
  };
}

const std::vector<Row>& rows() {
  static const std::vector<Row> all = table();
  return all;
}

// A dialog as "title: accept button", its button's '&' left out.
QString describe(const QDialog& Dialog) {
  QAbstractButton* accept = nullptr;
  if (auto* box = Dialog.findChild<QDialogButtonBox*>()) {
    for (QAbstractButton* button : box->buttons()) {
      if (box->buttonRole(button) == QDialogButtonBox::AcceptRole) accept = button;
    }
  } else {
    for (QPushButton* button : Dialog.findChildren<QPushButton*>()) {
      if (button->isDefault()) accept = button;
    }
  }
  return Dialog.windowTitle() + ": " + (accept ? accept->text().remove('&') : "(none)");
}

// The window made as the program makes it, in a working folder of its own
// that holds a text, a saved cloud and the About box's files.
class CommandTable : public voskelin::testing::MainWindowTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.isValid());
    ASSERT_TRUE(QDir::setCurrent(folder_.path()));
    using voskelin::testing::writeFile;
    ASSERT_TRUE(writeFile("letter.txt", kLetterFile));
    ASSERT_TRUE(writeFile("binarydata.txt", kCloudFile));
    ASSERT_TRUE(writeFile("comments.txt", "the comments\r\n"));
    ASSERT_TRUE(writeFile("vhistory.txt", "the history\r\n"));
    MainWindowTest::SetUp();
  }

  QTemporaryDir folder_;
  const voskelin::testing::WorkingFolderKept kept_;  // gone before the folder
  voskelin::testing::ListingWatch listings_;
};

class Commands : public CommandTable, public ::testing::WithParamInterface<size_t> {
 protected:
  void SetUp() override {
    CommandTable::SetUp();
    if (HasFatalFailure()) return;
    // Each pasted as one step of its memo's undo.
    paste(form_->memText, kText);
    paste(form_->memBinary, kUsersCloud);
    QGuiApplication::clipboard()->setText(kClipboard);
    form_->memText->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(form_->memText->model().toString(), kText);
    ASSERT_EQ(form_->memBinary->model().toString(), kUsersCloud);
  }

  void paste(voskelin::memo::LazyMemo* Memo, const QString& Text) {
    Memo->setFocus(Qt::TabFocusReason);
    QGuiApplication::clipboard()->setText(Text);
    voskelin::testing::typeKeys({"Ctrl+V"});
  }

  QWidget* widget(const QString& Name) const {
    if (auto* found = form_->findChild<QWidget*>(Name)) return found;
    return about_->findChild<QWidget*>(Name);
  }

  voskelin::memo::LazyMemo* memo(const QString& Name) const {
    return form_->findChild<voskelin::memo::LazyMemo*>(Name);
  }

  void run(const Step& S, QWidget* Modal) {
    switch (S.kind) {
      case Step::kKeys:
        voskelin::testing::typeKeys(S.keys);
        break;
      case Step::kMenuClick:
        voskelin::testing::clickMenuItem(form_->MainMenu1, S.menu, S.item);
        break;
      case Step::kClick:
        ASSERT_TRUE(widget(S.widget) && widget(S.widget)->isVisible()) << S.widget.toStdString();
        QTest::mouseClick(widget(S.widget), Qt::LeftButton);
        break;
      case Step::kContextEntry:
        voskelin::testing::clickContextMenuEntry(memo(S.widget)->viewport(), S.item);
        break;
      case Step::kFocus:
        ASSERT_TRUE(widget(S.widget) && widget(S.widget)->isVisible()) << S.widget.toStdString();
        widget(S.widget)->setFocus(Qt::TabFocusReason);
        break;
      case Step::kSelect:
        memo(S.widget)->select(S.anchor, S.caret);
        break;
      case Step::kChoose:
        ASSERT_NE(qobject_cast<QFileDialog*>(Modal), nullptr)
            << "no file dialog to choose " << S.item.toStdString() << " in";
        voskelin::testing::chooseFile(Modal, folder_.filePath(S.item));
        break;
    }
  }

  // A dialog the row's steps opened: the steps after the one that opened it
  // run inside it, the last closing it or choosing a file.
  void answer(QWidget* Modal) {
    auto* dialog = qobject_cast<QDialog*>(Modal);
    ASSERT_NE(dialog, nullptr) << Modal->metaObject()->className();
    // The user's keys go to it once it is the active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog)) << describe(*dialog).toStdString();
    if (answered_.count(dialog)) {
      // Shown again after its name was confirmed: it refused the name.
      ADD_FAILURE() << "the dialog came back: " << describe(*dialog).toStdString();
      dialog->reject();
      return;
    }
    answered_.insert(dialog);
    dialogs_.append(describe(*dialog));
    if (auto* files = qobject_cast<QFileDialog*>(dialog)) {
      const QFileInfo offered(files->selectedFiles().value(0));
      offered_ = offered.isDir() ? QString() : offered.fileName();
    }
    const std::vector<Step>& steps = rows()[GetParam()].steps;
    bool ran = false;
    while (next_ < steps.size() && dialog->isVisible()) {
      const Step& step = steps[next_++];
      run(step, dialog);
      if (HasFatalFailure() || step.kind == Step::kChoose) return;
      ran = true;
    }
    if (dialog->isVisible()) {
      EXPECT_FALSE(ran) << "the row's steps left the dialog open: "
                        << describe(*dialog).toStdString();
      dialog->reject();
    }
    EXPECT_EQ(next_, steps.size()) << "the dialog closed before the row's steps in it were done";
    next_ = steps.size();
  }

  // Whether the focus is on Widget once the window is active again, as the
  // desktop makes it when a message box closes.
  bool focusComesTo(QWidget* Widget) {
    form_->activateWindow();
    return QTest::qWaitFor([&] { return QApplication::focusWidget() == Widget; }, 2000);
  }

  size_t next_ = 0;
  std::set<QDialog*> answered_;
  QStringList dialogs_;
  QString offered_;
};

TEST_P(Commands, RunsItsCommandAndNoOther) {
  const Row& row = rows()[GetParam()];
  const Outcome& expect = row.expect;
  QStringList messages{};
  {
    voskelin::testing::ModalWatcher watcher([this](QWidget* Modal) { answer(Modal); });
    // A question whether to replace a file is answered Yes: a road that
    // reaches a save dialog where it should not writes over the file.
    watcher.answer = QMessageBox::Yes;
    while (next_ < row.steps.size()) {
      const Step& step = row.steps[next_++];
      run(step, QApplication::activeModalWidget());
      ASSERT_FALSE(HasFatalFailure());
    }
    // A button pressed by its letter clicks once its press has shown.
    if (expect.closes) {
      EXPECT_TRUE(QTest::qWaitFor([&] { return !form_->isVisible(); }, 5000)) << "stays open";
    } else {
      EXPECT_TRUE(form_->isVisible());
    }
    for (const auto& box : watcher.boxes) messages.append(box.text);
  }
  EXPECT_EQ(dialogs_, expect.dialogs);
  if (!expect.dialogs.isEmpty()) {
    EXPECT_EQ(offered_, expect.offered);
  }
  EXPECT_EQ(messages, expect.messages);
  EXPECT_EQ(form_->memText->model().toString(), expect.text.value_or(kText));
  EXPECT_EQ(form_->memBinary->model().toString(), expect.cloud.value_or(kUsersCloud));
  if (expect.clipboard) {
    EXPECT_EQ(clipboardText(), *expect.clipboard);
  }
  EXPECT_EQ(readFile("saved.txt"), expect.saved);
  EXPECT_EQ(readFile("letter.txt"), kLetterFile);
  EXPECT_EQ(readFile("binarydata.txt"), kCloudFile);
  EXPECT_EQ(about_->btnHistory->text(), expect.historyButton);
  EXPECT_EQ(form_->mmEightDigits->isChecked(), expect.eightDigits);
  EXPECT_EQ(form_->mmUtf8->isChecked(), expect.utf8);
  if (expect.focus) {
    auto* focused = widget(expect.focus);
    EXPECT_TRUE(focusComesTo(focused)) << "the focus is not on " << expect.focus;
    if (expect.selected) {
      EXPECT_EQ(qobject_cast<voskelin::memo::LazyMemo*>(focused)->model().selectedText(),
                *expect.selected);
    }
  }
  if (expect.closes) return;

  // Autocopy as the command left it (the slot: the road is not the point).
  form_->memText->model().replace(0, form_->memText->model().size(), "A");
  QGuiApplication::clipboard()->setText(kClipboard);
  voskelin::testing::ModalWatcher watcher;
  form_->btnTTBClick();
  const QString cloudOfA = expect.eightDigits ? "01000001\n" : "1000001\n";
  ASSERT_EQ(form_->memBinary->model().toString(), cloudOfA);
  EXPECT_EQ(watcher.boxes.size(), expect.autocopy ? 1u : 0u) << "Autocopy";
  EXPECT_EQ(clipboardText(), expect.autocopy ? cloudOfA : kClipboard) << "Autocopy";
}

std::string rowName(const ::testing::TestParamInfo<size_t>& Info) {
  const Row& row = rows()[Info.param];
  std::string name;
  for (const QChar c : row.command) {
    if (c.isLetterOrNumber()) {
      name += c.toLatin1();
    } else if (c == '/' || c == ' ') {
      name += '_';
    }
  }
  return name + '_' + nameOf(row.via);
}

INSTANTIATE_TEST_SUITE_P(EveryRoad, Commands, ::testing::Range<size_t>(0, rows().size()), rowName);

// The table reaches every command of the window on each of its roads: every
// item of the menu bar by keys and by the mouse, and by its shortcut where it
// has one; every button of the window and of the About box clicked, and
// pressed with Space and Enter, and by its letter where it has one; every
// entry of both memos' context menus, and its key where the menu shows one.
TEST_F(CommandTable, HasARowForEveryRoadToEveryCommand) {
  std::set<std::pair<QString, Via>> reached;
  for (const Row& row : rows()) reached.insert({row.command, row.via});
  const auto expectRow = [&](const QString& Command, Via Road) {
    EXPECT_TRUE(reached.count({Command, Road}))
        << "no row reaches " << Command.toStdString() << " by " << nameOf(Road);
  };
  for (QAction* menu : form_->MainMenu1->actions()) {
    for (QAction* item : menu->menu()->actions()) {
      if (item->isSeparator()) continue;
      expectRow(item->objectName(), Via::kMenuKeys);
      expectRow(item->objectName(), Via::kMenuMouse);
      if (!item->shortcut().isEmpty()) expectRow(item->objectName(), Via::kShortcut);
    }
  }
  QList<QPushButton*> buttons = form_->findChildren<QPushButton*>();
  buttons += about_->findChildren<QPushButton*>();
  for (QPushButton* button : buttons) {
    for (const Via road : {Via::kClick, Via::kSpace, Via::kEnter}) {
      expectRow(button->objectName(), road);
    }
    if (!QKeySequence::mnemonic(button->text()).isEmpty()) {
      expectRow(button->objectName(), Via::kMnemonic);
    }
  }
  QGuiApplication::clipboard()->setText(kClipboard);  // Paste is offered
  for (voskelin::memo::LazyMemo* memo : {form_->memText, form_->memBinary}) {
    int entries = 0;
    voskelin::testing::withContextMenu(memo->viewport(), [&](QMenu* Menu) {
      for (QAction* entry : Menu->actions()) {
        if (entry->isSeparator()) continue;
        ++entries;
        const QString command = memo->objectName() + '/' + entry->text();
        expectRow(command, Via::kContext);
        if (!entry->shortcut().isEmpty()) expectRow(command, Via::kShortcut);
      }
    });
    EXPECT_GT(entries, 0) << "no context menu on " << memo->objectName().toStdString();
  }
}

}  // namespace
