// SPDX-License-Identifier: MIT
#include "form1.h"

#include <gtest/gtest.h>

#include "qt_printers.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <future>
#include <memory>
#include <random>
#include <vector>

#if defined(__unix__) || defined(__APPLE__)
#include <sys/resource.h>
#include <csignal>
#endif

#include "a11y_events.h"
#include "ansi.h"
#include "context_menu.h"
#include "file_bytes.h"
#include "file_dialog_driver.h"
#include "file_error.h"
#include "main_window_test.h"
#include "memo_files.h"
#include "modal_watcher.h"
#include "small_disk.h"
#include "uabout.h"
#include "unprivileged.h"
#include "user_roads.h"

namespace {

using voskelin::Tform1;
using voskelin::testing::AsUnprivilegedUser;
using voskelin::testing::chooseFile;
using voskelin::testing::clipboardText;
using voskelin::testing::ListingWatch;
using voskelin::testing::ModalWatcher;
using voskelin::testing::readFile;
using voskelin::testing::referenceCloudOf;
using voskelin::testing::SeenMessageBox;
using voskelin::testing::SmallDisk;
using voskelin::testing::writeFile;

const QString kBefore = "(clipboard before)";

// What a save or an export asks before it writes over a file in place.
const QString kInPlaceQuestion =
    "The folder of %1 takes no new file, so %1 can only be written over in place.\n\nIts old "
    "content is kept in the temporary folder meanwhile, and put back if the writing fails.\n\n"
    "Write over %1 in place?";

#if defined(__unix__) || defined(__APPLE__)
// The owner's rights, for everyone.
QFile::Permissions everyone(QFile::Permissions Rights) {
  return Rights | QFile::Permissions::fromInt(Rights.toInt() >> 8) |
         QFile::Permissions::fromInt(Rights.toInt() >> 12);
}
#endif

class MainWindow : public voskelin::testing::MainWindowTest {
 protected:
  void SetUp() override {
    QGuiApplication::clipboard()->setText(kBefore);
    MainWindowTest::SetUp();
  }

  void setText(const QString& Text) { form_->memText->setLines({Text}); }

  // File > Export Binary Data, clicked in the menu bar.
  void exportCloud() {
    voskelin::testing::clickMenuItem(form_->MainMenu1, "&File", "Ex&port Binary Data");
  }

  // Whether the focus is on Widget once the window is active again, as the
  // desktop makes it when a message box closes.
  bool focusComesTo(QWidget* Widget) {
    form_->activateWindow();
    return QTest::qWaitFor([&] { return QApplication::focusWidget() == Widget; }, 2000);
  }

  ListingWatch listings_;
};

// Pastes Cloud into the binary memo the way a user does, leaving the
// clipboard as it was.
void pasteCloud(Tform1& Form, const QString& Cloud) {
  const QString before = clipboardText();
  QGuiApplication::clipboard()->setText(Cloud);
  Form.memBinary->setFocus(Qt::MouseFocusReason);
  Form.memBinary->selectAll();
  QTest::keyClick(Form.memBinary, Qt::Key_V, Qt::ControlModifier);
  QGuiApplication::clipboard()->setText(before);
}

TEST_F(MainWindow, TypingReplacesTheInitialLineAndRefreshesTheCloudSilently) {
  ModalWatcher watcher;
  ASSERT_EQ(QApplication::focusWidget(), form_->memText);
  EXPECT_EQ(form_->memText->model().selectedText(), "text goes here\n");
  EXPECT_EQ(form_->memText->model().cursor(), 0)
      << "the caret on the first line, for screen readers";

  QTest::keyClicks(form_->memText, "Hi");

  EXPECT_EQ(form_->memText->model().toString(), "Hi");
  EXPECT_EQ(form_->memBinary->lines(), QStringList{"1001000 1101001"});
  EXPECT_EQ(clipboardText(), "1001000 1101001\n");
  EXPECT_TRUE(watcher.boxes.empty());
  EXPECT_EQ(QApplication::focusWidget(), form_->memText);
}

// What a screen reader finds: every control named, both memos' text, and the
// events that tell it the text changed.
TEST_F(MainWindow, AScreenReaderReadsBothMemosAndFollowsTheirChanges) {
  voskelin::testing::AccessibleEvents events;
  for (QWidget* control : form_->findChildren<QWidget*>()) {
    if (control->focusPolicy() == Qt::NoFocus || !control->isVisibleTo(form_.get())) continue;
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(control);
    ASSERT_NE(reader, nullptr);
    EXPECT_FALSE(reader->text(QAccessible::Name).isEmpty()) << control->objectName().toStdString();
  }
  for (QAction* menu : form_->MainMenu1->actions()) {
    EXPECT_FALSE(menu->text().isEmpty());
    for (QAction* item : menu->menu()->actions()) {
      EXPECT_TRUE(item->isSeparator() || !item->text().isEmpty())
          << item->objectName().toStdString();
    }
  }
  QAccessibleInterface* text = QAccessible::queryAccessibleInterface(form_->memText);
  QAccessibleInterface* cloud = QAccessible::queryAccessibleInterface(form_->memBinary);
  EXPECT_EQ(text->text(QAccessible::Name), "Text");
  EXPECT_EQ(cloud->text(QAccessible::Name), "Binary cloud");
  EXPECT_FALSE(text->text(QAccessible::Description).isEmpty());
  EXPECT_FALSE(cloud->text(QAccessible::Description).isEmpty());
  const auto whole = [](QAccessibleInterface* Reader) {
    QAccessibleTextInterface* read = Reader->textInterface();
    return read ? read->text(0, read->characterCount()) : QString("(no text interface)");
  };
  const auto lastChange = [&](QWidget* Memo) {
    QString last = "(none)";
    for (const voskelin::testing::SeenEvent& event : events.of(Memo)) {
      if (event.type == QAccessible::TextInserted || event.type == QAccessible::TextUpdated) {
        last = event.inserted;
      }
    }
    return last;
  };

  form_->memText->selectAll();
  QTest::keyClicks(form_->memText, "Hi");
  EXPECT_EQ(whole(text), "Hi");
  EXPECT_EQ(whole(cloud), "1001000 1101001\n");
  EXPECT_EQ(lastChange(form_->memText), "i");
  EXPECT_EQ(lastChange(form_->memBinary), " 1101001") << "the typed letter's word alone";

  ModalWatcher watcher;
  pasteCloud(*form_, "1001000 1101001 100001");
  form_->btnKWM->click();
  EXPECT_EQ(whole(text).trimmed(), "Hi!");  // Qt's text box ends its last paragraph with a space
  EXPECT_EQ(lastChange(form_->memText).trimmed(), "Hi!");
}

// Runs the command Caption of Memo's context menu, clicked with the mouse.
void runContextCommand(voskelin::memo::LazyMemo* Memo, const QString& Caption) {
  voskelin::testing::clickContextMenuEntry(Memo->viewport(), Caption);
}

// Binary to Text replaces the text memo in one step the user can take back.
TEST_F(MainWindow, BinaryToTextCanBeUndoneAndRedoneInTheTextMemo) {
  ModalWatcher watcher;
  auto* text = form_->memText;
  QTest::keyClicks(text, "precious");
  pasteCloud(*form_, "1001000 1101001");
  form_->btnKWM->click();
  ASSERT_EQ(text->model().toString(), "Hi\n");
  EXPECT_EQ(form_->memBinary->model().toString(), "1001000 1101001")
      << "Binary to Text converts nothing back";
  text->setFocus();
  QTest::keySequence(text, QKeySequence::Undo);
  EXPECT_EQ(text->model().toString(), "precious");
  EXPECT_EQ(form_->memBinary->model().toString(), referenceCloudOf(*form_->memText))
      << "the undo converts";
  QTest::keySequence(text, QKeySequence::Redo);
  EXPECT_EQ(text->model().toString(), "Hi\n");
}

// Every change of the text converts at once, whatever made it, with no key
// released in the text memo.
TEST_F(MainWindow, EveryChangeMadeWithTheMouseConvertsAtOnce) {
  const QStringList initial = form_->memBinary->lines();
  setText("Hello world");  // the program's write: converts nothing
  EXPECT_EQ(form_->memBinary->lines(), initial);
  auto* text = form_->memText;
  const struct {
    const char* name;
    std::function<void()> edit;
  } edits[] = {
      {"Paste from the menu",
       [&] {
         QGuiApplication::clipboard()->setText("Je");
         text->select(0, 2);
         runContextCommand(text, "&Paste");
       }},
      {"Cut from the menu",
       [&] {
         text->select(5, 11);
         runContextCommand(text, "Cu&t");
       }},
      {"Delete from the menu",
       [&] {
         text->select(0, 1);
         runContextCommand(text, "Delete");
       }},
      {"Undo from the menu", [&] { runContextCommand(text, "&Undo"); }},
      {"Redo from the menu", [&] { runContextCommand(text, "&Redo"); }},
      {"a drop",
       [&] {
         QMimeData data;
         data.setText("ab\ncd");
         const QPoint at(6, 6);
         QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
         QApplication::sendEvent(text->viewport(), &enter);
         QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
         QApplication::sendEvent(text->viewport(), &dropped);
       }},
  };
  for (const auto& e : edits) {
    const QString before = text->model().toString();
    e.edit();
    EXPECT_NE(text->model().toString(), before) << e.name << " changed nothing";
    EXPECT_EQ(form_->memBinary->model().toString(), referenceCloudOf(*form_->memText)) << e.name;
  }
}

// A typed letter tells a screen reader of the cloud's change by that
// letter's word alone: no whole cloud replaced, nothing selected.
TEST_F(MainWindow, ATypedLetterTellsAScreenReaderOfItsWordAlone) {
  auto* text = form_->memText;
  QTest::keyClicks(text, "Hi");
  QTest::keyClick(text, Qt::Key_Left);
  voskelin::testing::AccessibleEvents events;
  QTest::keyClicks(text, "a");  // in the middle: "Hai"
  ASSERT_EQ(text->model().toString(), "Hai");
  std::vector<voskelin::testing::SeenEvent> changes;
  for (const voskelin::testing::SeenEvent& event : events.of(form_->memBinary)) {
    EXPECT_NE(event.type, QAccessible::TextSelectionChanged);
    if (event.type == QAccessible::TextInserted || event.type == QAccessible::TextRemoved ||
        event.type == QAccessible::TextUpdated) {
      changes.push_back(event);
    }
  }
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].type, QAccessible::TextInserted);
  EXPECT_EQ(changes[0].inserted.trimmed(), "1100001");
  EXPECT_EQ(form_->memBinary->model().toString(), "1001000 1100001 1101001\n");
  EXPECT_FALSE(form_->memBinary->model().hasSelection()) << "the live conversion selects nothing";
}

// A screen reader names the memo it enters, then reads what entering
// selected: the focus is told first.
TEST_F(MainWindow, EnteringAMemoTellsOfTheFocusBeforeTheSelection) {
  QTest::keyClicks(form_->memText, "Hi");
  voskelin::testing::AccessibleEvents events;
  using voskelin::testing::focused;
  using voskelin::testing::selected;
  struct Case {
    const char* name;
    Qt::KeyboardModifiers tab;
    voskelin::memo::LazyMemo* memo;
    int selectionEnd;
  };
  const Case cases[] = {
      {"Tab into the cloud", Qt::NoModifier, form_->memBinary, 16},
      {"Shift+Tab back into the text", Qt::ShiftModifier, form_->memText, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    events.clear();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, c.tab);
    ASSERT_EQ(QApplication::focusWidget(), c.memo);
    ASSERT_TRUE(QTest::qWaitFor([&] { return events.of(c.memo).size() >= 2; }, 5000));
    const std::vector<voskelin::testing::SeenEvent> told = events.of(c.memo);
    EXPECT_EQ(told[0], focused());
    EXPECT_EQ(told[1], selected(0, 0, c.selectionEnd));
  }
}

TEST_F(MainWindow, EnterPressesTheFocusedButton) {
  ModalWatcher watcher;
  setText("Hi");
  form_->btnTTB->setFocus(Qt::TabFocusReason);
  QTest::keyClick(form_->btnTTB, Qt::Key_Return);
  ASSERT_EQ(watcher.boxes.size(), 1u);
  EXPECT_EQ(watcher.boxes[0].text, "Binary cloud copied to the clipboard");
  EXPECT_EQ(form_->memBinary->lines(), QStringList{"1001000 1101001"});

  form_->memText->model().write(QString());
  form_->btnKWM->setFocus(Qt::TabFocusReason);
  QTest::keyClick(form_->btnKWM, Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_EQ(form_->memText->lines(), QStringList{"Hi"});

  form_->BitBtn2->setFocus(Qt::TabFocusReason);
  QTest::keyClick(form_->BitBtn2, Qt::Key_Return);
  EXPECT_FALSE(form_->isVisible());
}

TEST_F(MainWindow, TabMovesThroughTheControlsInTheirOrder) {
  QWidget* const order[] = {form_->memBinary, form_->btnKWM, form_->btnTTB, form_->BitBtn2,
                            form_->memText};
  ASSERT_EQ(QApplication::focusWidget(), form_->memText);
  for (QWidget* next : order) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), next) << next->objectName().toStdString();
  }
  EXPECT_EQ(form_->memText->model().toString(), "text goes here\n");  // no tab typed
}

TEST_F(MainWindow, TextToBinaryCopiesTellsAndSelectsTheCloud) {
  ModalWatcher watcher;
  setText("Hi");
  QTest::mouseClick(form_->btnTTB, Qt::LeftButton);

  EXPECT_EQ(form_->memBinary->model().toString(), "1001000 1101001\n");
  EXPECT_EQ(clipboardText(), "1001000 1101001\n");
  ASSERT_EQ(watcher.boxes.size(), 1u);
  EXPECT_EQ(watcher.boxes[0].text, "Binary cloud copied to the clipboard");
  EXPECT_EQ(watcher.boxes[0].caption, "Voskelin");
  EXPECT_EQ(watcher.boxes[0].icon, QMessageBox::NoIcon);
  EXPECT_EQ(watcher.boxes[0].buttons, QStringList{"OK"});
  ASSERT_TRUE(focusComesTo(form_->memBinary));
  EXPECT_EQ(form_->memBinary->model().selectedText(), "1001000 1101001\n");
  // A screen reader reads the selection on the caret's line: the cloud's.
  QAccessibleTextInterface* reader =
      QAccessible::queryAccessibleInterface(form_->memBinary)->textInterface();
  int start = -1;
  int end = -1;
  const QString line =
      reader->textAtOffset(reader->cursorPosition(), QAccessible::LineBoundary, &start, &end);
  EXPECT_EQ(line.trimmed(), "1001000 1101001");
}

TEST_F(MainWindow, WithAutoCopyOffTextToBinaryOnlyConvertsAndFocuses) {
  ModalWatcher watcher;
  voskelin::testing::clickMenuItem(form_->MainMenu1, "Convert", "Auto&copy to clipboard");
  ASSERT_FALSE(form_->mmCTC->isChecked());
  setText("a b");
  QTest::mouseClick(form_->btnTTB, Qt::LeftButton);

  EXPECT_EQ(form_->memBinary->lines(), QStringList{"1100001 100000 1100010"});
  EXPECT_EQ(clipboardText(), kBefore);
  EXPECT_TRUE(watcher.boxes.empty());
  EXPECT_TRUE(focusComesTo(form_->memBinary));
}

TEST_F(MainWindow, BinaryToTextWritesTheTextCopiesAndTellsWithoutMovingTheFocus) {
  ModalWatcher watcher;
  form_->memBinary->setLines({"1001000 11", "01001"});  // a word across a line break
  QTest::mouseClick(form_->btnKWM, Qt::LeftButton);

  EXPECT_EQ(form_->memText->lines(), QStringList{"Hi"});
  EXPECT_EQ(clipboardText(), "Hi\n");
  ASSERT_EQ(watcher.boxes.size(), 1u);
  EXPECT_EQ(watcher.boxes[0].text, "Text copied to the clipboard");
  EXPECT_EQ(watcher.boxes[0].caption, "Voskelin");
  EXPECT_TRUE(focusComesTo(form_->btnKWM));
}

TEST_F(MainWindow, AConversionErrorIsReportedAndLeavesEverythingAsItWas) {
  ModalWatcher watcher;
  QTest::mouseClick(form_->btnKWM, Qt::LeftButton);  // the initial line is no cloud

  ASSERT_EQ(watcher.boxes.size(), 1u);
  EXPECT_EQ(watcher.boxes[0].text, "'s' is not a valid integer value.");
  EXPECT_EQ(watcher.boxes[0].caption, "Voskelin");
  EXPECT_EQ(watcher.boxes[0].icon, QMessageBox::Critical);
  EXPECT_EQ(form_->memText->lines(), QStringList{"text goes here"});
  EXPECT_EQ(clipboardText(), kBefore);
  EXPECT_TRUE(focusComesTo(form_->btnKWM));
}

TEST_F(MainWindow, MenuCommandsBehaveLikeTheirButtons) {
  struct Case {
    QString item;  // of the Convert menu, clicked in the menu bar
    QString message;
    QWidget* focus;
  };
  // Binary to Text keeps the focus where Text to Binary put it.
  const Case cases[] = {
      {"Text to Binary", "Binary cloud copied to the clipboard", form_->memBinary},
      {"Binary To Text", "Text copied to the clipboard", form_->memBinary},
  };
  setText("Hi");
  for (const Case& c : cases) {
    ModalWatcher watcher;
    voskelin::testing::clickMenuItem(form_->MainMenu1, "Convert", c.item);
    ASSERT_EQ(watcher.boxes.size(), 1u) << c.message.toStdString();
    EXPECT_EQ(watcher.boxes[0].text, c.message);
    EXPECT_TRUE(focusComesTo(c.focus)) << c.message.toStdString();
  }
  EXPECT_EQ(form_->memText->lines(), QStringList{"Hi"});  // through the cloud and back
  EXPECT_EQ(clipboardText(), "Hi\n");
}

TEST_F(MainWindow, AnEmptiedTextMemoEmptiesTheBinaryMemoWithoutAnError) {
  ModalWatcher watcher;
  form_->memBinary->setLines({"stale"});
  form_->memText->selectAll();
  QTest::keyClick(form_->memText, Qt::Key_Delete);

  EXPECT_EQ(form_->memText->model().toString(), "");
  EXPECT_EQ(form_->memBinary->lines().size(), 0);
  EXPECT_TRUE(watcher.boxes.empty());
}

// What the user copies or cuts is theirs: auto-copy leaves it on the
// clipboard, by key or by the context menu, until the text changes again.
TEST_F(MainWindow, TheUsersCopyAndCutStayOnTheClipboard) {
  auto* text = form_->memText;
  const struct {
    const char* name;
    std::function<void()> take;
    QString left;
  } cases[] = {
      {"Ctrl+C", [&] { QTest::keySequence(text, QKeySequence::Copy); }, "Hello"},
      {"Ctrl+X", [&] { QTest::keySequence(text, QKeySequence::Cut); }, "Ho"},
      {"Copy from the menu", [&] { runContextCommand(text, "&Copy"); }, "Hello"},
      {"Cut from the menu", [&] { runContextCommand(text, "Cu&t"); }, "Ho"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    text->setFocus();
    text->selectAll();
    QTest::keyClicks(text, "Hello");
    ASSERT_EQ(clipboardText(), "1001000 1100101 1101100 1101100 1101111\n");
    text->select(1, 4);
    c.take();
    EXPECT_EQ(clipboardText(), "ell");
    EXPECT_EQ(text->model().toString(), c.left);
    QTest::keyClick(text, Qt::Key_End);  // a key that changes nothing
    EXPECT_EQ(clipboardText(), "ell");
    QTest::keySequence(text, QKeySequence::Paste);
    EXPECT_EQ(text->model().toString(), c.left + "ell");
  }
}

TEST_F(MainWindow, EveryByteValueComesBackThroughTheCloud) {
  ModalWatcher watcher;     // a message would wait for an answer: it is closed, and fails below
  form_->mmCTC->trigger();  // no messages
  std::string bytes;
  for (int b = 0; b < 256; ++b) {
    if (b != '\n' && b != '\r') bytes.push_back(static_cast<char>(b));
  }
  setText(voskelin::platform::fromAnsi(bytes));
  form_->btnTTB->click();
  ASSERT_EQ(form_->memBinary->lines().size(), 1);
  form_->memText->model().write(QString());
  form_->btnKWM->click();
  EXPECT_EQ(voskelin::platform::ansiLinesOf(*form_->memText), voskelin::Lines{bytes});
  EXPECT_TRUE(watcher.boxes.empty());
}

// Binary to Text of the cloud the text memo's text made reads the text
// itself; of any other cloud, the cloud. Both roads give the same text, for
// seeded random texts of letters, line breaks, NUL (whose word is empty),
// characters the code page has above 127, characters it lacks, surrogate
// pairs and lone halves.
TEST_F(MainWindow, BinaryToTextFromTheTextGivesWhatReadingItsCloudGives) {
  ModalWatcher watcher;  // a message would wait for an answer: it is closed, and fails below
  form_->mmCTC->setChecked(false);
  const char16_t alphabet[] = {u'a',      u'Z',      u'\n',     u'\0',  u'\u00e9',
                               u'\u20ac', u'\u03a9', u'\u0081', 0xD83D, 0xDE00};
  std::mt19937 random(11);
  for (int run = 0; run < 150; ++run) {
    std::u16string units;
    for (int n = std::uniform_int_distribution<int>(0, 9)(random); n > 0; --n) {
      units += alphabet[std::uniform_int_distribution<size_t>(0, std::size(alphabet) - 1)(random)];
    }
    const QString text = QString::fromStdU16String(units);
    const auto back = [&](bool FromTheText) {
      form_->memText->model().write(text);
      form_->btnTTB->click();
      // Written again by the program, the cloud memo holds a cloud of its own.
      if (!FromTheText) form_->memBinary->model().write(form_->memBinary->model().toString());
      EXPECT_EQ(form_->memBinary->model().text().isSource(), FromTheText);
      form_->btnKWM->click();
      return form_->memText->model().toString();
    };
    const QString fromText = back(true);
    const QString fromCloud = back(false);
    ASSERT_EQ(fromText, fromCloud) << "text " << text.toStdString();
    ASSERT_TRUE(fromText.endsWith('\n'));
  }
  EXPECT_TRUE(watcher.boxes.empty());
}

// Cancel in Binary to Text's progress dialog leaves both memos as they were,
// on each of its roads: the text's own cloud giving its bytes back, its
// units back, or other characters; and a cloud of the user's.
TEST_F(MainWindow, CancellingBinaryToTextLeavesBothMemos) {
  const struct {
    const char* road;
    QString text;
    bool usersCloud;
  } roads[] = {
      {"the text's bytes", "Hi\nthere", false},
      {"the text's units", QString::fromUtf8("\xE2\x82\xAC 5\n"), false},
      {"other characters", QString::fromUtf8("\xCE\xA9 \xC2\x85"), false},
      {"the user's cloud", "Hi", true},
  };
  form_->mmCTC->setChecked(false);
  for (const auto& road : roads) {
    SCOPED_TRACE(road.road);
    form_->memText->model().write(road.text);
    form_->btnTTB->click();
    if (road.usersCloud) form_->memBinary->model().write(form_->memBinary->model().toString());
    // Binary to Text waits on its thread until the test has cancelled.
    std::promise<void> cancelled;
    std::shared_future<void> released = cancelled.get_future().share();
    form_->readingBackHook = [released] { released.wait(); };
    bool dialogSeen = false;
    ModalWatcher watcher([&](QWidget* Modal) {
      auto* progress = qobject_cast<QProgressDialog*>(Modal);
      ASSERT_NE(progress, nullptr);
      dialogSeen = true;
      EXPECT_EQ(progress->labelText(), "Converting the binary cloud...");
      progress->findChild<QPushButton*>()->click();
      cancelled.set_value();
    });
    watcher.handlesProgress = true;
    const QString cloud = form_->memBinary->model().toString();
    QTest::mouseClick(form_->btnKWM, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogSeen && watcher.boxes.empty(); }, 5000));
    form_->readingBackHook = nullptr;
    EXPECT_EQ(form_->memText->model().toString(), road.text);
    EXPECT_EQ(form_->memBinary->model().toString(), cloud);
    EXPECT_FALSE(form_->memText->model().isUndoAvailable());
  }
}

// A cloud larger than the clipboard takes (that of a 34 MB text, which the
// cloud memo reads from the text) is not copied, by auto-copy nor by Ctrl+C:
// the user is told, and the clipboard keeps what it had.
TEST_F(MainWindow, ACloudTooLargeForTheClipboardIsNotCopiedAndTheUserIsTold) {
  ModalWatcher watcher;
  QGuiApplication::clipboard()->setText("kept");
  form_->memText->model().write(QString(34'000'000, QLatin1Char('a')));
  ASSERT_TRUE(form_->mmCTC->isChecked());
  form_->btnTTB->click();
  ASSERT_GT(form_->memBinary->model().size(), voskelin::memo::LazyMemo::kLargestCopy);
  form_->memBinary->selectAll();
  QTest::keySequence(form_->memBinary, QKeySequence::Copy);
  ASSERT_EQ(watcher.boxes.size(), 2u);
  for (const auto& box : watcher.boxes) {
    EXPECT_EQ(box.text,
              QStringLiteral("%1 characters are too many for the clipboard, which takes up to %2. "
                             "Save them to a file instead.")
                  .arg(QLocale().toString(form_->memBinary->model().size()),
                       QLocale().toString(voskelin::memo::LazyMemo::kLargestCopy)));
  }
  EXPECT_EQ(clipboardText(), "kept");
}

TEST_F(MainWindow, ExportWritesTheCloudWithCrLfAndRemembersTheName) {
  QTemporaryDir dir;
  const QString first = dir.filePath("cloud");  // the default extension completes it
  const QString second = dir.filePath("again.txt");
  QStringList offered;
  QString next = first;
  ModalWatcher watcher([&](QWidget* modal) {
    // One dialog for each export: one shown again refused the name.
    ASSERT_LT(offered.size(), 2) << "a dialog came back";
    offered.append(qobject_cast<QFileDialog*>(modal)->selectedFiles().value(0));
    chooseFile(modal, next);
  });
  form_->mmCTC->trigger();
  setText("Hi");
  form_->btnTTB->click();

  exportCloud();
  EXPECT_EQ(readFile(first + ".txt"), "1001000 1101001\r\n");

  QFile::remove(second);
  ASSERT_TRUE(writeFile(second, "an older, longer file that the export replaces completely"));
  next = second;
  watcher.answer = QMessageBox::Yes;
  exportCloud();
  EXPECT_EQ(readFile(second), "1001000 1101001\r\n");

  ASSERT_EQ(offered.size(), 2);
  EXPECT_TRUE(offered[0].endsWith("/binarydata.txt")) << offered[0].toStdString();
  EXPECT_EQ(offered[1], first + ".txt");
  ASSERT_EQ(watcher.boxes.size(), 1u) << "replacing a file asks first";
  EXPECT_EQ(watcher.boxes[0].text, "again.txt already exists.\nDo you want to replace it?");
}

// Binary to Text of the text's own cloud gives a text made from the old
// one's characters; its cloud exported is the cloud the memo shows, before
// an edit and after one, whether the text was held as bytes or as UTF-16.
TEST_F(MainWindow, ExportWritesTheCloudOfATextReadBackFromItsOwnCloud) {
  QTemporaryDir dir;
  const QString path = dir.filePath("cloud.txt");
  ModalWatcher watcher([&](QWidget* modal) { chooseFile(modal, path); });
  watcher.answer = QMessageBox::Yes;
  for (const QString& typed : {QStringLiteral("Hi\nyou"), QStringLiteral("\u20ac\nand \u00e9")}) {
    SCOPED_TRACE(typed.toStdString());
    form_->memText->setFocus();
    form_->memText->selectAll();
    const QStringList lines = typed.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
      if (i > 0) QTest::keyClick(form_->memText, Qt::Key_Return);
      for (const QChar c : lines[i]) {
        QTest::sendKeyEvent(QTest::Click, form_->memText, Qt::Key_unknown, QString(c),
                            Qt::NoModifier);
      }
    }
    form_->btnKWM->click();
    ASSERT_EQ(form_->memText->model().toString(), QString(typed).remove('\n') + '\n');
    for (const bool edited : {false, true}) {
      if (edited) {
        form_->memText->setFocus();
        QTest::keyClick(form_->memText, Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClicks(form_->memText, "x");
      }
      const QString shown = form_->memBinary->model().toString();
      ASSERT_EQ(shown, referenceCloudOf(*form_->memText));
      QFile::remove(path);
      exportCloud();
      EXPECT_EQ(readFile(path), QString(shown).replace('\n', "\r\n").toLatin1())
          << (edited ? "after an edit" : "as read back") << "; "
          << (watcher.boxes.empty() ? "" : watcher.boxes.back().text.toStdString());
    }
  }
}

// A file that exists is replaced only when the user says so: "No" returns to
// the dialog, and the file keeps what it held.
TEST_F(MainWindow, ExportAsksBeforeReplacingAFile) {
  QTemporaryDir dir;
  const QString path = dir.filePath("binarydata.txt");
  ASSERT_TRUE(writeFile(path, "precious"));
  form_->memText->selectAll();
  QTest::keyClicks(form_->memText, "Hi");  // the cloud to export
  for (const auto answer : {QMessageBox::No, QMessageBox::Yes}) {
    int shown = 0;
    ModalWatcher watcher([&](QWidget* modal) {
      // Shown again after "No": the user cancels then.
      if (shown++ == 0)
        chooseFile(modal, path);
      else
        qobject_cast<QDialog*>(modal)->reject();
    });
    watcher.answer = answer;
    exportCloud();
    ASSERT_EQ(watcher.boxes.size(), 1u);
    EXPECT_EQ(watcher.boxes[0].buttons.size(), 2);
    if (answer == QMessageBox::No) {
      EXPECT_EQ(shown, 2) << "the dialog stays for another name";
      EXPECT_EQ(readFile(path), "precious");
    } else {
      EXPECT_EQ(shown, 1);
      EXPECT_EQ(readFile(path), "1001000 1101001\r\n");
    }
  }
}

TEST_F(MainWindow, AFailedExportIsReportedWithThePath) {
  QTemporaryDir dir;
  const QString path = dir.filePath("missing-folder/cloud.txt");
  ModalWatcher watcher([&](QWidget* modal) { chooseFile(modal, path); });
  exportCloud();
  ASSERT_EQ(watcher.boxes.size(), 1u);
  EXPECT_EQ(watcher.boxes[0].text,
            "Cannot create file " + QDir::toNativeSeparators(path) + ": there is no such folder.");
  EXPECT_EQ(watcher.boxes[0].icon, QMessageBox::Critical);
  EXPECT_FALSE(QFile::exists(path));
}

TEST_F(MainWindow, ACancelledExportWritesNothing) {
  ModalWatcher watcher([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
  exportCloud();
  EXPECT_TRUE(watcher.boxes.empty());
  EXPECT_EQ(form_->dlgSave->fileName(), "binarydata");
}

TEST_F(MainWindow, BadCloudsAreReportedOrReadAndTheWindowGoesOn) {
  struct Case {
    const char* name;
    QString cloud;
    QString error;  // empty: the cloud reads as Text
    QString text;
  };
  const QString ok = "Text copied to the clipboard";
  const Case cases[] = {
      {"tab", "1001000\t1101001", "'\u2409' is not a valid integer value.", ""},
      {"NUL", "1001000 " + QString(QChar(0)) + " 1101001", "'\u2400' is not a valid integer value.",
       ""},
      // Named as the memo shows it, not as the code page's '?'.
      {"outside the code page", "1001000 1101001\u0101", "'\u0101' is not a valid integer value.",
       ""},
      {"a character beyond the first 65,536", "10\U0001F600 1",
       "'\U0001F600' is not a valid integer value.", ""},
      {"a question mark", "1101001 10?1", "'?' is not a valid integer value.", ""},
      // Latin-1, as the memo holds it, but no character of the code page,
      // and none that shows.
      {"a C1 control", "1001000 1101001\u0085", "'U+0085' is not a valid integer value.", ""},
      // A CR is a line break, and line breaks are joined away: one word.
      {"CR-only line breaks", "1001000\r1101001", "", "i"},
      {"10,000,000 ones", QString(10'000'000, '1'), "'2147483648' is not a valid integer value.",
       ""},
      {"1,000,000 spaces", QString(1'000'000, ' '), "", QString(1'000'001, QChar(0))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setText("keep me");
    QGuiApplication::clipboard()->setText(kBefore);
    pasteCloud(*form_, c.cloud);
    ModalWatcher watcher;
    QTest::mouseClick(form_->btnKWM, Qt::LeftButton);

    ASSERT_EQ(watcher.boxes.size(), 1u);
    if (c.error.isEmpty()) {
      EXPECT_EQ(watcher.boxes[0].text, ok);
      EXPECT_TRUE(form_->memText->lines() == QStringList{c.text});
    } else {
      EXPECT_EQ(watcher.boxes[0].text, c.error);
      EXPECT_EQ(watcher.boxes[0].icon, QMessageBox::Critical);
      EXPECT_EQ(form_->memText->lines(), QStringList{"keep me"});
      EXPECT_EQ(clipboardText(), kBefore);
    }
    EXPECT_EQ(form_->memBinary->model().toString().size(), c.cloud.size());  // untouched

    // The window goes on working.
    form_->memText->setFocus(Qt::MouseFocusReason);
    form_->memText->selectAll();
    QTest::keyClicks(form_->memText, "A");
    EXPECT_EQ(form_->memBinary->lines(), QStringList{"1000001"});
  }
}

#if defined(__unix__) || defined(__APPLE__)
TEST_F(MainWindow, AnExportThatCannotBeWrittenIsReportedAndSparesTheOldFile) {
  SKIP_UNLESS_UNPRIVILEGED_USER_AVAILABLE();
  QTemporaryDir dir;
  ASSERT_TRUE(AsUnprivilegedUser::letIn(dir.path()));
  const QString readOnly = dir.filePath("read-only");
  ASSERT_TRUE(QDir().mkdir(readOnly));
  ASSERT_TRUE(QFile::setPermissions(readOnly, AsUnprivilegedUser::readableByAll()));
  const QString old = dir.filePath("old.txt");
  ASSERT_TRUE(writeFile(old, "the old content\r\n"));
  form_->memText->selectAll();
  QTest::keyClicks(form_->memText, "Hi!");  // the cloud to export

  struct Case {
    const char* name;
    QString path;
    std::function<void()> run;  // runs the export under the case's conditions
    QString why;                // what the message says after the path
  };
  const Case cases[] = {
      {"into a read-only folder", readOnly + "/cloud.txt",
       [&] {
         AsUnprivilegedUser nobody(dir.path());
         exportCloud();
       },
       ": access is denied."},
      // The disk fills up halfway: writes beyond 8 bytes fail.
      {"over a file, when the write fails", old,
       [&] {
         rlimit previous{};
         ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
         const auto previousSignal = std::signal(SIGXFSZ, SIG_IGN);
         rlimit small = previous;
         small.rlim_cur = 8;
         ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
         exportCloud();
         setrlimit(RLIMIT_FSIZE, &previous);
         std::signal(SIGXFSZ, previousSignal);
       },
       ": it would be larger than the system allows a file to be. The old file is unchanged."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ModalWatcher watcher([&](QWidget* modal) { chooseFile(modal, c.path); });
    watcher.answer = QMessageBox::Yes;  // replace the old file
    c.run();
    ASSERT_FALSE(watcher.boxes.empty());  // after the question to replace, if any
    EXPECT_EQ(watcher.boxes.back().text,
              "Cannot create file " + QDir::toNativeSeparators(c.path) + c.why);
    EXPECT_EQ(watcher.boxes.back().icon, QMessageBox::Critical);
  }
  EXPECT_EQ(readFile(old), "the old content\r\n");
  EXPECT_EQ(QDir(readOnly).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{});
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"old.txt"});

  // Nothing is lost: the cloud is still there to export somewhere sound.
  const QString good = dir.filePath("good.txt");
  form_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
  ModalWatcher watcher([&](QWidget* modal) { chooseFile(modal, good); });
  exportCloud();
  EXPECT_TRUE(watcher.boxes.empty());
  EXPECT_EQ(readFile(good), "1001000 1101001 100001\r\n");
}
#endif

#if defined(__unix__) || defined(__APPLE__)
// A folder that cannot be written still lets a file in it that may be written
// be replaced in place, once the user agrees to it; Cancel leaves the file.
TEST_F(MainWindow, AnExportIntoAReadOnlyFolderWritesAWritableFileInPlaceOnceAsked) {
  SKIP_UNLESS_UNPRIVILEGED_USER_AVAILABLE();
  QTemporaryDir dir;
  ASSERT_TRUE(AsUnprivilegedUser::letIn(dir.path()));
  const QString folder = dir.filePath("read-only");
  ASSERT_TRUE(QDir().mkdir(folder));
  const QString path = folder + "/cloud.txt";
  const QByteArray old = "an older cloud, much longer than the new one\r\n";
  ASSERT_TRUE(writeFile(path, old));
  ASSERT_TRUE(QFile::setPermissions(path, everyone(QFile::ReadOwner | QFile::WriteOwner)));
  ASSERT_TRUE(QFile::setPermissions(folder, AsUnprivilegedUser::readableByAll()));
  form_->memText->selectAll();
  QTest::keyClicks(form_->memText, "Hi");

  for (const auto answer : {QMessageBox::Cancel, QMessageBox::Yes}) {
    SCOPED_TRACE(answer == QMessageBox::Yes ? "in place" : "cancelled");
    ModalWatcher watcher([&](QWidget* modal) { chooseFile(modal, path); });
    watcher.answers = {QMessageBox::Yes, answer};  // replace it, then how
    {
      AsUnprivilegedUser nobody(dir.path());
      exportCloud();
    }
    ASSERT_EQ(watcher.boxes.size(), 2u);
    EXPECT_EQ(watcher.boxes[0].text, "cloud.txt already exists.\nDo you want to replace it?");
    EXPECT_EQ(watcher.boxes[1].text, kInPlaceQuestion.arg("cloud.txt"));
    QStringList buttons = watcher.boxes[1].buttons;
    buttons.sort();
    EXPECT_EQ(buttons, (QStringList{"Cancel", "Write in &Place"}));
    EXPECT_EQ(readFile(path), answer == QMessageBox::Yes ? "1001000 1101001\r\n" : old);
    EXPECT_EQ(QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
              QStringList{"cloud.txt"});
  }
}

// On a full disk of the test's own, neither a new copy nor a write in place
// touches the old file, and the message says why.
TEST_F(MainWindow, AnExportOnAFullDiskKeepsTheOldFileAndSaysWhy) {
  SKIP_UNLESS_SMALL_DISK_AVAILABLE();
  SKIP_UNLESS_UNPRIVILEGED_USER_AVAILABLE();
  const SmallDisk disk(64 * 1024);
  ASSERT_TRUE(disk.isMounted());
  ASSERT_TRUE(QFile::setPermissions(disk.path(), QFile::Permissions(0x7777)));  // all write
  const QString folder = disk.filePath("read-only");
  ASSERT_TRUE(QDir().mkdir(folder));
  const QString newCopy = disk.filePath("new-copy.txt");
  const QString inPlace = folder + "/in-place.txt";
  for (const QString& path : {newCopy, inPlace}) {
    ASSERT_TRUE(writeFile(path, "precious"));
    ASSERT_TRUE(QFile::setPermissions(path, everyone(QFile::ReadOwner | QFile::WriteOwner)));
  }
  ASSERT_TRUE(QFile::setPermissions(folder, AsUnprivilegedUser::readableByAll()));
  // A cloud of 8,000 bytes: more than the old file's block.
  pasteCloud(*form_, QString("1111000 ").repeated(1000).trimmed());
  QFile hog(disk.filePath("hog"));
  ASSERT_TRUE(hog.open(QIODevice::WriteOnly));
  while (hog.write(QByteArray(4096, 'h')) == 4096 && hog.flush()) {
  }
  hog.close();

  const struct {
    QString path;
    QString why;
  } cases[] = {
      {newCopy, ": the disk is full. The old file is unchanged."},
      {inPlace,
       ": the disk is full \\(it needs [0-9,.\\s]+ bytes more than are free\\)\\. The old file is "
       "unchanged\\."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.toStdString());
    ModalWatcher watcher([&](QWidget* modal) { chooseFile(modal, c.path); });
    watcher.answer = QMessageBox::Yes;  // replace it, and in place where asked
    {
      AsUnprivilegedUser nobody(disk.path());
      exportCloud();
    }
    ASSERT_FALSE(watcher.boxes.empty());
    const QString pattern =
        "^" + QRegularExpression::escape("Cannot create file " + QDir::toNativeSeparators(c.path)) +
        (c.path == newCopy ? QRegularExpression::escape(c.why) : c.why) + "$";
    EXPECT_TRUE(QRegularExpression(pattern).match(watcher.boxes.back().text).hasMatch())
        << watcher.boxes.back().text.toStdString();
    EXPECT_EQ(watcher.boxes.back().icon, QMessageBox::Critical);
    EXPECT_EQ(readFile(c.path), "precious");
  }
  EXPECT_EQ(QDir(disk.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
            (QStringList{"hog", "new-copy.txt", "read-only"}));
}
#endif

// A folder's name opens the folder in the dialog instead of being written
// over; the memo itself refuses a folder as well.
TEST_F(MainWindow, AFoldersNameOpensTheFolderInsteadOfBeingWritten) {
  QTemporaryDir dir;
  const QString folder = dir.filePath("folder");
  ASSERT_TRUE(QDir().mkdir(folder));
  QString shownFolder;
  ModalWatcher watcher([&](QWidget* modal) {
    chooseFile(modal, folder);
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    // After the Save button's press that chooseFile queued.
    QTimer::singleShot(0, dialog, [&shownFolder, dialog] {
      shownFolder = dialog->directory().absolutePath();
      if (dialog->isVisible()) dialog->reject();
    });
  });
  exportCloud();
  EXPECT_EQ(shownFolder, folder);
  EXPECT_TRUE(watcher.boxes.empty());
  EXPECT_THROW(voskelin::platform::saveTextToFile(form_->memBinary->model().text().whole(), folder,
                                                  [](double) { return true; }),
               voskelin::platform::FileError);
  EXPECT_EQ(QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{});
}

}  // namespace
