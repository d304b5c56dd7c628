/*
 * Checks the paged introduction guide: which pictures it shows at a screen width, how often it is
 * shown, what swipes do to it and how its views fade while it scrolls. The fixture gives an
 * application delegate a window, and the tests of the start-up guide call setIntroductionView and
 * then look at the controller the delegate holds. The other tests build a controller themselves,
 * with pages or backgrounds of their own, and put its view on the same window. Having been shown
 * is remembered in the user defaults, so a second guide within one test needs that key removed
 * first.
 */
#include <gtest/gtest.h>

#include "ShellTest.h"
#include "shell/IntroductionViewController.h"
#include "platform/core/UserDefaults.h"
#include "platform/drive/Driver.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace vorn::test {
namespace {

// The application delegate's guide over a shown window.
class IntroductionTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    appDelegate = std::make_shared<AppDelegate>();
    appDelegate->window = std::make_shared<ui::Window>();
    appDelegate->window->makeKeyAndVisible();
  }
  std::shared_ptr<IntroductionViewController> guide() { return appDelegate->introductionView; }
  // False when the delegate holds no guide, and also when it holds one whose view has left the
  // window.
  bool guideOnWindow() {
    auto shown = guide();
    return shown && shown->view()->superview() == appDelegate->window;
  }
  // A page without a picture gives an empty name, so the list keeps one entry per page, in page
  // order.
  std::vector<std::string> pageNames() {
    std::vector<std::string> names;
    for (const auto& page : guide()->scrollViewPages()) names.push_back(page->image() ? page->image()->name() : "");
    return names;
  }
  // Pending work runs before the return, so callers see the state the swipe led to. A failed swipe
  // is recorded here with the driver's error; the returned flag lets the caller's ASSERT_TRUE stop
  // the test.
  bool swipe(const std::string& direction) {
    auto result = ui::Driver::swipe("scrollView", direction);
    runPending();
    EXPECT_TRUE(result) << result.error;
    return result.ok;
  }

  std::shared_ptr<AppDelegate> appDelegate;
};

TEST_F(IntroductionTest, ScreensFrom375To413PointsWideShowTheirOwnPictures) {
  struct Case {
    double width;
    std::vector<std::string> pages;
  };
  const std::vector<std::string> standard = {"introduction--1", "introduction--2", "introduction--3"};
  // 375 is the lowest width with its own pictures; 320 lies below the range and 414 is the first
  // whole width past it.
  const Case cases[] = {{320, standard},
                        {375, {"introductionBg1-375@3x", "introductionBg2-375@3x", "introductionBg3-375@3x"}},
                        {414, standard}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    ui::Screen::mainScreen().setWidth(c.width);
    // The guide marks itself shown when it loads, so without this only the first width would get
    // one.
    platform::UserDefaults::standard()->removeObjectForKey(IntroductionViewController::shownKey());
    appDelegate->setIntroductionView();
    ASSERT_TRUE(guideOnWindow());
    EXPECT_EQ(pageNames(), c.pages);
    EXPECT_TRUE(guide()->pageControl()->isHidden()) << "the start-up guide shows no page control";
    // Three pages side by side, each as wide as the screen: 375 points give a content width of
    // 1125.
    EXPECT_EQ(guide()->scrollView()->contentSize(),
              (ui::Size{c.width * 3, ui::Screen::mainScreen().bounds().height()}));
    // The delegate still holds this guide in the next round; with its view off the window,
    // guideOnWindow can only pass once a view is placed again.
    guide()->view()->removeFromSuperview();
  }
}

TEST_F(IntroductionTest, ShownOncePerAppVersion) {
  EXPECT_EQ(IntroductionViewController::shownKey(), "isHadShowedGuide3.2.0");
  platform::UserDefaults::standard()->setBool(true, "isHadShowedGuide3.1.0");  // an older version's
  appDelegate->setIntroductionView();
  ASSERT_TRUE(guideOnWindow());
  EXPECT_TRUE(platform::UserDefaults::standard()->boolForKey("isHadShowedGuide3.2.0"))
      << "marked when it loads, so a guide cut short is not shown again";

  // With the old guide gone from window and delegate, a guide found after the second call could
  // only be a new one.
  guide()->view()->removeFromSuperview();
  appDelegate->introductionView.reset();
  appDelegate->setIntroductionView();
  EXPECT_FALSE(guide());
}

TEST_F(IntroductionTest, ALeftSwipeOnTheLastPageEndsTheGuideARightSwipeDoesNot) {
  appDelegate->setIntroductionView();
  // A weak pointer, so that the test does not itself keep alive the guide whose release it checks
  // at the end.
  std::weak_ptr<IntroductionViewController> weakGuide = guide();
  ASSERT_TRUE(swipe("left"));
  ASSERT_TRUE(swipe("left"));
  ASSERT_TRUE(guideOnWindow());
  EXPECT_EQ(guide()->pageControl()->currentPage(), 2);
  ASSERT_TRUE(swipe("right"));
  ASSERT_TRUE(guideOnWindow()) << "a swipe back goes a page back";
  EXPECT_EQ(guide()->pageControl()->currentPage(), 1);
  // From page 1 the first swipe only returns to page 2, the last; the second one ends the guide.
  ASSERT_TRUE(swipe("left"));
  ASSERT_TRUE(swipe("left"));
  EXPECT_FALSE(appDelegate->introductionView);
  EXPECT_TRUE(appDelegate->window->subviews().empty());
  EXPECT_TRUE(weakGuide.expired()) << "the guide is let go";
}

TEST_F(IntroductionTest, AGuideOfOnePageCanBeDraggedAndEndsWithALeftSwipe) {
  auto one = std::make_shared<IntroductionViewController>(std::vector<std::string>{"only"}, std::nullopt);
  // The delegate has no part in this guide, so its end shows only in the callback's count.
  int entered = 0;
  one->setDidSelectedEnter([&] { ++entered; });
  appDelegate->window->addSubview(one->view());
  EXPECT_EQ(one->scrollView()->contentSize().width, 321) << "one point wider than the screen";
  EXPECT_EQ(one->enterButton()->alpha(), 1);
  EXPECT_EQ(one->pageControl()->alpha(), 0);
  EXPECT_FALSE(one->pageControl()->isHidden());
  EXPECT_EQ(one->enterButton()->superview(), nullptr) << "the button is prepared, not placed";
  ASSERT_TRUE(swipe("right"));
  EXPECT_EQ(entered, 0);
  ASSERT_TRUE(swipe("left"));
  EXPECT_EQ(entered, 1);
}

TEST_F(IntroductionTest, BackgroundsFadeAsTheirPageLeavesAndTheEnterButtonComesOnTheLastPage) {
  auto guideWithBackgrounds =
      std::make_shared<IntroductionViewController>(std::nullopt, std::vector<std::string>{"bg1", "bg2"});
  EXPECT_EQ(guideWithBackgrounds->coverImageNames, (std::vector<std::string>{"", ""}))
      << "a transparent page over each background";
  appDelegate->window->addSubview(guideWithBackgrounds->view());
  const auto& backgrounds = guideWithBackgrounds->backgroundViews;
  ASSERT_EQ(backgrounds.size(), 2u);
  EXPECT_EQ(backgrounds[0]->image()->name(), "bg1");
  EXPECT_EQ(backgrounds[0]->tag(), 1);
  EXPECT_EQ(backgrounds[1]->tag(), 2);
  const auto& subviews = guideWithBackgrounds->view()->subviews();
  // Later subviews are drawn over earlier ones, so the backgrounds are stacked in reverse page
  // order and fading the first uncovers the second.
  EXPECT_EQ(subviews[0], backgrounds[1]) << "the first page's background lies on top";
  EXPECT_EQ(subviews[1], backgrounds[0]);

  auto scroll = guideWithBackgrounds->scrollView();
  // Half of a 320 point page has gone by, so the first background's alpha is 1 - 160/320 = 0.5.
  scroll->setContentOffset({160, 0});
  EXPECT_DOUBLE_EQ(backgrounds[0]->alpha(), 0.5);
  EXPECT_EQ(guideWithBackgrounds->pageControl()->alpha(), 1);
  // Emptied here so that the 0.4 second animation found below comes from reaching the last page,
  // not from an earlier step.
  ui::Animations::clearLog();
  scroll->setContentOffset({320, 0});
  EXPECT_EQ(guideWithBackgrounds->enterButton()->alpha(), 1);
  EXPECT_EQ(guideWithBackgrounds->pageControl()->alpha(), 0);
  ASSERT_FALSE(ui::Animations::log().empty());
  EXPECT_EQ(ui::Animations::log().back().duration, 0.4);
  // Leaving the last page undoes the change: the button hides and the page control returns.
  scroll->setContentOffset({0, 0});
  EXPECT_EQ(guideWithBackgrounds->enterButton()->alpha(), 0);
  EXPECT_EQ(guideWithBackgrounds->pageControl()->alpha(), 1);
}

}  // namespace
}  // namespace vorn::test
