// Where the containers put a screen's view, as the phone's rules have it: below an opaque
// navigation bar and above an opaque tab bar, under translucent ones with the scroll view inset by
// what they cover, the whole height where a pushed screen hid the tab bar; and what lies under an
// opaque bar is off the screen.
#include <gtest/gtest.h>

#include <functional>

#include "platform/drive/Renderer.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/OnScreen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"
#include "support/AppTest.h"

namespace {

// A screen whose view holds a scroll view as its first subview, as a list screen's does, and that
// may change its bar when it is about to appear (as the app's screens do).
class BarredScreen : public ui::ViewController {
 public:
  std::shared_ptr<ui::ScrollView> list;
  std::function<void(BarredScreen&)> onWillAppear;
  ui::Rect frameAtWillAppear;

  void viewDidLoad() override {
    list = std::make_shared<ui::ScrollView>(view()->bounds());
    list->setContentSize({320, 2000});
    view()->addSubview(list);
  }
  void viewWillAppear(bool animated) override {
    if (onWillAppear) onWillAppear(*this);
    frameAtWillAppear = windowFrame(*view());
  }
  static ui::Rect windowFrame(const ui::View& view) { return view.convertRect(view.bounds(), nullptr); }
};

class BarsLayoutTest : public vorn::test::AppTest {
 protected:
  static ui::Rect frameOf(const std::shared_ptr<BarredScreen>& screen) { return BarredScreen::windowFrame(*screen->view()); }
  // The tab bar controller's window, a navigation stack on `root` in its first tab.
  std::shared_ptr<ui::TabBarController> inTabs(const std::shared_ptr<ui::ViewController>& root) {
    auto tabs = std::make_shared<ui::TabBarController>();
    tabs->setViewControllers({ui::NavigationController::withRoot(root), std::make_shared<ui::ViewController>()});
    window = ui::Window::makeKeyWindowWithRoot(tabs);
    runPending();
    return tabs;
  }
  std::shared_ptr<ui::Window> window;
};

TEST_F(BarsLayoutTest, TheNavigationBarPutsTheViewBelowItOrLetsItReachUnderItWithTheListInset) {
  struct Case {
    const char* what;
    bool translucent;
    bool hidden;
    unsigned edges;
    bool includesOpaqueBars;
    double top;    // where the view starts, in window points
    double inset;  // the list's top inset
  };
  const Case cases[] = {
      {"an opaque bar", false, false, ui::RectEdge::All, false, 64, 0},
      {"a translucent bar", true, false, ui::RectEdge::All, false, 0, 64},
      {"an opaque bar the screen reaches under", false, false, ui::RectEdge::All, true, 0, 64},
      {"a translucent bar the screen keeps below", true, false, ui::RectEdge::None, false, 64, 0},
      {"a hidden bar", false, true, ui::RectEdge::All, false, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto screen = std::make_shared<BarredScreen>();
    screen->setEdgesForExtendedLayout(c.edges);
    screen->setExtendedLayoutIncludesOpaqueBars(c.includesOpaqueBars);
    auto nav = ui::NavigationController::withRoot(screen);
    nav->navigationBar()->setTranslucent(c.translucent);
    nav->setNavigationBarHidden(c.hidden);
    window = ui::Window::makeKeyWindowWithRoot(nav);
    runPending();
    EXPECT_EQ(frameOf(screen), (ui::Rect{0, c.top, 320, 568 - c.top}));
    EXPECT_EQ(screen->list->contentInset().top, c.inset);
    EXPECT_EQ(screen->list->contentOffset().y, -c.inset) << "the list rests at its top";
    window->setHidden(true);
  }
}

TEST_F(BarsLayoutTest, ABarMadeOpaqueAsTheScreenAppearsPutsItsViewBelowAtOnceAndTakesItsInsetBack) {
  auto screen = std::make_shared<BarredScreen>();
  screen->onWillAppear = [](BarredScreen& self) { self.navigationController()->navigationBar()->setTranslucent(false); };
  auto nav = ui::NavigationController::withRoot(screen);
  screen->view();
  // Loaded under the translucent bar, the list inset by it.
  nav->view();
  EXPECT_EQ(frameOf(screen), (ui::Rect{0, 0, 320, 568}));
  EXPECT_EQ(screen->list->contentInset().top, 64);
  window = ui::Window::makeKeyWindowWithRoot(nav);
  EXPECT_EQ(screen->frameAtWillAppear, (ui::Rect{0, 64, 320, 504})) << "already below the bar in viewWillAppear";
  runPending();
  EXPECT_EQ(frameOf(screen), (ui::Rect{0, 64, 320, 504}));
  EXPECT_EQ(screen->list->contentInset().top, 0);
  EXPECT_EQ(screen->list->contentOffset().y, 0);
}

TEST_F(BarsLayoutTest, AnAppInsetOfTheListIsKeptBesideTheBarsInset) {
  auto screen = std::make_shared<BarredScreen>();
  auto nav = ui::NavigationController::withRoot(screen);
  screen->view();
  screen->list->setContentInset({10, 0, 20, 0});
  window = ui::Window::makeKeyWindowWithRoot(nav);
  runPending();
  EXPECT_EQ(screen->list->contentInset(), (ui::EdgeInsets{74, 0, 20, 0}));
  nav->navigationBar()->setTranslucent(false);
  runPending();
  EXPECT_EQ(screen->list->contentInset(), (ui::EdgeInsets{10, 0, 20, 0}));
  screen->setAutomaticallyAdjustsScrollViewInsets(false);
  nav->navigationBar()->setTranslucent(true);
  runPending();
  EXPECT_EQ(screen->list->contentInset(), (ui::EdgeInsets{10, 0, 20, 0})) << "a screen that adjusts nothing";
  EXPECT_EQ(frameOf(screen).minY(), 0);
}

TEST_F(BarsLayoutTest, TheTabBarEndsTheViewAboveItWhenOpaqueAndTakesNoRoomWhenAPushedScreenHidesIt) {
  auto root = std::make_shared<BarredScreen>();
  root->onWillAppear = [](BarredScreen& self) { self.navigationController()->navigationBar()->setTranslucent(false); };
  auto tabs = inTabs(root);
  auto bar = tabs->tabBar();
  // Translucent, as the platform makes it: the view reaches under it, the list inset by it.
  EXPECT_EQ(frameOf(root), (ui::Rect{0, 64, 320, 504}));
  EXPECT_EQ(root->list->contentInset().bottom, 49);
  bar->setTranslucent(false);
  runPending();
  EXPECT_EQ(frameOf(root), (ui::Rect{0, 64, 320, 455}));
  EXPECT_EQ(root->list->contentInset().bottom, 0);

  auto pushed = std::make_shared<BarredScreen>();
  pushed->setHidesBottomBarWhenPushed(true);
  root->navigationController()->pushViewController(pushed, false);
  runPending();
  EXPECT_FALSE(tabs->isTabBarShown());
  EXPECT_EQ(frameOf(pushed), (ui::Rect{0, 64, 320, 504})) << "down to the foot of the screen";
  EXPECT_FALSE(window->hitTest({160, 550}) == bar) << "the bar off the screen takes no touch";
  EXPECT_FALSE(tabs->tapTab(1));

  root->navigationController()->popViewControllerAnimated(false);
  runPending();
  EXPECT_TRUE(tabs->isTabBarShown());
  EXPECT_EQ(frameOf(root), (ui::Rect{0, 64, 320, 455}));
  EXPECT_TRUE(window->hitTest({160, 550}) == bar);
}

TEST_F(BarsLayoutTest, WhatLiesUnderAnOpaqueBarIsOffTheScreenAndUnderATranslucentOneOn) {
  auto root = std::make_shared<BarredScreen>();
  auto tabs = inTabs(root);
  tabs->tabBar()->setTranslucent(false);
  auto nav = root->navigationController();
  nav->navigationBar()->setTranslucent(false);
  runPending();
  // A panel slid up out of the view, and one hanging out at its foot.
  auto above = std::make_shared<ui::View>(ui::Rect{0, -60, 320, 60});
  auto straddling = std::make_shared<ui::View>(ui::Rect{0, -30, 320, 60});
  auto below = std::make_shared<ui::View>(ui::Rect{0, 455, 320, 40});
  for (const auto& v : {above, straddling, below}) root->view()->addSubview(v);
  EXPECT_TRUE(ui::liesOffScreen(*above));
  EXPECT_TRUE(ui::liesOffScreen(*below));
  EXPECT_EQ(ui::onScreenRect(*straddling), (ui::Rect{0, 64, 320, 30}));
  EXPECT_FALSE(ui::liesOffScreen(*nav->navigationBar())) << "the bars themselves show";
  EXPECT_FALSE(ui::liesOffScreen(*tabs->tabBar()));

  nav->navigationBar()->setTranslucent(true);
  tabs->tabBar()->setTranslucent(true);
  runPending();
  above->setFrame({0, 0, 320, 60});
  below->setFrame({0, 520, 320, 40});
  EXPECT_FALSE(ui::liesOffScreen(*above)) << "under a translucent bar";
  EXPECT_FALSE(ui::liesOffScreen(*below));
}

}  // namespace
