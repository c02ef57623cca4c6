// SPDX-License-Identifier: MIT
// Runs GoogleTest inside one QApplication on the offscreen platform, so the
// window tests drive real widgets without a display.
#include <gtest/gtest.h>

#include <QApplication>

#include "application.h"

namespace {

// The offscreen platform cannot pass size hints to a window system it does
// not have, and says so for every fixed-size window; nothing else is dropped.
QtMessageHandler defaultHandler = nullptr;

void quietHandler(QtMsgType Type, const QMessageLogContext& Context, const QString& Message) {
  if (Message.contains(QLatin1String("does not support propagateSizeHints"))) return;
  defaultHandler(Type, Context, Message);
}

}  // namespace

int main(int argc, char** argv) {
  defaultHandler = qInstallMessageHandler(quietHandler);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  voskelin::platform::setApplicationTitle(QStringLiteral("Voskelin"));
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
