// Whole routing flows as a person meets them in the running app: links opened from outside, a
// push that launches the app, an order-assistant push answered, through the real launch
// against the local marketplace and the commands of the vorn program.
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "catalogue/records/DataGameListModel.h"
#include "foundation/app/GlobalCoordinator.h"
#include "foundation/app/OperationHelpRouting.h"
#include "foundation/app/RoutedScreens.h"
#include "shell/AppDelegate.h"
#include "shell/ApplicationMain.h"
#include "session/NetCenter.h"
#include "platform/core/DeploySettings.h"
#include "platform/core/NetworkInterfaces.h"
#include "platform/core/Reset.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"
#include "sim/Marketplace.h"
#include "search/chooser/ChooseGoodsViewController.h"
#include "search/results/SearchDetailViewController.h"
#include "search/records/SearchDataModel.h"
#include "storefront/records/IndexElementDataModel.h"
#include "RunningAppTest.h"
#include "VornProgram.h"

namespace vorn::test {
namespace {

using nlohmann::json;

// Drives the launched app through three ways in: links opened from outside, pushes, and the
// actions that home page elements name. Interpreter commands cause most steps and their printed
// screens are searched for text, while the controllers are read directly where the text cannot
// tell, as for the selected tab, the transition or the search model. The home action test calls
// the routing itself, and the last test launches the app by itself because the push has to be
// among the launch options.
bool shows(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The name may hold a subfolder: "expected/links.out" becomes
// VORN_SCRIPTS/scripts/expected/links.out.
std::filesystem::path script(const std::string& name) {
  return std::filesystem::path(VORN_SCRIPTS) / "scripts" / name;
}

class RoutingFlowTest : public RunningAppTest {
 protected:
  void SetUp() override {
    RunningAppTest::SetUp();
    // One loopback address replaces the machine's own interfaces, so what the app finds does not
    // depend on where the tests run.
    platform::NetworkInterfaces::setListForTesting(
        std::vector<platform::InterfaceAddress>{{"lo", 4, "127.0.0.1", true, true}});
  }
  // buyer01 logs in on the login screen, presented over the screen shown.
  void logIn() { run("include " + script("include/buyer-login.vorn").string()); }
};

TEST_F(RoutingFlowTest, TheLinksScriptOpensEachLinkedScreenAndRefusesOtherSenders) {
  bothInOut = true;  // as plain vorn's run reads on a terminal
  launch();
  std::vector<cli::Interpreter::ScriptCommand> commands;
  std::string error;
  // The whole script is loaded before any command runs, so a script that cannot be loaded ends the
  // test with its own error.
  ASSERT_TRUE(cli::Interpreter::loadScript(script("links.vorn"), commands, error)) << error;
  // Dropping what the launch printed leaves only the script's output for the comparison.
  out.str("");
  interpreter->runScript(commands);
  EXPECT_EQ(interpreter->exitStatus(), 0) << out.str();
  // The wait notes are taken out before comparing; everything else must match the checked-in text
  // exactly, so a changed screen means a changed links.out.
  const std::string shown = withoutWaitNotes(out.str());
  // What plain vorn shows for the script, checked in beside it.
  const std::string expected = slurp(script("expected/links.out"));
  // Without this, an empty expected file would match a script that printed nothing.
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(shown, expected);
  // rfind finds the start of the last screen printed, so tabs shown by an earlier screen cannot
  // satisfy the check.
  EXPECT_TRUE(has(shown.substr(shown.rfind("screen: ")), "tabs: [首页]* [分类] [消息] [我的]")) << "the last: nothing over the tabs";
}

TEST_F(RoutingFlowTest, ALinkOfAnotherSchemeIsRefusedAndChangesNothing) {
  launch();
  // The swipes come before the snapshot, so that the link is the only thing between the two texts
  // compared.
  run("swipe scrollView left; swipe scrollView left; swipe scrollView left");
  const std::string before = run("show");
  err.str("");
  // Apart from its scheme this is the link the next test opens successfully, so only the scheme
  // can be the reason for the refusal.
  EXPECT_FALSE(interpreter->runLine("open \"otherapp://LoKitQR?OrderId=DD2601150001&ServiceType=1\""));
  EXPECT_TRUE(shows(err.str(), "error: open: the app does not open otherapp://LoKitQR")) << err.str();
  EXPECT_EQ(interpreter->exitStatus(), 1);
  EXPECT_EQ(run("show"), before);
}

TEST_F(RoutingFlowTest, ALinkedScreenFlipsInOverTheSelectedTab) {
  launch();
  // Tabs count from 0, so "tab 3" selects the fourth one; the link must leave that selection
  // alone.
  run("swipe scrollView left; swipe scrollView left; swipe scrollView left; tab 3");
  run("open \"bVorn://LoKitQR?OrderId=DD2601150001&ServiceType=1\"");
  auto tabs = std::dynamic_pointer_cast<ui::TabBarController>(ui::Window::keyWindow()->rootViewController());
  ASSERT_TRUE(tabs);
  EXPECT_EQ(tabs->selectedIndex(), 3u);
  // The linked screen is presented by the selected tab's own controller, not pushed on its stack,
  // which is why the transition style is read from the presented flow.
  auto flow = tabs->selectedViewController()->presentedViewController();
  ASSERT_TRUE(flow);
  EXPECT_EQ(flow->modalTransitionStyle(), ui::ModalTransitionStyle::FlipHorizontal);
  EXPECT_TRUE(shows(run("show"), "screen: OrderDetailViewController"));
  // Going back uncovers the screen of the tab that was selected before the link.
  EXPECT_TRUE(shows(run("back; show"), "screen: MeInfoCenterController"));
}

// An order link without an order id opens nothing: no order is asked for, and nobody (logged in
// or not) is told to log in again.
TEST_F(RoutingFlowTest, AnOrderLinkWithoutAnOrderOpensNothing) {
  launch();
  run("swipe scrollView left; swipe scrollView left; swipe scrollView left");
  struct Case {
    const char* link;
    bool loggedIn;
  };
  // The id is once empty and once absent altogether. The logged-in case stands last because
  // nothing logs out between the rounds, and the check at the end of the loop expects the earlier
  // ones to have no login.
  const Case kCases[] = {{"bVorn://LoKitQR?OrderId=&ServiceType=1", false},
                         {"bVorn://LoKitQR?ServiceType=2", false},
                         {"bVorn://LoKitQR?OrderId=&ServiceType=1", true}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.link) + (c.loggedIn ? " logged in" : ""));
    if (c.loggedIn) logIn();
    // Cleared after the login, so the log holds only requests made from the link onwards.
    marketplace->clearRequestLog();
    run(std::string("open \"") + c.link + "\"");
    // The checks below are mostly for things that must not happen, so a late request or alert gets
    // its time to show up first.
    interpreter->settle();
    const std::string shown = run("wait 1; show");
    EXPECT_TRUE(shows(shown, "screen: IndexStartViewController")) << shown;
    EXPECT_FALSE(shows(shown, "alert:")) << shown;
    // Other requests are allowed; only the order detail must not be asked for. An empty log passes
    // too.
    for (const auto& record : marketplace->requestLog()) EXPECT_NE(record.method, "Zamet.trade.order.detail.get");
    EXPECT_EQ(bool(NetCenter::defaultCenter()->loginUser()), c.loggedIn);
  }
}

TEST_F(RoutingFlowTest, AnOrderAssistantPushIsAnsweredOnTheUnlockScreen) {
  launch();
  run("swipe scrollView left; swipe scrollView left; swipe scrollView left");
  logIn();
  // The push command takes this as one line of JSON, which is what dump() gives without an indent.
  // The unlockType of 3 decides which kind of code the unlock screen asks for.
  const json push = {{"aps", {{"alert", {{"title", "订单助手"}, {"body", "您的订单有人购买"}}}}},
                     {"msgCategory", 5},
                     {"msgId", "oa-vorn-1"},
                     {"userId", "10001"},
                     {"unlockType", 3},
                     {"orderId", "O2026011510001"},
                     {"gameName", "九霄云梦录"},
                     {"gameAccount", "acct10001"}};
  // Its alert comes a moment later; the command returns once it has.
  auto screen = run("push " + push.dump() + "; show");
  EXPECT_TRUE(has(screen, "alert: \"订单助手\"")) << screen;
  // The push itself only raises the alert; answering it with 确定 is what leads to the unlock
  // screen.
  screen = run("alert 确定; show");
  EXPECT_TRUE(shows(screen, "screen: MessageUserUnlockViewController")) << screen;
  // The lock of type 3 asks for the six-digit SMS code.
  EXPECT_TRUE(shows(screen, "\"管家锁解锁\"")) << screen;
  EXPECT_TRUE(shows(screen, "Label titleLable \"请输入6位短信验证码\"")) << screen;
}

TEST_F(RoutingFlowTest, HomeActionsHandTheirSelectionToTheSearchScreens) {
  launch();
  run("swipe scrollView left; swipe scrollView left; swipe scrollView left");
  auto tabs = std::dynamic_pointer_cast<ui::TabBarController>(ui::Window::keyWindow()->rootViewController());
  ASSERT_TRUE(tabs);
  auto home = std::dynamic_pointer_cast<ui::NavigationController>(tabs->viewControllers().front());
  ASSERT_TRUE(home);
  auto current = home->topViewController();
  ASSERT_EQ(current->className(), "IndexStartViewController");
  // Stands in for a tap on a home page element: the dictionary fills the element, the routing
  // picks a screen for its action, and the callback pushes it. The push is not animated, and
  // settle() lets the work it started finish before the stack is read.
  auto push = [&](const json& dict) {
    auto element = std::make_shared<IndexElementDataModel>();
    element->setValuesForKeysWithDictionary(dict);
    // As the home page shows what an element names: pushed on its own stack.
    OperationHelpRouting::indexViewActionEventByModel(element, current, [&](const auto& screen) {
      current->navigationController()->pushViewController(screen, false);
    });
    interpreter->settle();
  };

  // Action 149 leads straight to the results. The element's AreaId must arrive as the search
  // model's GameAreaId, here "10601", and both ids stay strings.
  push({{"Action", 149}, {"GameId", "106"}, {"GameName", "九霄云梦录"}, {"AreaId", "10601"}});
  auto results = std::dynamic_pointer_cast<SearchDetailViewController>(current->navigationController()->topViewController());
  ASSERT_TRUE(results) << "the search result list itself";
  ASSERT_TRUE(results->searchModel);
  EXPECT_EQ(results->searchModel->GameId.json(), "106");
  EXPECT_EQ(results->searchModel->GameAreaId.json(), "10601");
  EXPECT_TRUE(shows(run("show"), "screen: SearchDetailViewController"));
  // Returns to the home screen, so the second action starts from the same stack as the first.
  run("back");

  // Action 135 leads to the chooser instead, and BasicType 2 arrives in its model's basictype
  // still as a number.
  push({{"Action", 135}, {"BasicType", 2}});
  auto chooser = std::dynamic_pointer_cast<ChooseGoodsViewController>(current->navigationController()->topViewController());
  ASSERT_TRUE(chooser) << "the choice of game and kind itself";
  ASSERT_TRUE(chooser->model);
  EXPECT_EQ(chooser->model->basictype.json(), 2);
}

TEST_F(RoutingFlowTest, APushThatLaunchesTheAppOpensItsMessageList) {
  const json notice = {{"aps", {{"alert", {{"title", "系统公告"}, {"body", "春节期间提现顺延"}}}}},
                       {"msgCategory", 3},
                       {"msgId", "n-launch-1"}};
  // The fixture's launch() is not used here, so the app has to be pointed at the local marketplace
  // before it starts.
  useMarketplace(*marketplace);
  // The notice travels in the launch options under the remote notification key, as for an app that
  // was not running when the push was tapped.
  auto delegate = ApplicationMain::launch(json{{GlobalCoordinator::kLaunchOptionsRemoteNotificationKey, notice}});
  auto tabs = std::dynamic_pointer_cast<ui::TabBarController>(delegate->window->rootViewController());
  ASSERT_TRUE(tabs);
  // The switch to the messages tab, index 2, may come after launch() has returned, so the test
  // waits for it, then runs what is still pending before it looks at that tab's stack.
  ASSERT_TRUE(runUntil([&] { return tabs->selectedIndex() == 2; }));
  runPending();
  auto messages = std::dynamic_pointer_cast<ui::NavigationController>(tabs->selectedViewController());
  ASSERT_TRUE(messages);
  EXPECT_EQ(messages->topViewController()->className(), "MessageListViewController");
  // The test launched this delegate itself and so ends it itself, then runs the work that ending
  // leaves queued.
  ApplicationMain::terminate(*delegate);
  runPending();
}

}  // namespace
}  // namespace vorn::test
