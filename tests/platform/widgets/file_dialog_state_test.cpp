// SPDX-License-Identifier: MIT
// What Qt's file dialog remembers, the folders it showed, stays with the test
// that showed them: a test running beside it, in a process of its own, never
// starts a dialog in them. (On Windows a folder that another process lists
// cannot be removed, and the test that made it would fail at its end.)
#include <gtest/gtest.h>

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

namespace {

// The file dialog's settings as the user's other processes read them.
QString usersFileDialogSettings() {
#ifdef Q_OS_WIN
  QProcess reg;
  reg.start("reg", {"query", R"(HKCU\Software\QtProject\OrganizationDefaults\FileDialog)"});
  if (!reg.waitForFinished(60000)) {
    ADD_FAILURE() << "reg query did not finish";
    return {};
  }
  return QString::fromLocal8Bit(reg.readAllStandardOutput());
#else
  QFile file(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
             "/QtProject.conf");
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
#endif
}

TEST(FileDialogState, TheFolderADialogShowedStaysWithItsTest) {
  QTemporaryDir shown;
  ASSERT_TRUE(shown.isValid());
  {
    QFileDialog dialog(nullptr, QString(), shown.path());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
  }  // remembers the folder as it goes
  const QSettings own(QSettings::UserScope, "QtProject");
  EXPECT_EQ(QUrl(own.value("FileDialog/lastVisited").toString()).toLocalFile(), shown.path());
  const QString others = usersFileDialogSettings();
  EXPECT_FALSE(others.contains(QFileInfo(shown.path()).fileName())) << others.toStdString();
}

}  // namespace
