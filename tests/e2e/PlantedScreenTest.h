#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ScreenFitRules.h"
#include "foundation/kit/UIKitHelper.h"
#include "platform/render/PictureFont.h"
#include "platform/ui/AlertStack.h"
#include "platform/ui/Color.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Toast.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "support/AppTest.h"

namespace vorn::test {

// A white screen to plant faults on for the screens' check, case after case: the last case's
// screen goes, with its alerts, toast, warning and keyboard.
class PlantedScreenTest : public AppTest {
 public:
  // A bar's slide in, done.
  void slideIn() { clock().advance(0.5); }
  std::shared_ptr<ui::ViewController> screen;  // the white screen the faults are planted on

 protected:
  void SetUp() override {
    ASSERT_EQ(ui::pictureFontProblem(), "");
    AppTest::SetUp();
  }
  // A white screen on a navigation stack in the first of two tabs ("首页" and "我的"), both bars
  // opaque: its view lies between them, from 64 to 519 on a 568-point screen.
  std::shared_ptr<ui::View> screenInTabs() {
    if (auto editing = ui::Keyboard::firstResponder()) editing->resignFirstResponder();
    ui::Keyboard::hide();
    if (window) window->setHidden(true);
    UIKitHelper::hiddenWindowWarningView();
    for (const auto& alert : ui::AlertStack::shown()) alert->dismissWithClickedButtonIndex(0, false);
    ui::Toast::dismissNotification(false);
    runPending();
    screen = std::make_shared<ui::ViewController>();
    auto nav = ui::NavigationController::withRoot(screen);
    nav->navigationBar()->setTranslucent(false);
    nav->setTitle("首页");
    auto tabs = std::make_shared<ui::TabBarController>();
    auto other = std::make_shared<ui::ViewController>();
    other->setTitle("我的");
    tabs->setViewControllers({nav, other});
    tabs->tabBar()->setTranslucent(false);
    window = ui::Window::makeKeyWindowWithRoot(tabs);
    screen->view()->setBackgroundColor(ui::Color::whiteColor());
    runPending();
    return screen->view();
  }

  // The misfits the check finds on the planted screen: each names a planted view, and among them
  // is one of `rule` (0: there are none).
  static void expectFound(const std::vector<Misfit>& misfits, char rule) {
    std::string found;
    std::vector<char> rules;
    for (const auto& misfit : misfits) {
      found += describe(misfit) + "\n";
      rules.push_back(misfit.rule);
      EXPECT_NE(misfit.view.find("planted"), std::string::npos) << "another view is named: " << describe(misfit);
    }
    if (rule) {
      EXPECT_NE(std::find(rules.begin(), rules.end(), rule), rules.end()) << "not found; found:\n" << found;
    } else {
      EXPECT_TRUE(rules.empty()) << found;
    }
  }

  std::shared_ptr<ui::Window> window;
};

}  // namespace vorn::test
