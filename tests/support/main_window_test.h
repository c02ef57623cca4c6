// SPDX-License-Identifier: MIT
// A test of the converter window: the About box and the main window made as
// the program makes them, the window shown and active.
#pragma once

#include <gtest/gtest.h>

#include <QTest>
#include <memory>

#include "form1.h"
#include "uabout.h"

namespace voskelin::testing {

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
