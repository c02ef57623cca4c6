// SPDX-License-Identifier: MIT
// A cloud the user opened or typed in the cloud memo stays there until the
// text changes: keys that change nothing, dialogs and menus closed, the focus
// coming back, all leave it and the clipboard as they are. Where a change of
// the text does replace it, Ctrl+Z in the cloud memo brings it back.
//
// A key's release is sent where the focus is when the key comes up, as a
// desktop sends it: after a dialog closes, in the text memo.
#include <gtest/gtest.h>

#include "qt_printers.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include "ansi.h"
#include "context_menu.h"
#include "conversion_engine.h"
#include "file_bytes.h"
#include "file_dialog_driver.h"
#include "file_drop.h"
#include "main_window_test.h"
#include "memo_files.h"
#include "modal_watcher.h"
#include "user_roads.h"

namespace {

using voskelin::testing::clipboardText;
using voskelin::testing::ModalWatcher;
using voskelin::testing::readFile;
using voskelin::testing::writeFile;

const QString kUsersClipboard = "(the user's own clipboard)";
const QString kOpened = "1001000 1101001 100001";

// The release of a key where the focus is: once a dialog has closed, the
// desktop gives the window its focus back first.
void releaseWhereTheFocusIs(Qt::Key Key, Qt::KeyboardModifiers Modifiers = {}) {
  if (!QApplication::focusWidget() && voskelin::form1) voskelin::form1->activateWindow();
  ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::focusWidget() != nullptr; }, 5000));
  QTest::keyRelease(QApplication::focusWidget(), Key, Modifiers);
}

// The press of a key, then its release where the focus is by then.
void pressThenRelease(QWidget* Pressed, Qt::Key Key, Qt::KeyboardModifiers Modifiers = {}) {
  QTest::keyPress(Pressed, Key, Modifiers);
  releaseWhereTheFocusIs(Key, Modifiers);
}

class UsersCloud : public voskelin::testing::MainWindowTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.isValid());
    MainWindowTest::SetUp();
    auto* text = form_->memText;
    text->setFocus();
    text->selectAll();
    QTest::keyClicks(text, "cafe");
    ASSERT_TRUE(writeFile(path("binarydata.txt"), (kOpened + "\r\n").toLatin1()));
  }

  QString path(const QString& Name) const { return folder_.filePath(Name); }

  // The cloud memo holds Cloud as the user put it there: opened from a file
  // (dropped on it) or typed; the clipboard holds the user's own.
  void putUsersCloud(bool Typed) {
    auto* cloud = form_->memBinary;
    if (Typed) {
      cloud->setFocus();
      cloud->selectAll();
      QTest::keyClicks(cloud, kOpened);
    } else {
      voskelin::testing::dropFiles(cloud, {path("binarydata.txt")});
    }
    ASSERT_EQ(cloud->model().toString().trimmed(), kOpened);
    form_->memText->setFocus();
    QGuiApplication::clipboard()->setText(kUsersClipboard);
  }

  // The whole conversion of the text memo.
  QString cloudOfText() const { return voskelin::testing::referenceCloudOf(*form_->memText); }

  QTemporaryDir folder_;
  voskelin::testing::ListingWatch listings_;
};

TEST_F(UsersCloud, StaysThroughEveryKeyDialogAndMenuThatChangesNoText) {
  auto* text = form_->memText;
  auto* cloud = form_->memBinary;
  const QString exported = path("exported.txt");
  ASSERT_TRUE(QDir(folder_.path()).mkdir("folder"));
  const struct {
    const char* name;
    std::function<void()> run;
    QString clipboard = kUsersClipboard;  // what the clipboard holds afterwards
  } cases[] = {
      {"Shift", [&] { pressThenRelease(text, Qt::Key_Shift, Qt::ShiftModifier); }},
      {"Ctrl", [&] { pressThenRelease(text, Qt::Key_Control, Qt::ControlModifier); }},
      {"Right", [&] { pressThenRelease(text, Qt::Key_Right); }},
      {"Left", [&] { pressThenRelease(text, Qt::Key_Left); }},
      {"Up", [&] { pressThenRelease(text, Qt::Key_Up); }},
      {"End", [&] { pressThenRelease(text, Qt::Key_End); }},
      {"Escape", [&] { pressThenRelease(text, Qt::Key_Escape); }},
      {"Ctrl+C",
       [&] {
         text->select(0, 2);
         pressThenRelease(text, Qt::Key_C, Qt::ControlModifier);
       },
       "ca"},
      {"Ctrl+O, then Escape",
       [&] {
         ModalWatcher watcher([](QWidget* Modal) { QTest::keyPress(Modal, Qt::Key_Escape); });
         pressThenRelease(text, Qt::Key_O, Qt::ControlModifier);
         releaseWhereTheFocusIs(Qt::Key_Escape);
       }},
      {"Help > About, then Escape",
       [&] {
         ModalWatcher watcher([](QWidget* Modal) { QTest::keyPress(Modal, Qt::Key_Escape); });
         voskelin::testing::typeKeys({"Alt+H", "A"});
         releaseWhereTheFocusIs(Qt::Key_Escape);
       }},
      {"Export Binary Data, confirmed with Enter",
       [&] {
         ModalWatcher watcher(
             [&](QWidget* Modal) { voskelin::testing::chooseFile(Modal, exported); });
         watcher.answer = QMessageBox::Yes;
         voskelin::testing::typeKeys({"Alt+F", "P"});
         releaseWhereTheFocusIs(Qt::Key_Return);
         EXPECT_EQ(readFile(exported), (kOpened + "\r\n").toLatin1());
       }},
      {"Shift+Tab from the cloud back to the text",
       [&] {
         cloud->setFocus(Qt::TabFocusReason);
         pressThenRelease(cloud, Qt::Key_Tab, Qt::ShiftModifier);
         EXPECT_EQ(QApplication::focusWidget(), text);
       }},
      {"the text memo's context menu closed with Escape",
       [&] {
         voskelin::testing::withContextMenu(
             text->viewport(), [](QMenu* Menu) { QTest::keyPress(Menu, Qt::Key_Escape); });
         releaseWhereTheFocusIs(Qt::Key_Escape);
       }},
      {"a file that cannot be opened, its message closed with Enter",
       [&] {
         ModalWatcher watcher;
         voskelin::testing::dropFiles(text, {path("folder")});
         ASSERT_EQ(watcher.boxes.size(), 1u);
         releaseWhereTheFocusIs(Qt::Key_Return);
       }},
  };
  for (const bool typed : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (typed ? ", the cloud typed" : ", the cloud opened"));
      // A case's keys go to the main window once it is in front again after
      // the case before, as the desktop brings it back: on a loaded machine a
      // menu or a dialog that closed could still hold the activation.
      form_->activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
      putUsersCloud(typed);
      const QString counts = form_->lblCounts->toolTip();
      c.run();
      EXPECT_EQ(text->model().toString(), "cafe");
      EXPECT_EQ(cloud->model().toString().trimmed(), kOpened);
      EXPECT_EQ(clipboardText(), c.clipboard);
      EXPECT_EQ(form_->lblCounts->toolTip(), counts);
    }
  }
}

// A change of the text replaces the user's cloud with the text's, as one step
// that Ctrl+Z in the cloud memo takes back, however many keys followed.
TEST_F(UsersCloud, ReplacedByAChangeOfTheTextComesBackWithUndoInTheCloudMemo) {
  auto* text = form_->memText;
  auto* cloud = form_->memBinary;
  for (const bool typed : {false, true}) {
    SCOPED_TRACE(typed ? "the cloud typed" : "the cloud opened");
    putUsersCloud(typed);
    const QString users = cloud->model().toString();
    QTest::keyClicks(text, "s!");
    ASSERT_EQ(cloud->model().toString(), cloudOfText());
    cloud->setFocus();
    QTest::keySequence(cloud, QKeySequence::Undo);
    EXPECT_EQ(cloud->model().toString(), users);
    QTest::keySequence(cloud, QKeySequence::Redo);
    EXPECT_EQ(cloud->model().toString(), cloudOfText());
    QTest::keySequence(cloud, QKeySequence::Undo);
    text->setFocus();
    text->selectAll();
    QTest::keyClicks(text, "cafe");
  }
}

// Binary to Text of a cloud typed by hand, then Ctrl+Z in the text memo: the
// text comes back, its cloud replaces the typed one, and Ctrl+Z in the cloud
// memo brings that back too.
TEST_F(UsersCloud, ATypedCloudReadBackAndUndoneInTheTextComesBackToo) {
  ModalWatcher watcher;  // answers "Text copied to the clipboard"
  auto* text = form_->memText;
  auto* cloud = form_->memBinary;
  cloud->setFocus();
  cloud->selectAll();
  QTest::keyClicks(cloud, "01001000 01101001");  // padded: not the text's own cloud
  form_->btnKWM->click();
  ASSERT_EQ(text->model().toString(), "Hi\n");
  text->setFocus();
  QTest::keySequence(text, QKeySequence::Undo);
  EXPECT_EQ(text->model().toString(), "cafe");
  EXPECT_EQ(cloud->model().toString(), cloudOfText());
  cloud->setFocus();
  QTest::keySequence(cloud, QKeySequence::Undo);
  EXPECT_EQ(cloud->model().toString(), "01001000 01101001");
}

}  // namespace
