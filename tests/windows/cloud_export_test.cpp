// SPDX-License-Identifier: MIT
// Export Binary Data writes the cloud the cloud memo shows, byte for byte,
// in every form: the text's own cloud, made straight from the text, whether
// the text memo holds Latin-1 bytes or UTF-16, and a cloud the user edited;
// a stopped export writes nothing.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <random>
#include <string>

#include "changed_text.h"
#include "cloud_form.h"
#include "cloud_source.h"
#include "derived_text.h"
#include "file_bytes.h"
#include "file_error.h"
#include "form1.h"
#include "live_cloud.h"
#include "main_window_test.h"
#include "memo_files.h"
#include "qt_printers.h"
#include "small_disk.h"

namespace {

using voskelin::CloudCodePage;
using voskelin::CloudDigits;
using voskelin::CloudForm;

constexpr CloudForm kExportForms[] = {
    {CloudDigits::Shortest, CloudCodePage::Windows1252},
    {CloudDigits::Eight, CloudCodePage::Windows1252},
    {CloudDigits::Shortest, CloudCodePage::Utf8},
    {CloudDigits::Eight, CloudCodePage::Utf8},
};

// What an export of a memo showing Shown writes: its ANSI bytes (a cloud's
// characters are ASCII), each line ended by CR LF.
QByteArray exportOf(const QString& Shown) {
  QByteArray bytes = Shown.toLatin1();
  bytes.replace("\n", "\r\n");
  if (!bytes.isEmpty() && !bytes.endsWith("\r\n")) bytes += "\r\n";
  return bytes;
}

class CloudExport : public voskelin::testing::MainWindowTest {
 protected:
  void choose(CloudForm Form) {
    (Form.digits == CloudDigits::Eight ? form_->mmEightDigits : form_->mmShortestDigits)->trigger();
    (Form.codePage == CloudCodePage::Utf8 ? form_->mmUtf8 : form_->mmWindows1252)->trigger();
  }
  // The text as the user's edit, so that the cloud follows.
  void setText(const QString& Text) {
    auto& model = form_->memText->model();
    model.replace(0, model.size(), Text);
  }
  QByteArray exported() {
    const QString path = folder_.filePath("binarydata.txt");
    form_->ExportBinaryData(path);
    return voskelin::testing::readFile(path);
  }

  QTemporaryDir folder_;
};

// Seeded random texts of letters, line breaks, NULs, Latin-1 and C1
// characters, characters outside the code page and surrogate halves; every
// other one all Latin-1, which the text memo holds as bytes.
TEST_F(CloudExport, WritesTheCloudTheMemoShowsInEveryForm) {
  static const char16_t alphabet[] = {u'a',      u' ',      u'\n',     u'\0',  u'\u0085', u'\u00e9',
                                      u'\u00ff', u'\u20ac', u'\u03a9', 0xD83D, 0xDE00};
  for (const CloudForm form : kExportForms) {
    choose(form);
    for (unsigned seed = 1; seed <= 12; ++seed) {
      std::mt19937 random(seed);
      const bool latin1 = seed % 2 == 0;
      QString text(static_cast<qsizetype>(random() % 3000), QLatin1Char('a'));
      for (QChar& unit : text) unit = alphabet[random() % (latin1 ? 7 : std::size(alphabet))];
      setText(text);
      ASSERT_EQ(form_->memText->model().text().isLatin1(), latin1 || text.isEmpty());
      const QString shown = form_->memBinary->model().toString();
      const QByteArray file = exported();
      if (file != exportOf(shown)) {
        FAIL() << "form " << int(form.digits) << "/" << int(form.codePage) << ", seed " << seed
               << ": the export is not the memo's cloud\n  text: " << text.toStdString();
      }
    }
  }
}

// The runs the cloud is made in part a surrogate pair, and the text memo
// holds each of its forms.
TEST_F(CloudExport, WritesALongCloudWhoseRunsPartAPair) {
  const qsizetype run = qsizetype{1} << 18;
  for (const CloudForm form : kExportForms) {
    choose(form);
    for (const QString& middle :
         {QStringLiteral("\U0001F600"), QStringLiteral("\u00e9\n"), QStringLiteral("ab")}) {
      SCOPED_TRACE(middle.toStdString());
      setText(QString(run - 1, QLatin1Char('x')) + middle + QString(run, QLatin1Char('y')));
      EXPECT_EQ(exported(), exportOf(form_->memBinary->model().toString()));
    }
  }
}

// A cloud the user typed into is exported as the memo shows it.
TEST_F(CloudExport, WritesACloudTheUserEdited) {
  setText(QStringLiteral("Hi"));
  form_->memBinary->setFocus();
  form_->memBinary->model().setCursorPosition(7);
  QTest::keyClicks(form_->memBinary, " 1");
  form_->memBinary->model().replace(9, 0, QStringLiteral("\u20ac"));
  ASSERT_FALSE(form_->memBinary->model().text().isSource());
  EXPECT_EQ(exported(), QByteArray("1001000 1\x80 1101001\r\n"));
}

// Stopped after its first run, an export of the text's cloud writes nothing.
TEST_F(CloudExport, AStoppedExportLeavesTheOldFile) {
  const QString text(1 << 20, QLatin1Char('a'));
  voskelin::LiveCloud counts;
  const std::u16string units = text.toStdU16String();
  counts.reset(units, {});
  const auto cloud = voskelin::memo::ChangedText::derived(
      std::make_shared<voskelin::memo::DerivedText>(
          voskelin::CloudSource::frozenOf(voskelin::memo::ChangedText(text), counts))
          ->frozen());
  const QString path = folder_.filePath("old.txt");
  ASSERT_TRUE(voskelin::testing::writeFile(path, "old"));
  int asked = 0;
  EXPECT_FALSE(
      voskelin::platform::saveTextToFile(cloud, path, [&](double) { return ++asked < 2; }));
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(voskelin::testing::readFile(path), "old");
  EXPECT_TRUE(voskelin::platform::saveTextToFile(cloud, path, [](double) { return true; }));
  EXPECT_EQ(voskelin::testing::readFile(path), exportOf(cloud.toString()));
}

// A disk that fills up while the cloud goes into it, a run after several
// were written: the export says so and the old file stays.
TEST_F(CloudExport, AnExportThatFillsTheDiskSaysSo) {
  SKIP_UNLESS_SMALL_DISK_AVAILABLE();
  const voskelin::testing::SmallDisk disk(1 << 20);
  ASSERT_TRUE(disk.isMounted());
  const QString path = disk.filePath("binarydata.txt");
  ASSERT_TRUE(voskelin::testing::writeFile(path, "precious"));
  setText(QString(1 << 20, QLatin1Char('a')));  // a cloud of 8 MB, in four runs
  try {
    form_->ExportBinaryData(path);
    FAIL() << "no error";
  } catch (const voskelin::platform::FileError& Error) {
    EXPECT_EQ(QString::fromUtf8(Error.what()), "Cannot create file " +
                                                   QDir::toNativeSeparators(path) +
                                                   ": the disk is full. The old file is unchanged");
  }
  EXPECT_EQ(voskelin::testing::readFile(path), "precious");
  EXPECT_EQ(QDir(disk.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
            QStringList{"binarydata.txt"});
}

}  // namespace
