// SPDX-License-Identifier: MIT
// Autocopy follows the text: every change of the text by the user, by any
// road, offers the text's cloud on the clipboard at once, with no key
// released; a key that changes nothing then leaves the clipboard as the user
// left it. A cloud too long to hand over at every change is not offered, and
// the count line says so.
#include <gtest/gtest.h>

#include "qt_printers.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include "ansi.h"
#include "cloud_mime_data.h"
#include "context_menu.h"
#include "conversion_engine.h"
#include "file_bytes.h"
#include "file_dialog_driver.h"
#include "file_drop.h"
#include "main_window_test.h"
#include "memo_files.h"
#include "modal_watcher.h"

namespace {

using voskelin::testing::clipboardText;
using voskelin::testing::ModalWatcher;

const QString kTheirs = "(what the user copied elsewhere)";

// Whatever the event that changed the text left to do once it is done.
void eventDone() {
  QCoreApplication::sendPostedEvents();
}

// Clicks the entry Caption of Memo's context menu.
void clickContextEntry(voskelin::memo::LazyMemo* Memo, const QString& Caption) {
  bool found = false;
  voskelin::testing::withContextMenu(Memo->viewport(), [&](QMenu* Menu) {
    for (QAction* action : Menu->actions()) {
      if (action->text() == Caption && action->isEnabled()) {
        found = true;
        QTest::mouseClick(Menu, Qt::LeftButton, {}, Menu->actionGeometry(action).center());
        return;
      }
    }
  });
  ASSERT_TRUE(found) << Caption.toStdString();
}

void dropText(voskelin::memo::LazyMemo* Memo, const QString& Text) {
  QMimeData data;
  data.setText(Text);
  const QPoint at(6, 6);
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(Memo->viewport(), &enter);
  QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(Memo->viewport(), &dropped);
}

class Autocopy : public voskelin::testing::MainWindowTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.isValid());
    MainWindowTest::SetUp();
    form_->memText->setFocus();
    QTest::keyClicks(form_->memText, "Hello");
  }

  QString cloudOfText() const {
    const std::string cloud =
        voskelin::ConversionEngine().TextToCloud(voskelin::platform::ansiLinesOf(*form_->memText));
    return cloud.empty() ? QString() : voskelin::platform::fromAnsi(cloud) + '\n';
  }

  QTemporaryDir folder_;
  voskelin::testing::ListingWatch listings_;
};

TEST_F(Autocopy, FollowsEveryChangeOfTheTextByAnyRoadAndNoKeyRelease) {
  auto* text = form_->memText;
  const QString dropped = folder_.filePath("dropped.txt");
  ASSERT_TRUE(voskelin::testing::writeFile(dropped, "Grace\n"));
  const QString chosen = folder_.filePath("chosen.txt");
  ASSERT_TRUE(voskelin::testing::writeFile(chosen, "Ada\n"));
  const struct {
    const char* name;
    std::function<void()> change;
    std::function<void()> before = [] {};
  } roads[] = {
      {"a key pressed, not yet released",
       [&] { QTest::keyPress(text, Qt::Key_A, Qt::NoModifier); }},
      {"Paste clicked in the context menu",
       [&] {
         QGuiApplication::clipboard()->setText("Je");
         text->select(0, 2);
         clickContextEntry(text, "&Paste");
       }},
      {"Undo clicked in the context menu", [&] { clickContextEntry(text, "&Undo"); }},
      {"Redo clicked in the context menu", [&] { clickContextEntry(text, "&Redo"); }},
      {"text dropped", [&] { dropText(text, "ab\ncd"); }},
      {"a text file dropped", [&] { voskelin::testing::dropFiles(text, {dropped}); }},
      {"Ctrl+O, a file chosen",
       [&] {
         ModalWatcher watcher(
             [&](QWidget* Modal) { voskelin::testing::chooseFile(Modal, chosen); });
         QTest::keyPress(text, Qt::Key_O, Qt::ControlModifier);
       }},
      {"Ctrl+Z of Binary to Text", [&] { QTest::keyPress(text, Qt::Key_Z, Qt::ControlModifier); },
       [&] {
         form_->memBinary->model().write(QStringLiteral("1001000 1101001\n"));
         ModalWatcher watcher;  // "Text copied to the clipboard"
         form_->btnKWM->click();
         ASSERT_EQ(text->model().toString(), "Hi\n");
         ASSERT_EQ(clipboardText(), "Hi\n") << "Binary to Text copies its text";
       }},
  };
  for (const auto& road : roads) {
    SCOPED_TRACE(road.name);
    // A road's keys go to the main window once it is in front again after
    // the road before, as the desktop brings it back: on a loaded machine a
    // menu or a dialog that closed could still hold the activation.
    form_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
    road.before();
    text->setFocus();
    QGuiApplication::clipboard()->setText(kTheirs);
    const QString before = text->model().toString();
    road.change();
    eventDone();
    ASSERT_NE(text->model().toString(), before) << "the text did not change";
    EXPECT_EQ(clipboardText(), cloudOfText()) << "the cloud is offered at once";
    // The user copies elsewhere; keys that change nothing leave it.
    QGuiApplication::clipboard()->setText(kTheirs);
    for (const Qt::Key key :
         {Qt::Key_A, Qt::Key_O, Qt::Key_Z, Qt::Key_Shift, Qt::Key_Right, Qt::Key_Escape}) {
      QTest::keyRelease(text, key);
    }
    QTest::keyClick(text, Qt::Key_Shift, Qt::ShiftModifier);
    QTest::keyClick(text, Qt::Key_Left);
    eventDone();
    EXPECT_EQ(clipboardText(), kTheirs);
  }

  form_->mmCTC->trigger();
  QTest::keyClicks(text, "x");
  eventDone();
  EXPECT_EQ(clipboardText(), kTheirs) << "Autocopy off";
}

// What a cut takes is the user's: the cut's own change of the text offers no
// cloud over it.
TEST_F(Autocopy, LeavesACutOnTheClipboard) {
  auto* text = form_->memText;
  text->select(1, 4);
  QTest::keyPress(text, Qt::Key_X, Qt::ControlModifier);
  eventDone();
  EXPECT_EQ(text->model().toString(), "Ho");
  EXPECT_EQ(clipboardText(), "ell");
  QTest::keyRelease(text, Qt::Key_X, Qt::ControlModifier);
  eventDone();
  EXPECT_EQ(clipboardText(), "ell");
  QTest::keyClicks(text, "!");
  eventDone();
  EXPECT_EQ(clipboardText(), cloudOfText()) << "until the text changes again";
}

// A cloud longer than Autocopy offers at every change: not offered, the one
// offered before taken back (it is an older text's), and the count line says
// so. Text to Binary still copies it.
TEST_F(Autocopy, PausesForACloudTooLongToOfferAtEveryChange) {
  auto* text = form_->memText;
  eventDone();
  ASSERT_EQ(clipboardText(), cloudOfText());
  // 131,073 letters: 7 digits each, a space between and a line break make a
  // cloud just longer than Autocopy offers.
  const QString longText((qsizetype{1} << 17) + 1, QLatin1Char('a'));
  ASSERT_GT(static_cast<size_t>(longText.size()) * 8, voskelin::CloudMimeData::kLongestOffered);
  dropText(text, longText);
  eventDone();
  ASSERT_EQ(text->model().size(), longText.size() + 5) << "the letters dropped into \"Hello\"";
  EXPECT_EQ(clipboardText(), "") << "the cloud of \"Hello\" is no longer offered";
  EXPECT_TRUE(form_->lblCounts->text().startsWith("Autocopy paused"))
      << form_->lblCounts->text().toStdString();
  EXPECT_TRUE(form_->lblCounts->toolTip().contains(
      "Autocopy paused: a cloud this long is copied by Text to Binary or Ctrl+C only"));
  QGuiApplication::clipboard()->setText(kTheirs);
  QTest::keyClick(text, Qt::Key_End, Qt::ControlModifier);
  QTest::keyClicks(text, "b");
  eventDone();
  ASSERT_EQ(text->model().size(), longText.size() + 6);
  EXPECT_EQ(clipboardText(), kTheirs) << "nothing of the user's is taken back";
  {
    ModalWatcher watcher;
    form_->btnTTB->click();
    ASSERT_EQ(watcher.boxes.size(), 1u);
    EXPECT_EQ(watcher.boxes[0].text, "Binary cloud copied to the clipboard");
  }
  EXPECT_EQ(clipboardText(), cloudOfText());
  // Text to Binary's copy is Autocopy's too: once the text changes, that
  // cloud is an older text's, and goes.
  text->setFocus();
  QTest::keyClicks(text, "c");
  eventDone();
  EXPECT_EQ(clipboardText(), "") << "the cloud of the text before the \"c\" is no longer offered";

  form_->mmCTC->trigger();
  EXPECT_FALSE(form_->lblCounts->toolTip().contains("Autocopy paused")) << "Autocopy off";
}

// A middle click pastes the X11 primary selection: a change of the text like
// any other, whose cloud is offered at once.
TEST_F(Autocopy, OffersTheCloudAfterAMiddleClickPastesThePrimarySelection) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard->supportsSelection()) GTEST_SKIP() << "no primary selection on this platform";
  auto* text = form_->memText;
  clipboard->setText("Je", QClipboard::Selection);
  clipboard->setText(kTheirs);
  text->setCursorPosition(0);
  QTest::mouseClick(text->viewport(), Qt::MiddleButton, {}, text->characterRect(0).center());
  ASSERT_TRUE(QTest::qWaitFor([&] { return text->model().toString() != "Hello"; }, 5000));
  eventDone();
  EXPECT_EQ(clipboardText(), cloudOfText());
  clipboard->setText(kTheirs);
  QTest::keyClick(text, Qt::Key_Shift, Qt::ShiftModifier);
  eventDone();
  EXPECT_EQ(clipboardText(), kTheirs);
}

}  // namespace
