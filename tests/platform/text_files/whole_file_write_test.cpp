// SPDX-License-Identifier: MIT
// A file written whole or not at all: on a full disk, in a folder that takes
// no new file, and where a write in place fails part way, the old file is
// left as it was, and the error says why and what became of it.
#include "whole_file_write.h"

#include <gtest/gtest.h>

#include "qt_printers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>
#include <iterator>
#include <optional>
#include <vector>

#if defined(__unix__) || defined(__APPLE__)
#include <sys/stat.h>
#endif

#include "file_bytes.h"
#include "file_error.h"
#include "small_disk.h"
#include "unprivileged.h"

namespace {

using voskelin::platform::FileError;
using voskelin::platform::wayToWrite;
using voskelin::platform::WriteWay;
using voskelin::platform::writeWholeFile;
using voskelin::testing::AsUnprivilegedUser;
using voskelin::testing::readFile;
using voskelin::testing::SmallDisk;
using voskelin::testing::writeFile;

// Writes Bytes 64 KiB at a time: false once a write fails.
std::function<bool(QIODevice&)> writing(const QByteArray& Bytes) {
  return [Bytes](QIODevice& File) {
    for (qsizetype at = 0; at < Bytes.size(); at += 64 * 1024) {
      const QByteArray run = Bytes.mid(at, 64 * 1024);
      if (File.write(run) != run.size()) return false;
    }
    return true;
  };
}

// The message of the FileError that Write throws; empty where it throws none.
QString errorOf(const std::function<void()>& Write) {
  try {
    Write();
  } catch (const FileError& error) {
    return QString::fromUtf8(error.what());
  }
  return {};
}

QString native(const QString& Path) {
  return QDir::toNativeSeparators(Path);
}

QStringList entriesOf(const QString& Folder) {
  return QDir(Folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden);
}

// The temporary folder, where a write in place keeps the old content, is a
// folder of the test's own while it lives: it shows what is left there.
class OwnTemporaryFolder {
 public:
  OwnTemporaryFolder() {
    AsUnprivilegedUser::letIn(folder_.path());
    QFile::setPermissions(folder_.path(), QFile::Permissions(0x7777));  // everyone writes
    for (const char* name : kNames) {
      previous_.push_back(qgetenv(name));
      qputenv(name, QFile::encodeName(QDir::toNativeSeparators(folder_.path())));
    }
  }
  ~OwnTemporaryFolder() {
    for (size_t i = 0; i < std::size(kNames); ++i) {
      if (previous_[i].isNull()) {
        qunsetenv(kNames[i]);
      } else {
        qputenv(kNames[i], previous_[i]);
      }
    }
  }
  OwnTemporaryFolder(const OwnTemporaryFolder&) = delete;
  OwnTemporaryFolder& operator=(const OwnTemporaryFolder&) = delete;

  [[nodiscard]] QStringList entries() const { return entriesOf(folder_.path()); }
  [[nodiscard]] QString path() const { return folder_.path(); }

 private:
  // Where QDir::tempPath() looks: TMPDIR on Unix, TMP and TEMP on Windows.
  static constexpr const char* kNames[] = {"TMPDIR", "TMP", "TEMP"};
  QTemporaryDir folder_;
  std::vector<QByteArray> previous_;
};

TEST(WholeFileWrite, OnAFullDiskTheOldFileStaysAndTheErrorSaysWhy) {
  SKIP_UNLESS_SMALL_DISK_AVAILABLE();
  const SmallDisk disk(256 * 1024);
  ASSERT_TRUE(disk.isMounted());
  const OwnTemporaryFolder temporary;
  const QString old = disk.filePath("old.txt");
  const QByteArray before(100 * 1024, 'o');
  ASSERT_TRUE(writeFile(old, before));
  const QByteArray big(300 * 1024, 'n');
  const QString newFile = disk.filePath("new.txt");
  const struct {
    const char* name;
    QString path;
    WriteWay way;
    QString message;  // a pattern
  } cases[] = {
      {"a new copy over a file", old, WriteWay::NewCopy,
       "Cannot create file " + QRegularExpression::escape(native(old)) +
           ": the disk is full\\. The old file is unchanged"},
      {"a new file", newFile, WriteWay::NewCopy,
       "Cannot create file " + QRegularExpression::escape(native(newFile)) + ": the disk is full"},
      // Measured before anything is written.
      {"in place over a file", old, WriteWay::InPlace,
       "Cannot create file " + QRegularExpression::escape(native(old)) +
           ": the disk is full \\(it needs [0-9,.\\s]+ bytes more than are free\\)\\. The old file "
           "is unchanged"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString message = errorOf([&] { writeWholeFile(c.path, writing(big), c.way); });
    EXPECT_TRUE(QRegularExpression("^" + c.message + "$").match(message).hasMatch())
        << message.toStdString();
    EXPECT_EQ(readFile(old), before);
    EXPECT_EQ(entriesOf(disk.path()), QStringList{"old.txt"}) << "no copy is left behind";
    EXPECT_EQ(temporary.entries(), QStringList{});
  }

  // What fits is written in place, and the copy kept meanwhile goes.
  const QByteArray fits(150 * 1024, 'f');
  EXPECT_EQ(errorOf([&] { writeWholeFile(old, writing(fits), WriteWay::InPlace); }), QString());
  EXPECT_EQ(readFile(old), fits);
  EXPECT_EQ(temporary.entries(), QStringList{});
}

// A write in place that fails once it began puts the old content back: a
// writer that stops part way, and, on a small disk of the test's own, a disk
// that another program fills while the file is written.
TEST(WholeFileWrite, AWriteInPlaceThatFailsPartWayPutsTheOldFileBack) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  std::optional<SmallDisk> disk;
  if (SmallDisk::whyNot().empty()) disk.emplace(256 * 1024);
  const OwnTemporaryFolder temporary;
  const QString where = disk ? disk->path() : folder.path();
  const QString path = where + "/old.txt";
  const QByteArray before = QByteArray(40 * 1024, 'o') + "the old end";
  const QByteArray after(120 * 1024, 'n');
  struct Case {
    const char* name;
    std::function<void()> beforeWriting;  // once the new content was measured
    QString why;
  };
  std::vector<Case> cases = {{"the writer stops", {}, "the writing was stopped"}};
  if (disk) {
    cases.push_back({"the disk fills",
                     [&] {
                       QFile hog(where + "/hog");
                       ASSERT_TRUE(hog.open(QIODevice::WriteOnly));
                       const QByteArray run(4096, 'h');
                       while (hog.write(run) == run.size() && hog.flush()) {
                       }
                     },
                     "the disk is full"});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(writeFile(path, before));
    int calls = 0;
    const auto write = [&](QIODevice& File) {
      if (++calls == 1) return writing(after)(File);  // measured
      if (c.beforeWriting) c.beforeWriting();
      const bool wrote = writing(after)(File);
      return wrote && !c.why.startsWith("the writing was stopped");
    };
    EXPECT_EQ(errorOf([&] { writeWholeFile(path, write, WriteWay::InPlace); }),
              "Cannot create file " + native(path) + ": " + c.why +
                  ". The old file was put back as it was");
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(readFile(path), before);
    EXPECT_EQ(temporary.entries(), QStringList{});
    QFile::remove(where + "/hog");
  }
  if (!disk) GTEST_SKIP() << "only the stopping writer was tried: " << SmallDisk::whyNot();
}

#if defined(__unix__) || defined(__APPLE__)
// Where even the old content cannot be put back (the file went while it was
// written, which Windows does not let a file do), the copy kept of it stays,
// and the message says where.
TEST(WholeFileWrite, AnOldContentThatCannotBePutBackIsKeptAndNamed) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const OwnTemporaryFolder temporary;
  const QString path = folder.filePath("old.txt");
  ASSERT_TRUE(writeFile(path, "the old content"));
  int calls = 0;
  const QString message = errorOf([&] {
    writeWholeFile(
        path,
        [&](QIODevice& File) {
          if (++calls == 2) QFile::remove(path);  // another program takes it away
          return File.write("new") == 3 && calls == 1;
        },
        WriteWay::InPlace);
  });
  ASSERT_EQ(temporary.entries().size(), 1);
  const QString kept = QDir(temporary.path()).filePath(temporary.entries()[0]);
  EXPECT_EQ(message, "Cannot create file " + native(path) +
                         ": the writing was stopped. The old file could not be put back; its old "
                         "content is kept in " +
                         native(kept));
  EXPECT_EQ(readFile(kept), "the old content");
  QFile::remove(kept);
}
#endif

// Why a file cannot be written is said before anything is written: a write
// in place is never chosen unasked.
TEST(WholeFileWrite, SaysWhyAFileCannotBeWrittenAndWhenOnlyInPlaceCan) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  ASSERT_TRUE(AsUnprivilegedUser::letIn(dir.path()));
  const QString readOnly = dir.filePath("read-only");
  ASSERT_TRUE(QDir().mkdir(readOnly));
  const QString writable = readOnly + "/writable.txt";
  const QString locked = readOnly + "/locked.txt";
  ASSERT_TRUE(writeFile(writable, "writable"));
  ASSERT_TRUE(writeFile(locked, "locked"));
  ASSERT_TRUE(QFile::setPermissions(writable, QFile::Permissions(0x6666)));  // rw for all
  ASSERT_TRUE(QFile::setPermissions(locked, QFile::Permissions(0x4444)));    // r for all
  ASSERT_TRUE(QFile::setPermissions(readOnly, AsUnprivilegedUser::readableByAll()));
  const QString fifo = dir.filePath("fifo");
#if defined(__unix__) || defined(__APPLE__)
  ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
#endif
  std::optional<SmallDisk> readOnlyDisk;
  if (SmallDisk::whyNot().empty()) readOnlyDisk.emplace(4096, true);
  const std::string noUnprivilegedUser = AsUnprivilegedUser::whyNot();

  struct Case {
    const char* name;
    QString path;
    QString why;  // empty: it can be written, the way below
    WriteWay way = WriteWay::NewCopy;
    bool unprivileged = false;
  };
  std::vector<Case> cases = {
      {"a missing folder", dir.filePath("missing/a.txt"), "there is no such folder"},
      {"a folder", readOnly, "it is a folder"},
      {"a writable folder", dir.filePath("new.txt"), ""},
      {"a new file in a read-only folder", readOnly + "/new.txt", "access is denied", {}, true},
      {"a read-only file in a read-only folder",
       locked,
       "access is denied. The old file is unchanged",
       {},
       true},
      {"a writable file in a read-only folder", writable, "", WriteWay::InPlace, true},
  };
#if defined(__unix__) || defined(__APPLE__)
  cases.push_back({"a FIFO", fifo, "it is not a regular file"});
#endif
  if (readOnlyDisk) {
    cases.push_back({"a read-only file system", readOnlyDisk->filePath("a.txt"),
                     "the file system is read-only"});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.unprivileged && !noUnprivilegedUser.empty()) continue;  // said at the end
    std::optional<AsUnprivilegedUser> nobody;
    if (c.unprivileged) nobody.emplace(dir.path());
    // A FIFO is not opened: reading it would wait for a writer.
    const bool file = QFileInfo(c.path).isFile();
    const QByteArray before = file ? readFile(c.path) : QByteArray();
    std::optional<WriteWay> way;
    const QString found = errorOf([&] { way = wayToWrite(c.path); });
    if (c.why.isEmpty()) {
      EXPECT_EQ(found, QString());
      EXPECT_EQ(way, c.way);
    } else {
      EXPECT_EQ(found, "Cannot create file " + native(c.path) + ": " + c.why);
    }
    // Written without asking, as a new copy: nothing is written in place.
    const QString written =
        errorOf([&] { writeWholeFile(c.path, writing("new"), WriteWay::NewCopy); });
    if (c.why.isEmpty() && c.way == WriteWay::NewCopy) {
      EXPECT_EQ(written, QString());
      EXPECT_EQ(readFile(c.path), "new");
    } else if (c.why.isEmpty()) {
      EXPECT_EQ(written, "Cannot create file " + native(c.path) +
                             ": access is denied. The old file is unchanged");
      EXPECT_EQ(readFile(c.path), before);
    } else {
      EXPECT_EQ(written, found);
      if (file) {
        EXPECT_EQ(readFile(c.path), before);
      }
      EXPECT_EQ(QFileInfo(c.path).isFile(), file);
    }
  }
  EXPECT_EQ(readFile(writable), "writable");
  EXPECT_EQ(entriesOf(readOnly), (QStringList{"locked.txt", "writable.txt"}));

  // Once asked, the writable file in the read-only folder is written in place.
  if (noUnprivilegedUser.empty()) {
    const OwnTemporaryFolder temporary;
    const AsUnprivilegedUser nobody(dir.path());
    EXPECT_EQ(errorOf([&] { writeWholeFile(writable, writing("in place"), WriteWay::InPlace); }),
              QString());
    EXPECT_EQ(readFile(writable), "in place");
    EXPECT_EQ(temporary.entries(), QStringList{});
  }
  if (!noUnprivilegedUser.empty() || !readOnlyDisk) {
    GTEST_SKIP() << "some cases were left out: " << noUnprivilegedUser << " "
                 << SmallDisk::whyNot();
  }
}

}  // namespace
