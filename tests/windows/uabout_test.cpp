// SPDX-License-Identifier: MIT
#include "uabout.h"

#include <gtest/gtest.h>

#include "qt_printers.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>
#include <optional>

#if defined(__unix__) || defined(__APPLE__)
#include <sys/stat.h>
#endif

#include "form1.h"
#include "modal_watcher.h"
#include "unprivileged.h"
#include "version.h"

namespace {

using voskelin::TAboutBox;
using voskelin::testing::ModalWatcher;

const QStringList kComments{"Comments, line one", "line two"};
// The blank entry in the middle makes the comparisons below check that empty lines survive loading
// and are neither dropped nor merged.
const QStringList kHistory{"0.3 (beta 3)", "", "0.2 (beta 2)"};

// Runs each test in a working folder of its own, with the files it asks for.
class AboutBoxTest : public ::testing::Test {
 protected:
  // The old working folder is saved before the switch so that TearDown can go back to it. From
  // then on, bare names such as "comments.txt" resolve inside the temporary folder, for the tests
  // and the box alike.
  void SetUp() override {
    ASSERT_TRUE(folder_.isValid());
    previous_ = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder_.path()));
    box_ = std::make_unique<TAboutBox>();
  }
  // Runs before the fixture's members are destroyed, so the process has left the temporary folder
  // by the time folder_ deletes it. Some systems refuse to remove a folder that is in use as the
  // working folder.
  void TearDown() override { QDir::setCurrent(previous_); }

  // Each line, the last included, ends in CR LF, and the tests expect that final ending to add no
  // empty line to the memo. Lines must fit Latin-1. The file is closed on return, so its content
  // is on disk before a box opens.
  void write(const QString& Name, const QStringList& Lines) {
    QFile file(Name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write((Lines.join("\r\n") + "\r\n").toLatin1());
  }

  struct Seen {
    QStringList lines;
    QString button;
    qsizetype caret;
  };

  // Opens the box modally; while it is open, clicks btnHistory Clicks times
  // and records what the box shows after opening and after each click.
  std::vector<Seen> open(int Clicks) {
    // Ends up with Clicks + 1 entries: index 0 is the box as opened, index n the box after click
    // n. The watcher must exist before exec(), which blocks until its callback has closed the box.
    std::vector<Seen> seen;
    ModalWatcher watcher([&](QWidget* modal) {
      ASSERT_EQ(modal, box_.get());
      const auto look = [&] {
        seen.push_back({box_->memComments->lines(), box_->btnHistory->text(),
                        box_->memComments->model().cursor()});
      };
      look();
      for (int i = 0; i < Clicks; ++i) {
        QTest::mouseClick(box_->btnHistory, Qt::LeftButton);
        look();
      }
      QTest::mouseClick(box_->OKButton, Qt::LeftButton);
      // Without this, an OK button that fails to close the box would keep exec() from returning,
      // and the test would hang instead of failing.
      if (box_->isVisible()) {
        ADD_FAILURE() << "OK left the box open";
        box_->reject();
      }
    });
    box_->exec();
    // Replaced at each opening, so boxes_ tells only of the latest call and not of earlier ones.
    boxes_ = watcher.boxes;
    return seen;
  }

  QTemporaryDir folder_;
  QString previous_;
  std::unique_ptr<TAboutBox> box_;
  std::vector<voskelin::testing::SeenMessageBox> boxes_;
};

TEST_F(AboutBoxTest, ShowsTheCommentsAndTogglesToTheHistoryAndBack) {
  write("comments.txt", kComments);
  write("vhistory.txt", kHistory);
  const auto seen = open(2);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].lines, kComments);
  EXPECT_EQ(seen[0].button, "Version History");
  EXPECT_EQ(seen[1].lines, kHistory);
  EXPECT_EQ(seen[1].button, "View Comments");
  EXPECT_EQ(seen[2].lines, kComments);
  EXPECT_EQ(seen[2].button, "Version History");
  for (const Seen& s : seen) EXPECT_EQ(s.caret, 0) << "a screen reader reads from the top";
  EXPECT_TRUE(boxes_.empty());

  // The notes are read, not edited, and screen readers are told so.
  const QAccessible::State state =
      QAccessible::queryAccessibleInterface(box_->memComments)->state();
  EXPECT_TRUE(state.readOnly);
  EXPECT_FALSE(state.editable);
}

TEST_F(AboutBoxTest, KeepsTheButtonCaptionBetweenOpenings) {
  write("comments.txt", kComments);
  write("vhistory.txt", kHistory);
  open(1);  // closed while the history shows
  // The same box opens again with its caption still "View Comments", though opening loads the
  // comments. The caption decides what a click loads: the first click therefore loads the comments
  // again and sets "Version History", and only the second reaches the history.
  const auto seen = open(2);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].lines, kComments);
  EXPECT_EQ(seen[0].button, "View Comments");
  EXPECT_EQ(seen[1].lines, kComments);
  EXPECT_EQ(seen[1].button, "Version History");
  EXPECT_EQ(seen[2].lines, kHistory);
  EXPECT_EQ(seen[2].button, "View Comments");
}

// Only a regular file counts as the history.
TEST_F(AboutBoxTest, WithoutTheHistoryTheButtonReloadsTheComments) {
  struct Case {
    const char* name;
    std::function<void()> make;
  };
  const Case cases[] = {
    {"absent", [] {}},
    {"a folder of that name", [] { ASSERT_TRUE(QDir().mkdir("vhistory.txt")); }},
#if defined(__unix__) || defined(__APPLE__)
    {"a FIFO of that name", [] { ASSERT_EQ(mkfifo("vhistory.txt", 0600), 0); }},
#endif
  };
  write("comments.txt", kComments);
  // One box serves all cases. Each case ends with the caption back at "Version History", so the
  // next one starts from the same state.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.make();
    const auto seen = open(1);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].lines, kComments);
    EXPECT_EQ(seen[1].button, "Version History");
    EXPECT_TRUE(boxes_.empty());
    // Between them these two calls clear whatever the case made: rmdir takes the folder, remove
    // takes the FIFO. The one that finds nothing to delete just returns false, which is ignored.
    QDir().rmdir("vhistory.txt");
    QFile::remove("vhistory.txt");
  }
}

TEST_F(AboutBoxTest, WithoutTheCommentsTheErrorComesFirstAndTheTextStays) {
  write("vhistory.txt", kHistory);
  const auto seen = open(0);
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].text, "Cannot open file " + QDir::toNativeSeparators("./comments.txt") + ".");
  EXPECT_EQ(boxes_[0].icon, QMessageBox::Critical);
  EXPECT_EQ(boxes_[0].caption, "Voskelin");
  // The box still opens after the message, showing the text it held before loading was tried.
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].lines, QStringList{"will be loaded from comments.txt"});
}

// A dialog's border: a fixed size, a close box and no minimize or maximize;
// OK is pressed by Enter; the notes lie on the menu colour in a grooved panel.
TEST_F(AboutBoxTest, IsAFixedDialogWithOkAsItsDefaultButton) {
  const Qt::WindowFlags flags = box_->windowFlags();
  // Window types share bits, Qt::Dialog containing the bit of Qt::Window, so the masked value is
  // compared whole instead of testing a single flag.
  EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
  EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
  EXPECT_EQ(box_->minimumSize(), box_->maximumSize());
  EXPECT_EQ(box_->memComments->palette().color(QPalette::Base),
            QApplication::palette("QMenu").color(QPalette::Window));
  EXPECT_EQ(box_->Panel1->frameShape(), QFrame::Box);  // sunken: outer lowered, inner raised
  EXPECT_EQ(box_->Panel1->frameShadow(), QFrame::Sunken);

  write("comments.txt", kComments);
  bool closedByEnter = false;
  ModalWatcher watcher([&](QWidget*) {
    box_->btnHistory->setFocus();
    QTest::keyClick(box_->btnHistory, Qt::Key_Return);  // a focused button takes Enter
    EXPECT_EQ(box_->btnHistory->text(), "Version History");
    box_->memComments->setFocus();
    QTest::keyClick(box_->memComments, Qt::Key_Return);
    // Read inside the callback, because after exec() returns the box is hidden whichever way it
    // was closed.
    closedByEnter = !box_->isVisible();
  });
  EXPECT_EQ(box_->exec(), QDialog::Accepted);
  EXPECT_TRUE(closedByEnter);
}

TEST_F(AboutBoxTest, ShowsTheProgramsNameVersionAndCredit) {
  EXPECT_EQ(box_->windowTitle(), "About");
  EXPECT_EQ(box_->ProductName->text(), "Voskelin");
  EXPECT_EQ(box_->Version->text(), voskelin::kVersionLabel);
  EXPECT_EQ(box_->Developer->text(), "Developed and written by Pelworth");
  EXPECT_FALSE(box_->ProgramIcon->pixmap().isNull());
  EXPECT_TRUE(box_->memComments->isReadOnly());
}

TEST_F(AboutBoxTest, TheMainWindowsCaptionTakesTheVersionOnce) {
  write("comments.txt", kComments);
  voskelin::AboutBox = box_.get();
  voskelin::Tform1 form;
  voskelin::form1 = &form;
  form.show();
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  EXPECT_EQ(form.windowTitle(), QString("Linvoske - ") + voskelin::kVersionLabel);

  // Accepts the About box and the message box alike, since QMessageBox is a QDialog. Only the
  // message box is counted in watcher.boxes.
  ModalWatcher watcher([&](QWidget* modal) { qobject_cast<QDialog*>(modal)->accept(); });
  form.About1->trigger();  // the About box, then a message box, then back
  form.btnTTB->click();
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  EXPECT_EQ(watcher.boxes.size(), 1u);
  // The whole title is compared after the window has been activated again, so a label appended a
  // second time would fail here.
  EXPECT_EQ(form.windowTitle(), QString("Linvoske - ") + voskelin::kVersionLabel);
  voskelin::form1 = nullptr;
  voskelin::AboutBox = nullptr;
}

TEST_F(AboutBoxTest, BadCommentFilesAreReportedOrShownAndTheBoxGoesOn) {
  const QString cannotOpen = "Cannot open file " + QDir::toNativeSeparators("./comments.txt") + ".";
  QByteArray garbage(64 * 1024, '\0');
  // A fixed seed gives the same bytes on every run, so a failure can be repeated.
  QRandomGenerator random(20261215);
  for (char& byte : garbage) byte = static_cast<char>(random.bounded(256));
  QByteArray huge;
  for (int i = 0; huge.size() < 20 * 1024 * 1024; ++i) {
    huge += "comment line " + QByteArray::number(i) + " of a very long file\r\n";
  }
  // Every generated line ends in one line feed, so their count is the number of lines the memo
  // should show.
  const qsizetype hugeLines = huge.count('\n');

  struct Case {
    const char* name;
    std::function<void()> make;  // puts the bad comments.txt in place
    // Root can read a file whatever its permissions, so this case must run as another user to see
    // the error.
    bool unprivileged;
    QString error;    // empty: the file shows
    // 0 leaves the count unchecked, as for the random bytes. The error cases say 1, for the single
    // line the box holds before anything is loaded.
    qsizetype lines;  // how many it shows, where that is known
  };
  const auto writeBytes = [](const QByteArray& Bytes) {
    QFile file("comments.txt");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(Bytes);
  };
  const Case cases[] = {
#if defined(__unix__) || defined(__APPLE__)
    // Windows keeps a file readable whatever its permission flags say.
    {"unreadable",
     [&] {
       write("comments.txt", kComments);
       ASSERT_TRUE(QFile::setPermissions("comments.txt", {}));
     },
     true, cannotOpen, 1},
#endif
    {"a folder of that name", [] { ASSERT_TRUE(QDir().mkdir("comments.txt")); }, false, cannotOpen,
     1},
#if defined(__unix__) || defined(__APPLE__)
    // Opening a FIFO would wait for a writer for ever.
    {"a FIFO of that name", [] { ASSERT_EQ(mkfifo("comments.txt", 0600), 0); }, false, cannotOpen,
     1},
#endif
    {"binary garbage", [&] { writeBytes(garbage); }, false, "", 0},
    {"20 MB long", [&] { writeBytes(huge); }, false, "", hugeLines},
  };
  ASSERT_TRUE(voskelin::testing::AsUnprivilegedUser::letIn(folder_.path()));
  const std::string noUnprivilegedUser = voskelin::testing::AsUnprivilegedUser::whyNot();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.unprivileged && !noUnprivilegedUser.empty()) continue;  // said at the end
    // A new box for each case, as the previous one already shows kComments from its second
    // opening. A failed load would leave those lines in place of the initial text compared below.
    box_ = std::make_unique<TAboutBox>();
    c.make();
    std::vector<Seen> seen;
    {
      // Lives only in this block, so the clean-up after it runs with the test's own rights again.
      // The file was likewise made before the switch.
      std::optional<voskelin::testing::AsUnprivilegedUser> nobody;
      if (c.unprivileged) nobody.emplace(folder_.path());
      seen = open(0);
    }
    ASSERT_EQ(seen.size(), 1u);
    if (c.error.isEmpty()) {
      EXPECT_TRUE(boxes_.empty());
      // More than one line proves that the file was loaded, since the initial text is a single
      // line.
      EXPECT_GT(seen[0].lines.size(), 1);
    } else {
      ASSERT_EQ(boxes_.size(), 1u);
      EXPECT_EQ(boxes_[0].text, c.error);
      EXPECT_EQ(seen[0].lines, QStringList{"will be loaded from comments.txt"});
    }
    if (c.lines > 0) {
      EXPECT_EQ(seen[0].lines.size(), c.lines);
    }

    // A sound file shows again at the next opening.
    if (QFileInfo("comments.txt").isDir()) {
      ASSERT_TRUE(QDir().rmdir("comments.txt"));
    } else {
      ASSERT_TRUE(QFile::remove("comments.txt"));
    }
    write("comments.txt", kComments);
    const auto again = open(0);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].lines, kComments);
    EXPECT_TRUE(boxes_.empty());
    // Leaves the name free for the next case, whose mkdir or mkfifo would fail if it already
    // existed.
    ASSERT_TRUE(QFile::remove("comments.txt"));
  }
  // Skipping only here lets the other cases run and report first, while the result still shows
  // that one was left out.
  if (!noUnprivilegedUser.empty()) {
    GTEST_SKIP() << "the unreadable file must be read as an unprivileged user: "
                 << noUnprivilegedUser;
  }
}

}  // namespace
