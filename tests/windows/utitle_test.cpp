// SPDX-License-Identifier: MIT
#include "utitle.h"

#include <gtest/gtest.h>

#include "qt_printers.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <memory>

#include "application.h"
#include "form1.h"
#include "uabout.h"
#include "user_roads.h"

namespace {

using voskelin::Tform1;
using voskelin::TfrmTitle;

// The three windows as the program entry creates them, the splash as the
// main form.
class StartUp : public ::testing::Test {
 protected:
  void SetUp() override { createWindows(); }

  // Anew, replacing any made before.
  void createWindows() {
    title_ = std::make_unique<TfrmTitle>();
    voskelin::frmTitle = title_.get();
    voskelin::platform::setMainForm(title_.get());
    form_ = std::make_unique<Tform1>();
    voskelin::form1 = form_.get();
    about_ = std::make_unique<voskelin::TAboutBox>();
    voskelin::AboutBox = about_.get();
  }

  void TearDown() override {
    voskelin::platform::setMainForm(nullptr);
    voskelin::frmTitle = nullptr;
    voskelin::form1 = nullptr;
    voskelin::AboutBox = nullptr;
  }

  // Runs the event loop until the program ends; false if it has not ended
  // within a few seconds. The guard lives as long as this call.
  bool runsToTheEnd(const std::function<void()>& Action) {
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    guard.start(5000);
    QTimer::singleShot(0, &guard, Action);
    return QApplication::exec() == 0;
  }

  void showConverter() {
    title_->Timer1->stop();
    form_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
  }

  std::unique_ptr<TfrmTitle> title_;
  std::unique_ptr<Tform1> form_;
  std::unique_ptr<voskelin::TAboutBox> about_;
};

TEST_F(StartUp, TheSplashIsABorderlessBannerWithALoadingStrip) {
  EXPECT_TRUE(title_->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(title_->size(), QSize(300, 93));
  EXPECT_EQ(title_->Image1->pixmap().size(), QSize(300, 75));
  EXPECT_EQ(title_->Panel1->text(), "Loading...");
  EXPECT_EQ(title_->Timer1->interval(), 750);
  EXPECT_TRUE(title_->Timer1->isActive());
  EXPECT_EQ(title_->tickCounter(), 1);
}

// Screen readers hear the names users see, never a name from the code.
TEST_F(StartUp, NoObjectNameReachesAScreenReaderInPlaceOfAName) {
  QAccessibleInterface* splash = QAccessible::queryAccessibleInterface(title_.get());
  ASSERT_NE(splash, nullptr);
  EXPECT_EQ(splash->text(QAccessible::Name), "Voskelin");
  EXPECT_EQ(title_->windowType(), Qt::SplashScreen);
  for (QWidget* window : {static_cast<QWidget*>(title_.get()), static_cast<QWidget*>(form_.get()),
                          static_cast<QWidget*>(about_.get())}) {
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets.prepend(window);
    for (QWidget* widget : widgets) {
      if (widget->objectName().isEmpty()) continue;
      QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(widget);
      if (!reader) continue;
      // A label may show the very word its object is named by.
      const auto* label = qobject_cast<QLabel*>(widget);
      if (label && label->text() == widget->objectName()) continue;
      EXPECT_NE(reader->text(QAccessible::Name), widget->objectName())
          << "in " << window->objectName().toStdString();
    }
  }
}

TEST_F(StartUp, TheMainWindowAppearsAtTheSecondTickAndTheTimerStops) {
  struct Tick {
    bool converterShown;
    bool splashShown;
    int32_t counter;
    bool timerActive;
  };
  std::vector<Tick> ticks;
  // Connected after the splash's own handler, so it sees each tick's outcome.
  QObject::connect(title_->Timer1, &QTimer::timeout, [&] {
    ticks.push_back({form_->isVisible(), title_->isVisible(), title_->tickCounter(),
                     title_->Timer1->isActive()});
  });
  title_->show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return form_->isVisible(); }, 5000));

  ASSERT_EQ(ticks.size(), 2u);
  EXPECT_FALSE(ticks[0].converterShown);
  EXPECT_TRUE(ticks[0].splashShown);
  EXPECT_EQ(ticks[0].counter, 2);
  EXPECT_TRUE(ticks[1].converterShown);
  EXPECT_FALSE(ticks[1].splashShown);
  EXPECT_EQ(ticks[1].counter, 3);
  EXPECT_FALSE(ticks[1].timerActive);  // so no third tick comes
}

TEST_F(StartUp, EveryWayOfClosingTheMainWindowEndsTheProgram) {
  struct Case {
    const char* name;
    std::function<void(Tform1&)> close;
  };
  const Case cases[] = {
      {"File > Exit",
       [](Tform1& form) { voskelin::testing::clickMenuItem(form.MainMenu1, "&File", "E&xit"); }},
      {"the Close button", [](Tform1& form) { QTest::mouseClick(form.BitBtn2, Qt::LeftButton); }},
      {"the window's close box", [](Tform1& form) { form.windowHandle()->close(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    createWindows();
    showConverter();
    EXPECT_TRUE(runsToTheEnd([&] { c.close(*form_); }));
    EXPECT_FALSE(form_->isVisible());
  }
}

}  // namespace
