#include <memory>
#include <string>

#include "me/center/MeInfoCenterCell.h"
#include "me/center/MeInfoCenterController.h"
#include "me/score/CreditViewModel.h"
#include "me/settings/SettingVC.h"
#include "order/follow/list/OrderViewController.h"
#include "order/follow/scenes/OrderFollowScenes.h"
#include "session/SessionFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"

namespace vorn::test {
namespace {

using platform::Json;

class MeInfoCenterTest : public SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    registerMeCenterScenes();
    registerSettingScenes();
  }
  void TearDown() override {
    window.reset();
    SessionTest::TearDown();
  }
  std::shared_ptr<MeInfoCenterController> show() {
    auto screen = std::make_shared<MeInfoCenterController>();
    window = ui::Window::makeKeyWindowWithRoot(ui::NavigationController::withRoot(screen));
    settle();
    return screen;
  }
  static std::string text(const std::weak_ptr<ui::Label>& label) { return label.lock()->text(); }
  static std::vector<std::string> titles(MeInfoCenterController& screen) {
    std::vector<std::string> out;
    for (const auto& section : screen.dataSource)
      for (const auto& row : section) out.push_back(row->cellItemTitle.stringValue());
    return out;
  }
  void answerCheck(const std::string& body) {
    sim::Fault fault;
    fault.body = body;
    fault.contentType = "text/json";
    fault.times = 1;
    marketplace->setFault("zamet.scoresystem.score.checksign", fault);
  }

  std::shared_ptr<ui::Window> window;
};

TEST_F(MeInfoCenterTest, HeaderAndMenuFollowTheLoginState) {
  auto screen = show();
  EXPECT_EQ(screen->headerView()->frame().size.height, 108);
  EXPECT_EQ(screen->userOrderStatusLayoutH, 0);
  EXPECT_FALSE(screen->loginOrRegisterLabel.lock()->isHidden());
  EXPECT_TRUE(screen->scoreLabel.lock()->isHidden());
  EXPECT_EQ(titles(*screen), (std::vector<std::string>{"帮助中心", "意见反馈", "设置"}));
  EXPECT_TRUE(received("zamet.scoresystem.score.checksign").empty());

  logIn("10001");
  settle();
  EXPECT_EQ(screen->headerView()->frame().size.height, 180);
  EXPECT_EQ(screen->userOrderStatusLayoutH, 72);
  EXPECT_TRUE(screen->loginOrRegisterLabel.lock()->isHidden());
  EXPECT_EQ(text(screen->userNameLabel), "buyer01");
  EXPECT_EQ(screen->dataSource.size(), 4u);

  NetCenter::defaultCenter()->LoginOut();
  settle();
  EXPECT_EQ(screen->headerView()->frame().size.height, 108);
  EXPECT_EQ(screen->userOrderStatusLayoutH, 0);
  EXPECT_EQ(titles(*screen).size(), 3u);
}

TEST_F(MeInfoCenterTest, AppearingLoggedInStoresTheSignInStateAndShowsTheScore) {
  logIn("10001");
  struct Case {
    const char* name;
    const char* body;  // nullptr: the marketplace's own answer
    const char* label;
    long long signDay;
    const char* stored;
  };
  const Case cases[] = {
      {"served", nullptr, "集分：320", 0, "320"},
      {"code -4", R"({"Status":0,"BizResult":{"code":-4,"Response":{"signdays":2,"score":9}}})", "集分：0", 2, "0"},
      {"code -3", R"({"Status":0,"BizResult":{"code":-3,"Response":{"signdays":1,"score":9}}})", "集分：0", 0, "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    platform::UserDefaults::standard()->removeObjectForKey(CreditViewModel::kScoreKey);
    platform::UserDefaults::standard()->removeObjectForKey(CreditViewModel::kSignDayKey);
    if (c.body) answerCheck(c.body);
    auto screen = show();
    EXPECT_EQ(text(screen->scoreLabel), c.label);
    EXPECT_EQ(CreditViewModel::getSignDay(), c.signDay);
    EXPECT_EQ(CreditViewModel::getScore(), c.stored);
  }
}

TEST_F(MeInfoCenterTest, RowsOpenTheirScreensPresentedInAContainerOfTheirOwn) {
  auto screen = show();
  auto table = screen->tableView();
  // The logged-out menu: help (7), feedback (8), settings (10).
  screen->didSelectRowAtIndexPath(*table, ui::IndexPath::indexPathForRow(0, 1));
  settle();
  auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(screen->presentedViewController());
  ASSERT_TRUE(navigation);
  auto settings = std::dynamic_pointer_cast<SettingVC>(navigation->topViewController());
  ASSERT_TRUE(settings);
  EXPECT_TRUE(settings->customPushTransition);
  EXPECT_EQ(navigation->modalPresentationStyle(), ui::ModalPresentationStyle::Custom);
}

// The four order shortcuts open "my orders" on their own group (waiting for payment, paid,
// successful, cancelled): the list takes the group as its hand-over.
TEST_F(MeInfoCenterTest, OrderShortcutsOpenMyOrdersOnTheirGroup) {
  registerOrderFollowScenes();
  logIn("10001");
  auto screen = show();
  for (long long group = 0; group < 4; ++group) {
    SCOPED_TRACE(group);
    auto button = screen->find<ui::Button>("orderButton" + std::to_string(200 + group));
    ASSERT_TRUE(button);
    ASSERT_TRUE(button->tap());
    settle();
    auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(screen->presentedViewController());
    ASSERT_TRUE(navigation);
    auto orders = std::dynamic_pointer_cast<OrderViewController>(navigation->viewControllers().front());
    ASSERT_TRUE(orders);
    EXPECT_EQ(orders->orderType, group);
    EXPECT_EQ(orders->page, group);
    screen->dismissViewControllerAnimated(false);
    settle();
  }
}

TEST_F(MeInfoCenterTest, UnknownActionsLoginPromptAndScoreAreaDoNothingInTheWrongState) {
  auto screen = show();
  auto odd = std::make_shared<MeInfoCenterModel>();
  odd->cellAction = 11;
  auto negative = std::make_shared<MeInfoCenterModel>();
  negative->cellAction = -1;
  screen->dataSource = {{odd, negative}};
  screen->tableView()->reloadData();
  screen->didSelectRowAtIndexPath(*screen->tableView(), ui::IndexPath::indexPathForRow(0, 0));
  screen->didSelectRowAtIndexPath(*screen->tableView(), ui::IndexPath::indexPathForRow(1, 0));
  screen->respondsScoreView();  // logged out
  settle();
  EXPECT_FALSE(screen->presentedViewController());
}

TEST_F(MeInfoCenterTest, PullingDownStretchesTheBackdrop) {
  auto screen = show();
  auto header = screen->headerView();
  const double height = header->bounds().height();
  header->layoutHeaderViewForScrollViewOffset({0, -50});
  const auto frame = header->scrollerView()->frame();
  EXPECT_EQ(frame.origin.y, -50);
  EXPECT_EQ(frame.size.height, height + 50);
}

}  // namespace
}  // namespace vorn::test
