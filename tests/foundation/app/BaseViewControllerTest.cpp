#include <gtest/gtest.h>

#include "ScreensTest.h"
#include "foundation/app/GlobalCoordinator.h"
#include "foundation/app/LeftBarbutttonItem.h"
#include "foundation/kit/TopAlertView.h"
#include "foundation/kit/UIKitHelper.h"
#include "net/NetRequestManage.h"
#include "session/NetCenter.h"
#include "platform/core/Application.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/Reachability.h"
#include "platform/outside/Analytics.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ProgressOverlay.h"
#include "support/Settle.h"
#include "support/StandInScreens.h"

namespace vorn::test {
namespace {

class BaseViewControllerTest : public ScreensTest {
 protected:
  std::shared_ptr<ui::NavigationBar> barOf(const std::shared_ptr<ui::ViewController>& screen) {
    return screen->navigationController()->navigationBar();
  }
  static std::optional<ui::Color> backgroundColour(const ui::NavigationBar& bar) {
    auto image = bar.backgroundImageForBarMetrics(ui::BarMetrics::Default);
    return image ? image->fillColor() : std::nullopt;
  }
  static bool hasSubview(const ui::View& view, const std::shared_ptr<ui::View>& sub) {
    for (const auto& s : view.subviews())
      if (s == sub) return true;
    return false;
  }
};

TEST_F(BaseViewControllerTest, TheFirstScreenOfAModalFlowIsOrangeAndClosesItself) {
  auto screen = std::make_shared<ListeningScreen>();
  std::weak_ptr<ListeningScreen> weak = screen;
  auto nav = presentFlow(screen);
  screen.reset();

  auto bar = nav->navigationBar();
  EXPECT_EQ(backgroundColour(*bar), ui::Color::rgb255(255, 121, 32));
  auto image = bar->backgroundImageForBarMetrics(ui::BarMetrics::Default);
  EXPECT_EQ(image->size(), (ui::Size{320, 64})) << "the bar and the status bar";
  EXPECT_EQ(image->scale(), 2);
  ASSERT_TRUE(bar->shadowImage());
  EXPECT_EQ(bar->shadowImage()->description(), "empty") << "no hairline";
  EXPECT_EQ(bar->titleTextColor(), ui::Color::whiteColor());
  EXPECT_EQ(bar->tintColor(), ui::Color::whiteColor());
  EXPECT_EQ(platform::Application::shared()->statusBarStyle(), 1);
  EXPECT_FALSE(bar->isTranslucent());

  auto close = weak.lock()->navigationItem()->leftBarButtonItem();
  ASSERT_TRUE(close);
  ASSERT_TRUE(close->image());
  EXPECT_EQ(close->image()->name(), "Button_CloseBold");
  EXPECT_EQ(close->style(), ui::BarButtonItemStyle::Plain);

  // The back item that screens pushed above show: empty, title grey.
  auto back = weak.lock()->navigationItem()->backBarButtonItem();
  ASSERT_TRUE(back);
  EXPECT_EQ(back->title(), "");
  EXPECT_EQ(back->tintColor(), ui::Color::rgb255(106, 106, 106));

  ASSERT_TRUE(close->tap());
  nav.reset();
  runPending();
  EXPECT_FALSE(tabs->presentedViewController());
  EXPECT_TRUE(weak.expired()) << "a closed flow is destroyed";

  // The first screen of a tab's stack has no close item.
  EXPECT_FALSE(home->navigationItem()->leftBarButtonItem());
  EXPECT_EQ(backgroundColour(*homeNav->navigationBar()), ui::Color::rgb255(255, 121, 32));
}

TEST_F(BaseViewControllerTest, APushedScreenIsLightWithALineThatGoesWhenItLeaves) {
  auto second = std::make_shared<ListeningScreen>();
  homeNav->pushViewController(second, false);
  runPending();

  auto bar = homeNav->navigationBar();
  EXPECT_EQ(backgroundColour(*bar), ui::Color::rgb255(246, 246, 246));
  EXPECT_EQ(bar->titleTextColor(), ui::Color::rgb255(74, 74, 74));
  EXPECT_EQ(bar->tintColor(), ui::Color::rgb255(106, 106, 106));
  EXPECT_EQ(platform::Application::shared()->statusBarStyle(), 0);
  EXPECT_FALSE(second->navigationItem()->leftBarButtonItem()) << "no close item on a pushed screen";

  auto line = second->navigationBarline();
  EXPECT_EQ(line, second->navigationBarline()) << "made once";
  EXPECT_TRUE(hasSubview(*bar, line));
  EXPECT_EQ(line->frame(), (ui::Rect{0, 44, 320, 0.5}));
  EXPECT_EQ(line->backgroundColor(), ui::Color::rgb255(215, 217, 215));

  homeNav->popViewControllerAnimated(false);
  EXPECT_FALSE(line->superview()) << "removed as the screen is about to disappear";
  EXPECT_EQ(backgroundColour(*bar), ui::Color::rgb255(255, 121, 32)) << "the first screen styles the bar again";
  EXPECT_EQ(platform::Application::shared()->statusBarStyle(), 1);
  runPending();
}

TEST_F(BaseViewControllerTest, APushLikeModalScreenLooksPushedAndItsArrowCloses) {
  auto screen = std::make_shared<ListeningScreen>();
  screen->customPushTransition = true;
  std::weak_ptr<ListeningScreen> weak = screen;
  auto nav = presentFlow(screen);
  screen.reset();

  auto bar = nav->navigationBar();
  EXPECT_EQ(backgroundColour(*bar), ui::Color::rgb255(246, 246, 246)) << "the light style comes last";
  EXPECT_TRUE(hasSubview(*bar, weak.lock()->navigationBarline()));
  auto arrow = weak.lock()->navigationItem()->leftBarButtonItem();
  ASSERT_TRUE(arrow && arrow->image());
  EXPECT_EQ(arrow->image()->name(), "backImage");

  ASSERT_TRUE(arrow->tap());
  nav.reset();
  runPending();
  EXPECT_FALSE(tabs->presentedViewController());
  EXPECT_TRUE(weak.expired());
}

TEST_F(BaseViewControllerTest, PagesAreTimedUnderTheClassNameAndTheScreenBecomesCurrent) {
  auto analytics = platform::outside::LocalAnalytics::shared();
  auto detail = std::make_shared<OrderDetailViewController>();
  homeNav->pushViewController(detail, false);
  EXPECT_EQ(GlobalCoordinator::sharedInstance()->currentController.lock(), detail);
  clock().advance(30);
  homeNav->popViewControllerAnimated(false);
  EXPECT_EQ(GlobalCoordinator::sharedInstance()->currentController.lock(), home) << "the last screen that appeared";
  runPending();

  EXPECT_EQ(analytics->pageCalls(),
            (std::vector<std::string>{"begin ListeningScreen", "end ListeningScreen", "begin OrderDetailViewController",
                                      "end OrderDetailViewController", "begin ListeningScreen"}));
  const auto& pages = analytics->pageViews();
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_EQ(pages[1].name, "OrderDetailViewController");
  ASSERT_TRUE(pages[1].end);
  EXPECT_EQ(*pages[1].end - pages[1].begin, 30);
  EXPECT_FALSE(pages[2].end) << "the home screen shows";
  EXPECT_EQ(analytics->unmatchedEnds(), 0);
}

TEST_F(BaseViewControllerTest, LeavingHidesTheWarningBarAndTheSharedOverlay) {
  UIKitHelper::showWarningTopAlertNavViewOfMessage("啊哦，出错了，请稍后再试", 5);
  ui::ProgressOverlay::show();
  runPending();
  auto bars = [this] {
    int n = 0;
    for (const auto& v : window->subviews())
      if (std::dynamic_pointer_cast<TopAlertView>(v)) ++n;
    return n;
  };
  ASSERT_EQ(bars(), 1);
  ASSERT_TRUE(ui::ProgressOverlay::isVisible());

  homeNav->pushViewController(std::make_shared<ListeningScreen>(), false);
  runPending();
  EXPECT_EQ(bars(), 1) << "sliding out";
  clock().advance(0.4);
  EXPECT_EQ(bars(), 0);
  EXPECT_FALSE(ui::ProgressOverlay::isVisible());
}

TEST_F(BaseViewControllerTest, LoginStateReachesLiveScreensOnlyAndTheirRequestsEndWithThem) {
  startMarketplace();
  registerStandInScenes();  // the login the coordinator presents once the login ends
  auto hold = marketplace->holdNext("zamet.test.echo");
  auto heard = std::make_shared<Heard>();
  auto pushed = std::make_shared<ListeningScreen>(heard);
  homeNav->pushViewController(pushed, false);
  runPending();
  int successes = 0, failures = 0;
  auto request = startEcho(&successes, &failures);
  pushed->addRequestManangerWithModel(request);
  const std::string owner = request->identifier;
  EXPECT_EQ(NetRequestManage::defaultNetRequestManage()->netRequestDic.count(owner), 1u);
  ASSERT_TRUE(runUntil([&] { return hold.waiting() == 1; }));

  // Hidden beneath another screen, it still hears logins and logouts.
  homeNav->pushViewController(std::make_shared<ListeningScreen>(), false);
  runPending();
  NetCenter::defaultCenter()->cacheLoginStatusWithLoginToken("t-1", "buyer", "1001");
  NetCenter::defaultCenter()->LoginOut();
  EXPECT_EQ(heard->login, (std::vector<unsigned>{0, 1}));

  // Gone: it hears nothing more, and its request ends without a callback.
  std::weak_ptr<ListeningScreen> weak = pushed;
  pushed.reset();
  homeNav->popToRootViewControllerAnimated(false);
  runPending();
  ASSERT_TRUE(weak.expired());
  EXPECT_EQ(NetRequestManage::defaultNetRequestManage()->netRequestDic.count(owner), 0u);
  NetCenter::defaultCenter()->cacheLoginStatusWithLoginToken("t-2", "buyer", "1001");
  EXPECT_EQ(heard->login, (std::vector<unsigned>{0, 1}));
  hold.release();
  ASSERT_TRUE(runUntil([&] { return hold.answered() == 1; }));
  ASSERT_TRUE(settleRunLoop());
  EXPECT_EQ(successes + failures, 0) << "a cancelled request calls nothing back";
}

TEST_F(BaseViewControllerTest, EveryListeningScreenHearsReachabilityChangesWhileItLives) {
  auto monitor = platform::Reachability::shared();
  monitor->setStatusForTesting(2);
  auto firstHeard = std::make_shared<Heard>();
  auto first = std::make_shared<ListeningScreen>(firstHeard);
  first->listenToNet = true;
  homeNav->pushViewController(first, false);
  EXPECT_EQ(firstHeard->net, std::vector<int>{2}) << "the current status at once";

  auto secondHeard = std::make_shared<Heard>();
  auto second = std::make_shared<ListeningScreen>(secondHeard);
  second->listenToNet = true;
  homeNav->pushViewController(second, false);
  runPending();
  EXPECT_EQ(secondHeard->net, std::vector<int>{2});
  EXPECT_EQ(firstHeard->net, std::vector<int>{2}) << "the monitor's first reading is no change";

  monitor->setStatusForTesting(0);
  runPending();
  EXPECT_EQ(firstHeard->net, (std::vector<int>{2, 0})) << "a later screen does not silence an earlier one";
  EXPECT_EQ(secondHeard->net, (std::vector<int>{2, 0}));

  second.reset();
  homeNav->popViewControllerAnimated(false);
  runPending();
  monitor->setStatusForTesting(1);
  runPending();
  EXPECT_EQ(firstHeard->net, (std::vector<int>{2, 0, 1}));
  EXPECT_EQ(secondHeard->net, (std::vector<int>{2, 0})) << "a screen that has gone hears nothing";
}

TEST_F(BaseViewControllerTest, ANavigationDelegateScreenKeepsSwipeBackOn) {
  auto screen = std::make_shared<ListeningScreen>();
  homeNav->setDelegate(screen);
  homeNav->setInteractivePopGestureEnabled(false);
  homeNav->pushViewController(screen, false);
  runPending();
  EXPECT_TRUE(homeNav->interactivePopGestureEnabled());
}

// A screen with a LeftBarbutttonItem that returns to the root of its flow.
class FlowStepScreen : public BaseViewController {
 public:
  std::shared_ptr<int> backs = std::make_shared<int>(0);
  void viewDidLoad() override {
    BaseViewController::viewDidLoad();
    auto item = std::make_shared<LeftBarbutttonItem>();
    item->initWithTittle("返回", this, &FlowStepScreen::backToRoot);
    navigationItem()->setLeftBarButtonItem(item);
  }
  void backToRoot() { ++*backs; }
};

TEST_F(BaseViewControllerTest, TheLeftBackItemSendsItsActionWhileItsTargetLives) {
  auto screen = std::make_shared<FlowStepScreen>();
  homeNav->pushViewController(screen, false);
  auto item = std::dynamic_pointer_cast<LeftBarbutttonItem>(screen->navigationItem()->leftBarButtonItem());
  ASSERT_TRUE(item && item->backView);
  EXPECT_EQ(item->customView(), item->backView);
  // Framed as the item makes it; the bar then places it at its left end, at that size.
  EXPECT_EQ(item->backView->frame(), (ui::Rect{0, 15, 60, 21}));
  runPending();
  EXPECT_EQ(item->backView->bounds().size, (ui::Size{60, 21}));
  EXPECT_EQ(item->width(), 52);
  EXPECT_EQ(item->title(), "返回");
  EXPECT_EQ(item->style(), ui::BarButtonItemStyle::Plain);
  ASSERT_TRUE(item->backView->backImage.lock());

  std::string error;
  ASSERT_TRUE(item->tap(&error)) << error;
  auto backs = screen->backs;
  EXPECT_EQ(*backs, 1);

  // The item outlives its screen: its touch then reaches nobody.
  screen.reset();
  homeNav->popViewControllerAnimated(false);
  runPending();
  item->backView->touchesEnded({});
  EXPECT_EQ(*backs, 1);
}

}  // namespace
}  // namespace vorn::test
