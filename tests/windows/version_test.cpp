// SPDX-License-Identifier: MIT
// One version everywhere a user or a package manager reads it.
#include "version.h"

#include <gtest/gtest.h>

#include "qt_printers.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include "uabout.h"

namespace {

QString contentsOf(const QString& Path) {
  QFile file(Path);
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The first capture of Pattern in the file at Path, or "(none in Path)".
QString found(const QString& Path, const QString& Pattern) {
  const QRegularExpressionMatch match = QRegularExpression(Pattern).match(contentsOf(Path));
  return match.hasMatch() ? match.captured(1) : "(none in " + Path + ")";
}

TEST(Release, TheAboutBoxTheFilterThePackageAndTheMetainfoAgreeOnTheVersion) {
  const QString version = voskelin::kVersion;
  const QString label = voskelin::kVersionLabel;
  // The About box's label is written in its window design.
  EXPECT_EQ(voskelin::TAboutBox().Version->text(), label);

  QProcess filter;
  filter.start(VOSKELIN_CLOUD, {"--version"});
  ASSERT_TRUE(filter.waitForFinished(30000));
  EXPECT_EQ(QString::fromUtf8(filter.readAllStandardOutput()).trimmed(), "voskelin-cloud " + label);

  EXPECT_EQ(found(VOSKELIN_CPACK_CONFIG, R"re(set\(CPACK_PACKAGE_VERSION "([^"]*)"\))re"), version);
#ifdef VOSKELIN_METAINFO
  EXPECT_EQ(found(VOSKELIN_METAINFO, R"re(<release version="([^"]*)")re"), version);
#endif
  // The newest entry, on top, of the version history the About box shows.
  EXPECT_EQ(found(VOSKELIN_HISTORY, R"re((?m)^(\d[^\r\n]*))re"), label);
}

}  // namespace
