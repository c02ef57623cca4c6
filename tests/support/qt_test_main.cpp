// SPDX-License-Identifier: MIT
// Runs GoogleTest inside one QApplication on the offscreen platform, so the
// window tests drive real widgets without a display.
//
// A Qt warning is a fault, not noise: a misspelt slot in a window design, a
// bad connection or a painter misuse only ever shows as one. Every warning,
// critical or fatal message fails the test that caused it, or the whole run
// when no test is running.
//
// --screen-scale=N scales the screen as QT_SCALE_FACTOR=N does; Wine passes
// no QT_ variable on to Windows programs, but it passes arguments.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileInfo>
#include <QSettings>
#include <QString>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <memory>

#include "application.h"
#include "fresh_user_registry.h"

namespace {

// What the offscreen platform says because it has no window system or
// desktop session behind it. Nothing here is a fault of the program.
bool isOffscreenNotice(const QString& Message) {
  static const QLatin1String notices[] = {
      // Fixed-size windows hand their size hints to a window system.
      QLatin1String("does not support propagateSizeHints"),
      // A popup menu raises itself and takes the keyboard.
      QLatin1String("This plugin does not support raise()"),
      QLatin1String("This plugin does not support grabbing the keyboard"),
      // CI and build machines run without a login session.
      QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set"),
  };
  for (const QLatin1String& notice : notices) {
    if (Message.contains(notice)) return true;
  }
  return false;
}

bool faultOutsideTests = false;

// Qt's file dialog keeps its last folder, the folders it showed and its view
// in the user's settings, and starts in those folders again. Each test starts
// with none, kept in a folder of its own (on Windows, in a registry key of
// its own), so that no test sees what another, running before it or beside
// it, or the user left there. The program's own settings, an INI file on
// every platform, start afresh too.
class FreshSettings : public testing::EmptyTestEventListener {
 public:
  void OnTestStart(const testing::TestInfo&) override {
    folder_ = std::make_unique<QTemporaryDir>();
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder_->path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder_->path());
    registry_ = std::make_unique<voskelin::testing::FreshUserRegistry>(
        QFileInfo(folder_->path()).fileName());
    if (!folder_->isValid() || !registry_->isValid()) {
      ADD_FAILURE() << "The test's own settings could not be made";
    }
  }
  void OnTestEnd(const testing::TestInfo&) override {
    registry_.reset();
    folder_.reset();
  }

 private:
  std::unique_ptr<QTemporaryDir> folder_;
  std::unique_ptr<voskelin::testing::FreshUserRegistry> registry_;
};

// Takes --screen-scale=N out of the arguments and sets the scale it names.
void takeScreenScale(int& argc, char** argv) {
  static constexpr char kOption[] = "--screen-scale=";
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], kOption, sizeof kOption - 1) == 0) {
      qputenv("QT_SCALE_FACTOR", argv[i] + sizeof kOption - 1);
    } else {
      argv[kept++] = argv[i];
    }
  }
  argc = kept;
  argv[argc] = nullptr;
}

void failOnWarnings(QtMsgType Type, const QMessageLogContext& Context, const QString& Message) {
  if (isOffscreenNotice(Message)) return;
  if (Type == QtDebugMsg || Type == QtInfoMsg) {
    std::fprintf(stderr, "%s\n", qUtf8Printable(Message));
    return;
  }
  const QString where =
      Context.file
          ? QStringLiteral(" (%1:%2)").arg(QString::fromUtf8(Context.file)).arg(Context.line)
          : QString();
  if (testing::UnitTest::GetInstance()->current_test_info()) {
    ADD_FAILURE() << "Qt said: " << qUtf8Printable(Message + where);
  } else {
    std::fprintf(stderr, "Qt said outside any test: %s\n", qUtf8Printable(Message + where));
    faultOutsideTests = true;
  }
}

}  // namespace

int main(int argc, char** argv) {
  qInstallMessageHandler(failOnWarnings);
  takeScreenScale(argc, argv);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
#ifdef Q_OS_WIN
  // The offscreen platform reads fonts from a folder; Windows keeps them in one.
  if (qEnvironmentVariableIsEmpty("QT_QPA_FONTDIR")) {
    qputenv("QT_QPA_FONTDIR",
            (qEnvironmentVariable("WINDIR") + QStringLiteral("/Fonts")).toLocal8Bit());
  }
#endif
  QApplication application(argc, argv);
#ifdef Q_OS_WIN
  // The offscreen platform names no style, and its fallback, Fusion, sizes
  // menu fonts from a point size that offscreen fonts lack on Windows. The
  // style Windows users see draws with native windows, which offscreen has
  // none of; its base, the classic Windows style, draws the same controls
  // without them.
  QApplication::setStyle(QStringLiteral("windows"));
#endif
  voskelin::platform::substituteMissingFonts();
  voskelin::platform::setApplicationTitle(QStringLiteral("Voskelin"));
  testing::InitGoogleTest(&argc, argv);
  testing::UnitTest::GetInstance()->listeners().Append(new FreshSettings);
  const int result = RUN_ALL_TESTS();
  return faultOutsideTests ? 1 : result;
}
