// SPDX-License-Identifier: MIT
#include "application.h"

#include <gtest/gtest.h>

#include "qt_printers.h"

#include <QApplication>
#include <stdexcept>

#include "conversion_error.h"
#include "file_error.h"
#include "modal_watcher.h"

namespace {

using voskelin::platform::dispatch;

// Checks how messages are worded and shown: the text of an error report, the box that dispatch()
// shows for an exception, and the plain box of showMessage(). The last character's code decides on
// the full stop: above that of '.' (46) it is added, as after 't' or '/' (47), while ',' (44) and
// the quote (39) get none. The boxes are modal, so a ModalWatcher has to exist before the call
// that shows one, and it keeps what the box held.
TEST(ErrorReport, AppendsAFullStopAfterCharactersThatSortAfterIt) {
  const std::pair<QString, QString> cases[] = {
      {"'s' is not a valid integer value", "'s' is not a valid integer value."},
      {"Cannot open file ./comments.txt", "Cannot open file ./comments.txt."},
      {"Already ends.", "Already ends."},
      {"Ends with a quote'", "Ends with a quote'"},
      {"Ends with a comma,", "Ends with a comma,"},
      {"Ends with a slash/", "Ends with a slash/."},
      {"", ""},
  };
  for (const auto& [message, expected] : cases) {
    EXPECT_EQ(voskelin::platform::errorReportText(message), expected) << message.toStdString();
  }
}

TEST(Dispatch, ShowsWhatAHandlerThrowsAsAnErrorReportAndGoesOn) {
  struct Case {
    std::function<void()> handler;
    QString text;
  };
  // Byte E9 is read as Latin-1 and must appear as one accented letter. Byte 0 is passed with its
  // length, since a plain C string would end before it. A control code's symbol is U+2400 plus the
  // code, so tab, 9, gives U+2409.
  const Case cases[] = {
      {[] { throw voskelin::ConversionError("x"); }, "'x' is not a valid integer value."},
      {[] { throw voskelin::ConversionError("\xE9"); },
       QString::fromUtf8("'\u00e9' is not a valid integer value.")},
      // Control characters would vanish from the box (byte 0 even ended the
      // message): their symbols stand in.
      {[] { throw voskelin::ConversionError(std::string_view("\0", 1)); },
       QString::fromUtf8("'\u2400' is not a valid integer value.")},
      {[] { throw voskelin::ConversionError("\t"); },
       QString::fromUtf8("'\u2409' is not a valid integer value.")},
      {[] { throw voskelin::platform::FileError::cannotOpen("./comments.txt"); },
       "Cannot open file " + QDir::toNativeSeparators("./comments.txt") + "."},
      {[] { throw std::runtime_error("Out of paper"); }, "Out of paper."},
  };
  for (const Case& c : cases) {
    // A new watcher for each case, so its list holds this case's box alone.
    voskelin::testing::ModalWatcher watcher;
    dispatch(c.handler);  // returns: nothing crosses it
    // ASSERT leaves the test here if no box came up, as front() must not be called on an empty
    // list.
    ASSERT_EQ(watcher.boxes.size(), 1u) << c.text.toStdString();
    const auto& box = watcher.boxes.front();
    EXPECT_EQ(box.text, c.text);
    EXPECT_EQ(box.caption, "Voskelin");
    EXPECT_EQ(box.icon, QMessageBox::Critical);
    EXPECT_EQ(box.buttons, QStringList{"OK"});
  }
}

TEST(Dispatch, RunsAHandlerThatSucceedsWithoutAReport) {
  voskelin::testing::ModalWatcher watcher;
  int runs = 0;
  dispatch([&] { ++runs; });
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(watcher.boxes.empty());
}

TEST(ShowMessage, IsAPlainBoxWithTheTitleAndOneOkButton) {
  voskelin::testing::ModalWatcher watcher;
  voskelin::platform::showMessage("Text copied to the clipboard");
  ASSERT_EQ(watcher.boxes.size(), 1u);
  EXPECT_EQ(watcher.boxes[0].text, "Text copied to the clipboard");
  EXPECT_EQ(watcher.boxes[0].caption, "Voskelin");
  // The missing icon sets this box apart from an error report, which has the same title and
  // button.
  EXPECT_EQ(watcher.boxes[0].icon, QMessageBox::NoIcon);
  EXPECT_EQ(watcher.boxes[0].buttons, QStringList{"OK"});
}

}  // namespace
