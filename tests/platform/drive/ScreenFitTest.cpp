// Where a user can see a part of a view, as the screens' layout check measures it: between the
// bars of the screen shown, inside what clips it, as far as the swipe of its scroll view brings it.
#include <gtest/gtest.h>

#include <memory>

#include "platform/drive/Renderer.h"
#include "platform/drive/ScreenFit.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "support/AppTest.h"

namespace {

class ScreenFitTest : public vorn::test::AppTest {
 protected:
  // A screen on a navigation stack in the first of two tabs: its view lies between the bars, from
  // 64 to 519 on a 568-point screen.
  std::shared_ptr<ui::View> screenInTabs() {
    screen = std::make_shared<ui::ViewController>();
    auto nav = ui::NavigationController::withRoot(screen);
    nav->navigationBar()->setTranslucent(false);
    tabs = std::make_shared<ui::TabBarController>();
    tabs->setViewControllers({nav, std::make_shared<ui::ViewController>()});
    tabs->tabBar()->setTranslucent(false);  // as the app's
    window = ui::Window::makeKeyWindowWithRoot(tabs);
    runPending();
    return screen->view();
  }

  std::shared_ptr<ui::ViewController> screen;
  std::shared_ptr<ui::TabBarController> tabs;
  std::shared_ptr<ui::Window> window;
};

TEST_F(ScreenFitTest, TheAreaLiesBetweenTheBarsThatShow) {
  auto view = screenInTabs();
  EXPECT_EQ(view->convertRect(view->bounds(), nullptr), (ui::Rect{0, 64, 320, 455}));
  EXPECT_EQ(ui::barsBand(ui::CurrentScreen::capture()), (ui::Rect{0, 64, 320, 455}));
  auto pushed = std::make_shared<ui::ViewController>();
  pushed->setHidesBottomBarWhenPushed(true);
  screen->navigationController()->pushViewController(pushed, false);
  runPending();
  EXPECT_EQ(ui::barsBand(ui::CurrentScreen::capture()), (ui::Rect{0, 64, 320, 504})) << "no tab bar: to the foot";
}

TEST_F(ScreenFitTest, APartShowsWholeWhereItLiesOrWhereTheSwipeOfItsListBringsIt) {
  auto view = screenInTabs();
  const ui::Rect band = ui::barsBand(ui::CurrentScreen::capture());
  auto list = std::make_shared<ui::ScrollView>(view->bounds());
  list->setContentSize({320, 800});
  view->addSubview(list);
  auto shortList = std::make_shared<ui::ScrollView>(view->bounds());
  shortList->setContentSize({320, 455});  // its content ends at its foot: it does not move
  view->addSubview(shortList);
  auto stuck = std::make_shared<ui::ScrollView>(view->bounds());
  stuck->setContentSize({320, 800});
  stuck->setScrollEnabled(false);
  view->addSubview(stuck);
  // A list as long as its rows, which does not scroll itself, on a page that does.
  auto page = std::make_shared<ui::ScrollView>(view->bounds());
  page->setContentSize({320, 1000});
  view->addSubview(page);
  auto rows = std::make_shared<ui::ScrollView>(ui::Rect{0, 100, 320, 800});
  rows->setContentSize({320, 800});
  rows->setScrollEnabled(false);
  page->addSubview(rows);
  struct Case {
    const char* what;
    std::shared_ptr<ui::View> container;
    ui::Rect part;  // in the container's coordinates
    bool whole;
    bool scrolls;
  };
  const Case cases[] = {
      {"a button between the bars", view, {20, 300, 280, 44}, true, false},
      {"a button at the view's foot, under the tab bar", view, {0, 460, 320, 44}, false, false},
      {"a button half under the navigation bar", view, {0, -20, 320, 44}, false, false},
      {"a button past the screen's right edge", view, {300, 100, 60, 44}, false, false},
      {"a backdrop longer than the area, from below its top to past the screen's end", view, {0, 40, 320, 568}, true, false},
      {"a button below the fold of a list whose content reaches it", list, {20, 700, 280, 44}, true, true},
      {"a row past the end of a list's content", shortList, {0, 430, 320, 44}, false, true},
      {"a button below the fold of a list that does not scroll", stuck, {20, 700, 280, 44}, false, false},
      {"a row below the fold of a list that does not scroll, on a page that does", rows, {0, 700, 320, 44}, true, true},
      {"a row taller than the area, in a list that does not scroll, on a page that does", rows, {0, 200, 320, 600}, true, true},
      {"a row past the foot of a list that does not scroll, on a page that does", rows, {0, 820, 320, 44}, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto reach = ui::reachOf(*c.container, c.part, band);
    EXPECT_EQ(reach.whole, c.whole) << reach.describe();
    EXPECT_EQ(static_cast<bool>(reach.scroller), c.scrolls);
    ASSERT_TRUE(reach.area);
  }
  const auto under = ui::reachOf(*view, {0, 460, 320, 44}, band);
  EXPECT_EQ(under.describe(), "y 524–568 (x 0–320) lies outside the visible y 64–519 (x 0–320)");
  const auto past = ui::reachOf(*shortList, {0, 430, 320, 44}, band);
  EXPECT_EQ(past.describe(),
            "y 494–538 (x 0–320) lies outside the visible y 64–519 (x 0–320), and swiping ScrollView moves it no further");
}

}  // namespace
