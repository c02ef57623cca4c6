// SPDX-License-Identifier: MIT
#include "form1.h"

#include <gtest/gtest.h>

#include "qt_printers.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "ansi.h"
#include "modal_watcher.h"
#include "uabout.h"

namespace {

using voskelin::Tform1;
using voskelin::testing::ModalWatcher;
using voskelin::testing::SeenMessageBox;

const QString kBefore = "(clipboard before)";
const QChar kParagraph = QChar::ParagraphSeparator;

QString clipboardText() {
  return QGuiApplication::clipboard()->text();
}

// Types a path into the save dialog's file name box and confirms it.
void chooseFile(QWidget* Modal, const QString& Path) {
  auto* dialog = qobject_cast<QFileDialog*>(Modal);
  ASSERT_NE(dialog, nullptr);
  auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  ASSERT_NE(name, nullptr);
  dialog->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
  name->setFocus(Qt::MouseFocusReason);
  name->setText(Path);
  static_cast<QDialog*>(dialog)->accept();  // as the Save button does
}

QByteArray readFile(const QString& Path) {
  QFile file(Path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

class MainWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    about_ = std::make_unique<voskelin::TAboutBox>();
    voskelin::AboutBox = about_.get();
    form_ = std::make_unique<Tform1>();
    voskelin::form1 = form_.get();
    QGuiApplication::clipboard()->setText(kBefore);
    form_->show();
    form_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
  }

  void TearDown() override {
    voskelin::form1 = nullptr;
    voskelin::AboutBox = nullptr;
  }

  void setText(const QString& Text) { form_->memText->setLines({Text}); }

  // Whether the focus is on Widget once the window is active again, as the
  // desktop makes it when a message box closes.
  bool focusComesTo(QWidget* Widget) {
    form_->activateWindow();
    return QTest::qWaitFor([&] { return QApplication::focusWidget() == Widget; }, 2000);
  }

  std::unique_ptr<voskelin::TAboutBox> about_;
  std::unique_ptr<Tform1> form_;
};

TEST_F(MainWindow, TypingReplacesTheInitialLineAndRefreshesTheCloudSilently) {
  ModalWatcher watcher;
  ASSERT_EQ(QApplication::focusWidget(), form_->memText);
  EXPECT_EQ(form_->memText->textCursor().selectedText(), QString("text goes here") + kParagraph);

  QTest::keyClicks(form_->memText, "Hi");

  EXPECT_EQ(form_->memText->toPlainText(), "Hi");
  EXPECT_EQ(form_->memBinary->lines(), QStringList{"1001000 1101001"});
  EXPECT_EQ(clipboardText(), "1001000 1101001\n");
  EXPECT_TRUE(watcher.boxes.empty());
  EXPECT_EQ(QApplication::focusWidget(), form_->memText);
}

TEST_F(MainWindow, TabMovesThroughTheControlsInTheirOrder) {
  QWidget* const order[] = {form_->memBinary, form_->btnKWM, form_->btnTTB, form_->BitBtn2,
                            form_->memText};
  ASSERT_EQ(QApplication::focusWidget(), form_->memText);
  for (QWidget* next : order) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), next) << next->objectName().toStdString();
  }
  EXPECT_EQ(form_->memText->toPlainText(), "text goes here\n");  // no tab typed
}

TEST_F(MainWindow, TextToBinaryCopiesTellsAndSelectsTheCloud) {
  ModalWatcher watcher;
  setText("Hi");
  QTest::mouseClick(form_->btnTTB, Qt::LeftButton);

  EXPECT_EQ(form_->memBinary->toPlainText(), "1001000 1101001\n");
  EXPECT_EQ(clipboardText(), "1001000 1101001\n");
  ASSERT_EQ(watcher.boxes.size(), 1u);
  EXPECT_EQ(watcher.boxes[0].text, "Binary cloud copied to the clipboard");
  EXPECT_EQ(watcher.boxes[0].caption, "Voskelin");
  EXPECT_EQ(watcher.boxes[0].icon, QMessageBox::NoIcon);
  EXPECT_EQ(watcher.boxes[0].buttons, QStringList{"OK"});
  ASSERT_TRUE(focusComesTo(form_->memBinary));
  EXPECT_EQ(form_->memBinary->selectedText(), "1001000 1101001\n");
}

TEST_F(MainWindow, WithAutoCopyOffTextToBinaryOnlyConvertsAndFocuses) {
  ModalWatcher watcher;
  form_->mmCTC->trigger();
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
    QAction* action;
    QString message;
    QWidget* focus;
  };
  // Binary to Text keeps the focus where Text to Binary put it.
  const Case cases[] = {
      {form_->TexttoBinary1, "Binary cloud copied to the clipboard", form_->memBinary},
      {form_->BinaryToText1, "Text copied to the clipboard", form_->memBinary},
  };
  setText("Hi");
  for (const Case& c : cases) {
    ModalWatcher watcher;
    c.action->trigger();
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

  EXPECT_EQ(form_->memText->toPlainText(), "");
  EXPECT_EQ(form_->memBinary->lineCount(), 0);
  EXPECT_TRUE(watcher.boxes.empty());
}

TEST_F(MainWindow, TheCopyShortcutLeavesTheCloudOnTheClipboardAfterTheRelease) {
  setText("Hi");
  form_->memText->selectAll();
  QTest::keyClick(form_->memText, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(clipboardText(), "1001000 1101001\n");
}

TEST_F(MainWindow, EveryByteValueComesBackThroughTheCloud) {
  form_->mmCTC->trigger();  // no messages
  std::string bytes;
  for (int b = 0; b < 256; ++b) {
    if (b != '\n' && b != '\r') bytes.push_back(static_cast<char>(b));
  }
  setText(voskelin::platform::fromAnsi(bytes));
  form_->btnTTB->click();
  ASSERT_EQ(form_->memBinary->lineCount(), 1);
  form_->memText->clearLines();
  form_->btnKWM->click();
  EXPECT_EQ(form_->memText->ansiLines(), voskelin::Lines{bytes});
}

TEST_F(MainWindow, ExportWritesTheCloudWithCrLfAndRemembersTheName) {
  QTemporaryDir dir;
  const QString first = dir.filePath("cloud");  // the default extension completes it
  const QString second = dir.filePath("again.txt");
  QStringList offered;
  QString next = first;
  ModalWatcher watcher([&](QWidget* modal) {
    offered.append(qobject_cast<QFileDialog*>(modal)->selectedFiles().value(0));
    chooseFile(modal, next);
  });
  form_->mmCTC->trigger();
  setText("Hi");
  form_->btnTTB->click();

  form_->ExportBinaryData1->trigger();
  EXPECT_EQ(readFile(first + ".txt"), "1001000 1101001\r\n");

  QFile::remove(second);
  QFile existing(second);
  ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
  existing.write("an older, longer file that the export replaces completely");
  existing.close();
  next = second;
  form_->ExportBinaryData1->trigger();
  EXPECT_EQ(readFile(second), "1001000 1101001\r\n");

  ASSERT_EQ(offered.size(), 2);
  EXPECT_TRUE(offered[0].endsWith("/binarydata.txt")) << offered[0].toStdString();
  EXPECT_EQ(offered[1], first + ".txt");
  EXPECT_TRUE(watcher.boxes.empty());
}

TEST_F(MainWindow, AFailedExportIsReportedWithThePath) {
  QTemporaryDir dir;
  const QString path = dir.filePath("missing-folder/cloud.txt");
  ModalWatcher watcher([&](QWidget* modal) { chooseFile(modal, path); });
  form_->ExportBinaryData1->trigger();
  ASSERT_EQ(watcher.boxes.size(), 1u);
  EXPECT_EQ(watcher.boxes[0].text, "Cannot create file " + QDir::toNativeSeparators(path) + ".");
  EXPECT_EQ(watcher.boxes[0].icon, QMessageBox::Critical);
  EXPECT_FALSE(QFile::exists(path));
}

TEST_F(MainWindow, ACancelledExportWritesNothing) {
  ModalWatcher watcher([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
  form_->ExportBinaryData1->trigger();
  EXPECT_TRUE(watcher.boxes.empty());
  EXPECT_EQ(form_->dlgSave->fileName(), "binarydata");
}

}  // namespace
