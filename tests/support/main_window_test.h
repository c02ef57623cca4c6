// SPDX-License-Identifier: MIT
// A test of the converter window: the About box and the main window made as
// the program makes them, the window shown and active; and what its tests
// compare with: the clipboard's text, and the cloud of a memo's text as the
// engine makes it whole.
#pragma once

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <memory>
#include <string>

#include "ansi.h"
#include "conversion_engine.h"
#include "form1.h"
#include "lazy_memo.h"
#include "memo_files.h"
#include "uabout.h"

namespace voskelin::testing {

inline QString clipboardText() {
  return QGuiApplication::clipboard()->text();
}

// The whole conversion of Memo's text, as Text to Binary writes it: the cloud
// and a line break, or nothing where there is no cloud.
inline QString referenceCloudOf(const memo::LazyMemo& Memo) {
  const std::string cloud = ConversionEngine().TextToCloud(platform::ansiLinesOf(Memo));
  return cloud.empty() ? QString() : platform::fromAnsi(cloud) + '\n';
}

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    about_ = std::make_unique<TAboutBox>();
    AboutBox = about_.get();
    form_ = std::make_unique<Tform1>();
    form1 = form_.get();
    form_->show();
    form_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
  }

  void TearDown() override {
    form1 = nullptr;
    AboutBox = nullptr;
  }

  std::unique_ptr<TAboutBox> about_;
  std::unique_ptr<Tform1> form_;
};

}  // namespace voskelin::testing
