/*
 * Drives the me tab's screen from end to end against a simulated marketplace: a test shows the
 * controller in a window, acts on it as a user would, lets pending work settle, then checks what
 * is shown, stored or requested. The fixture owns the window and brings helpers that find menu
 * rows by title and reach whatever screen has been presented over the tab. Login state is shared
 * through the session, so logging in or out changes a screen that is already showing. Order
 * matters throughout: scenes must be registered before a row can open them, and a prepared server
 * answer must be in place before the action that asks for it.
 */
#include <memory>
#include <string>

#include "account/password/MeSetNewPassWordController.h"
#include "account/password/PasswordScenes.h"
#include "account/tradepassword/SetTradePassWordControllerViewController.h"
#include "account/tradepassword/TradePassWordScenes.h"
#include "foundation/widgets/TradePassWordTextFeild.h"
#include "foundation/app/BaseWebViewController.h"
#include "me/center/MeInfoCenterCell.h"
#include "me/center/MeInfoCenterController.h"
#include "me/requests/CreditViewModel.h"
#include "me/settings/SettingVC.h"
#include "order/follow/list/OrderViewController.h"
#include "order/follow/scenes/OrderFollowScenes.h"
#include "session/SessionFixture.h"
#include "platform/core/Log.h"
#include "platform/outside/Analytics.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "shell/ShellScenes.h"
#include "sim/methods/SecurityMethods.h"
#include "support/Animations.h"
#include "support/StandInScreens.h"

namespace vorn::test {
namespace {

using platform::Json;

// Presented screens sit inside a navigation controller of their own, so the helpers below look for
// them through presentedViewController() and not on the stack that holds the me tab.
class MeInfoCenterTest : public SessionTest {
 protected:
  // The base fixture goes first, then the scenes that the common rows lead to. Tests that open
  // other screens, such as the order list, register those scenes themselves.
  void SetUp() override {
    SessionTest::SetUp();
    registerMeCenterScenes();
    registerSettingScenes();
    registerPasswordScenes();
    registerTradePassWordScenes();
    registerStandInScenes();  // the login the coordinator presents once the login ends
  }
  // Reverse order of setting up: the window lets go of its screens while the session from the base
  // fixture still exists.
  void TearDown() override {
    window.reset();
    SessionTest::TearDown();
  }
  // Settles before returning, so requests sent on appearing have been answered by the time the
  // caller looks. A second call replaces the window, which gives a test a fresh appearance with
  // the same login.
  std::shared_ptr<MeInfoCenterController> show() {
    auto screen = std::make_shared<MeInfoCenterController>();
    window = ui::Window::makeKeyWindowWithRoot(ui::NavigationController::withRoot(screen));
    settle();
    return screen;
  }
  // The label is held weakly by its screen or cell, so this may be called only while the view that
  // owns the label is alive; there is no check for an expired one.
  static std::string text(const std::weak_ptr<ui::Label>& label) { return label.lock()->text(); }
  // Flattens the sections in order. Comparing the result checks the titles and their sequence but
  // not where one section ends and the next begins.
  static std::vector<std::string> titles(MeInfoCenterController& screen) {
    std::vector<std::string> out;
    for (const auto& section : screen.dataSource)
      for (const auto& row : section) out.push_back(row->cellItemTitle.stringValue());
    return out;
  }
  // Replaces the answer to the next sign-in check with the given body. With times at 1 it is used
  // up by one request, so call it just before the appearance it is meant for.
  void answerCheck(const std::string& body) {
    sim::Fault fault;
    fault.body = body;
    fault.contentType = "text/json";
    fault.times = 1;
    marketplace->setFault("zamet.scoresystem.score.checksign", fault);
  }

  // The row of the logged-in menu with that title, selected as the user taps it.
  void selectRow(MeInfoCenterController& screen, const std::string& title) {
    for (std::size_t section = 0; section < screen.dataSource.size(); ++section)
      for (std::size_t row = 0; row < screen.dataSource[section].size(); ++row)
        if (screen.dataSource[section][row]->cellItemTitle.stringValue() == title) {
          // Calls the delegate method directly with the position found. The first row with the
          // title wins, and the return keeps a search from going on over a data source that the
          // selection may have changed.
          screen.didSelectRowAtIndexPath(*screen.tableView(),
                                         ui::IndexPath::indexPathForRow(static_cast<long>(row), static_cast<long>(section)));
          return;
        }
    // FAIL leaves only this helper, not the test that called it; the test runs on and its next
    // check on the presented screen fails as well.
    FAIL() << "no row " << title;
  }
  // Gives null both when nothing is presented and when the presented controller is no navigation
  // controller, so callers assert on the result before using it.
  static std::shared_ptr<ui::ViewController> presentedTop(MeInfoCenterController& screen) {
    auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(screen.presentedViewController());
    return navigation ? navigation->topViewController() : nullptr;
  }
  // A user's keys into a named field of the screen shown over the me tab.
  static void typeInto(MeInfoCenterController& screen, const std::string& name, const std::string& text) {
    // Needs a presented screen: the result of presentedTop is used without a check, so settle and
    // assert on it first.
    auto field = presentedTop(screen)->view()->find<ui::TextField>(name);
    ASSERT_TRUE(field) << name;
    // Focus is requested only if the field lacks it, so typing into a field that is already being
    // edited does not start the editing again.
    if (!field->isEditing()) field->becomeFirstResponder();
    std::string error;
    ASSERT_TRUE(field->typeText(text, &error)) << error;
  }
  static void tapOn(MeInfoCenterController& screen, const std::string& name) {
    auto control = presentedTop(screen)->view()->find(name);
    ASSERT_TRUE(control) << name;
    std::string error;
    ASSERT_TRUE(control->tap(&error)) << error;
  }
  // Walks the records from the newest back and skips those of other kinds, so something else
  // logged after the event does not hide it. Empty when no event was recorded.
  static std::string lastEvent() {
    const auto records = platform::outside::LocalAnalytics::shared()->records();
    for (auto it = records.rbegin(); it != records.rend(); ++it)
      if (it->kind == "event") return it->name;
    return "";
  }
  std::string tradePasswordOf(const std::string& userId) { return sim::tradePassword(*marketplace, userId); }

  // Keeps the shown screens alive between steps.
  std::shared_ptr<ui::Window> window;
};

// One screen lives through logged out, logged in and logged out again, so the header and menu must
// follow the session without being shown anew. The order strip accounts for the height: 108
// without it, 108 + 72 = 180 with it.
TEST_F(MeInfoCenterTest, HeaderAndMenuFollowTheLoginState) {
  auto screen = show();
  EXPECT_EQ(screen->headerView()->frame().size.height, 108);
  EXPECT_EQ(screen->userOrderStatusLayoutH, 0);
  EXPECT_FALSE(screen->loginOrRegisterLabel.lock()->isHidden());
  EXPECT_TRUE(screen->scoreLabel.lock()->isHidden());
  EXPECT_EQ(titles(*screen), (std::vector<std::string>{"帮助中心", "意见反馈", "设置"}));
  // Appearing logged out must not ask for the sign-in state.
  EXPECT_TRUE(received("zamet.scoresystem.score.checksign").empty());

  logIn("10001");
  settle();
  EXPECT_EQ(screen->headerView()->frame().size.height, 180);
  EXPECT_EQ(screen->userOrderStatusLayoutH, 72);
  EXPECT_TRUE(screen->loginOrRegisterLabel.lock()->isHidden());
  EXPECT_EQ(text(screen->userNameLabel), "buyer01");
  // This counts sections, whereas the check after the logout counts rows.
  EXPECT_EQ(screen->dataSource.size(), 4u);

  NetCenter::defaultCenter()->LoginOut();
  settle();
  EXPECT_EQ(screen->headerView()->frame().size.height, 108);
  EXPECT_EQ(screen->userOrderStatusLayoutH, 0);
  EXPECT_EQ(titles(*screen).size(), 3u);
}

// In both error cases the body carries a score of 9 that must be ignored: label and stored score
// become 0. They differ in the days: code -4 keeps the 2 it was sent, code -3 turns the 1 it was
// sent into 0.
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
    // Cleared so that a value left by one case cannot satisfy the next: code -3 expects a score of
    // "0", which the code -4 case has just stored.
    platform::UserDefaults::standard()->removeObjectForKey(CreditViewModel::kScoreKey);
    platform::UserDefaults::standard()->removeObjectForKey(CreditViewModel::kSignDayKey);
    // Must come before show(), since appearing is what sends the check.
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
  // The row just selected is row 0 of section 1, the settings; help and feedback fill section 0.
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
  // SetUp leaves these out, and without them the shortcuts have no order list to open.
  registerOrderFollowScenes();
  logIn("10001");
  auto screen = show();
  for (long long group = 0; group < 4; ++group) {
    SCOPED_TRACE(group);
    // The tag is 200 plus the group, so group 0 is orderButton200 and group 3 is orderButton203.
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
    // Dismissed without animation so that the next shortcut starts from a screen with nothing
    // presented over it.
    screen->dismissViewControllerAnimated(false);
    settle();
  }
}

// Three actions that must all be ignored share the one check at the end: an action number past the
// known ones, a negative one, and the score area while logged out.
TEST_F(MeInfoCenterTest, UnknownActionsLoginPromptAndScoreAreaDoNothingInTheWrongState) {
  auto screen = show();
  auto odd = std::make_shared<MeInfoCenterModel>();
  odd->cellAction = 11;
  auto negative = std::make_shared<MeInfoCenterModel>();
  negative->cellAction = -1;
  screen->dataSource = {{odd, negative}};
  // The table must take up the replaced rows before they are selected by index path.
  screen->tableView()->reloadData();
  screen->didSelectRowAtIndexPath(*screen->tableView(), ui::IndexPath::indexPathForRow(0, 0));
  screen->didSelectRowAtIndexPath(*screen->tableView(), ui::IndexPath::indexPathForRow(1, 0));
  screen->respondsScoreView();  // logged out
  settle();
  EXPECT_FALSE(screen->presentedViewController());
}

// Follows one account from no trade password to a first one and then to a changed one. The same
// row must choose its screen by the server's answer: the phone check while none is set, the menu
// once there is one.
TEST_F(MeInfoCenterTest, TheTradePasswordRowSetsAFirstPasswordThenOffersItsMenu) {
  logIn("10002");
  auto screen = show();
  // Without this the question sent while drawing would be counted along with the tap's, and the
  // check for exactly one request below would fail.
  marketplace->clearRequestLog();  // the row asked for the status as it was drawn
  selectRow(*screen, "交易密码");
  // A second tap while the question runs asks nothing more.
  selectRow(*screen, "交易密码");
  // Only now is the answer let through; settling between the two taps would have ended the first
  // question and let the second tap ask again.
  settle();
  EXPECT_EQ(received("zamet.security.issetpasswordforappbasic.get").size(), 1u);
  auto check = presentedTop(*screen);
  ASSERT_TRUE(check);
  EXPECT_EQ(check->className(), "TradePassWordValPhoneNumController");
  EXPECT_TRUE(check->hidesBottomBarWhenPushed());
  EXPECT_TRUE(std::dynamic_pointer_cast<BaseTableViewController>(check)->customPushTransition);
  EXPECT_EQ(lastEvent(), "TradePassWordFirstSet");

  // The SMS check, then the new password twice.
  tapOn(*screen, "valBtn");
  // The code has to be sent before it can be read back from the marketplace on the next line.
  settle();
  typeInto(*screen, "smsCodeTextField", sim::lastTradePasswordSmsCode(*marketplace, "10002"));
  tapOn(*screen, "nextBtn");
  settle();
  auto entry = std::dynamic_pointer_cast<SetTradePassWordControllerViewController>(presentedTop(*screen));
  ASSERT_TRUE(entry);
  // Type 1 is the first setting, which takes the new password twice; type 0, further down, is the
  // change, which takes the old one before that.
  EXPECT_EQ(entry->type, 1);
  ASSERT_TRUE(entry->inputTextFeild->typeText("246810"));
  ASSERT_TRUE(entry->inputTextFeild->typeText("246810"));
  settle();
  EXPECT_EQ(entry->messageLabel->text(), "设置成功！");
  settle();
  finishAnimations(clock());  // the message pulses, then the flow slides away
  EXPECT_FALSE(screen->presentedViewController());
  EXPECT_EQ(tradePasswordOf("10002"), "246810");

  // Set: the row opens the menu, whose first row changes it with the old password.
  selectRow(*screen, "交易密码");
  settle();
  auto menu = presentedTop(*screen);
  ASSERT_TRUE(menu);
  EXPECT_EQ(menu->className(), "TradePassWordManagerController");
  EXPECT_EQ(lastEvent(), "TradePassWordReset");
  auto table = std::dynamic_pointer_cast<BaseTableViewController>(menu)->tableView();
  std::dynamic_pointer_cast<BaseTableViewController>(menu)->didSelectRowAtIndexPath(*table, ui::IndexPath::indexPathForRow(0, 0));
  settle();
  auto change = std::dynamic_pointer_cast<SetTradePassWordControllerViewController>(presentedTop(*screen));
  ASSERT_TRUE(change);
  EXPECT_EQ(change->type, 0);
  // One field takes all three entries in turn: the old password, the new one, and the new one
  // repeated.
  for (const char* digits : {"246810", "135791", "135791"}) {
    ASSERT_TRUE(change->inputTextFeild->typeText(digits)) << digits;
    settle();
  }
  settle();
  finishAnimations(clock());
  EXPECT_FALSE(screen->presentedViewController());
  EXPECT_EQ(tradePasswordOf("10002"), "135791");
}

TEST_F(MeInfoCenterTest, AFailedTradePasswordQuestionOpensNothingAndAllowsAnother) {
  logIn("10001");
  auto screen = show();
  // Set only after show(), because the row's own question while being drawn would otherwise use up
  // the single failure.
  sim::Fault down;
  down.status = 3;
  down.times = 1;
  marketplace->setFault("zamet.security.issetpasswordforappbasic.get", down);
  selectRow(*screen, "交易密码");
  settle();
  EXPECT_FALSE(screen->presentedViewController());
  // The flag must drop on failure too, or the row would go on ignoring taps as it does while a
  // question is running.
  EXPECT_FALSE(screen->isGettingTradePassWord);
  selectRow(*screen, "交易密码");
  settle();
  ASSERT_TRUE(presentedTop(*screen));
  EXPECT_EQ(presentedTop(*screen)->className(), "TradePassWordManagerController");
}

TEST_F(MeInfoCenterTest, TheLoginPasswordRowChangesThePasswordAndTheMenuFollowsTheLogout) {
  logIn("10001");
  auto screen = show();
  selectRow(*screen, "修改登录密码");
  settle();
  auto change = std::dynamic_pointer_cast<MeSetNewPassWordController>(presentedTop(*screen));
  ASSERT_TRUE(change);
  EXPECT_TRUE(change->customPushTransition);
  EXPECT_TRUE(change->reloadTable);
  EXPECT_EQ(lastEvent(), "kUMMeInfoSetingUserSecretClick");
  typeInto(*screen, "oldPwd", "Buyer#2026");
  typeInto(*screen, "nowPwd", "Buyer#2027");
  typeInto(*screen, "nowPwdAgain", "Buyer#2027");
  tapOn(*screen, "changeBtn");
  // Drops the test's own reference so that it does not keep the change screen alive once it has
  // been dismissed.
  change.reset();
  settle();
  finishAnimations(clock());  // the screen slides away
  auto login = presentedTop(*screen);
  ASSERT_TRUE(login);
  EXPECT_EQ(login->className(), "MeLoginController") << "the login shows in place of the change screen";
  // Back to the three logged-out rows: changing the password has ended the login.
  EXPECT_EQ(titles(*screen), (std::vector<std::string>{"帮助中心", "意见反馈", "设置"}));
  marketplace->withState([](sim::MarketplaceState& state) {
    EXPECT_EQ((*state.userByName("buyer01"))["Password"], "Buyer#2027");
  });
}

// The backdrop's top moves up by the pull and its height grows by as much, so its bottom edge
// stays put: -50 + (height + 50) = height.
TEST_F(MeInfoCenterTest, PullingDownStretchesTheBackdrop) {
  auto screen = show();
  auto header = screen->headerView();
  const double height = header->bounds().height();
  header->layoutHeaderViewForScrollViewOffset({0, -50});
  const auto frame = header->scrollerView()->frame();
  EXPECT_EQ(frame.origin.y, -50);
  EXPECT_EQ(frame.size.height, height + 50);
}

TEST_F(MeInfoCenterTest, EveryRowOpensTheRealScreenOfItsSceneLoggedOutAndLoggedIn) {
  registerAllScenes();
  auto screen = show();
  // Each row, as tapped, and the screen its container shows (the scene's own, no stand-in).
  auto opens = [&](const std::string& title, const std::string& expected) {
    SCOPED_TRACE(title);
    selectRow(*screen, title);
    settle();
    auto shown = presentedTop(*screen);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->className(), expected);
    EXPECT_FALSE(std::dynamic_pointer_cast<PlaceholderScreen>(shown)) << "a stand-in, not the screen";
    screen->dismissViewControllerAnimated(false);
    settle();
  };
  opens("帮助中心", "HelpCenterController");
  opens("意见反馈", "MeUMFeedBackController");
  opens("设置", "SettingVC");

  logIn("10001");
  settle();
  opens("我的收货角色", "OrderFillReceiveInfoController");
  opens("我的收藏", "CollectionController");
  opens("浏览足迹", "FootmarkController");
  opens("手势密码", "MeSetGesturePassWordController");
  // This account already has a trade password, so the row leads to the menu and not to the phone
  // check.
  opens("交易密码", "TradePassWordManagerController");
  opens("修改登录密码", "MeSetNewPassWordController");
  opens("幸运抽奖", "BaseWebViewController");
  opens("问卷调查", "QAViewController");
  opens("帮助中心", "HelpCenterController");
  opens("意见反馈", "MeUMFeedBackController");
  opens("设置", "SettingVC");

  // The order shortcuts and the score area.
  for (int tag = 200; tag <= 203; ++tag) {
    SCOPED_TRACE(tag);
    std::string error;
    ASSERT_TRUE(screen->meInfoHeaderView->find("orderButton" + std::to_string(tag))->tap(&error)) << error;
    settle();
    ASSERT_TRUE(presentedTop(*screen));
    EXPECT_EQ(presentedTop(*screen)->className(), "OrderViewController");
    screen->dismissViewControllerAnimated(false);
    settle();
  }
  // The same call that does nothing while logged out opens the score screen now.
  screen->respondsScoreView();
  settle();
  ASSERT_TRUE(presentedTop(*screen));
  EXPECT_EQ(presentedTop(*screen)->className(), "ScoreViewController");
}

TEST_F(MeInfoCenterTest, AMenuRowWhoseSceneIsMissingIsAnErrorInTheLog) {
  auto screen = show();
  // SetUp registered this scene, so it has to be taken out again for the row to find nothing.
  ui::Storyboard::unregisterScene("MyVorn", "SettingVC");
  selectRow(*screen, "设置");
  settle();
  EXPECT_FALSE(screen->presentedViewController());
  EXPECT_EQ(platform::takeLoggedErrors(), std::vector<std::string>{"storyboard \"MyVorn\" has no scene \"SettingVC\""});
}

TEST_F(MeInfoCenterTest, TheTradePasswordRowSaysWhetherAPasswordIsSet) {
  // The row's status as drawn after the server's answer.
  auto status = [](MeInfoCenterController& screen) {
    for (std::size_t section = 0; section < screen.dataSource.size(); ++section)
      for (std::size_t row = 0; row < screen.dataSource[section].size(); ++row)
        if (screen.dataSource[section][row]->CellItemStatusType.intValue() == 2) {
          auto cell = std::dynamic_pointer_cast<MeInfoCenterCell>(screen.tableView()->cellForRowAtIndexPath(
              ui::IndexPath::indexPathForRow(static_cast<long>(row), static_cast<long>(section))));
          return cell;
        }
    return std::shared_ptr<MeInfoCenterCell>();
  };
  logIn("10001");  // has a trade password
  auto screen = show();
  auto cell = status(*screen);
  ASSERT_TRUE(cell);
  settle();
  EXPECT_EQ(text(cell->statusTypeLabel), "已开启");
  EXPECT_FALSE(cell->statusTypeLabel.lock()->isHidden());

  // A failed question leaves the text as it was.
  sim::Fault refused;
  refused.status = 3;
  // No count is given here, so the fault is lifted explicitly below, before the second account
  // asks its own question.
  marketplace->setFault("zamet.security.issetpasswordforappbasic.get", refused);
  // Giving the cell its own model again makes it draw, and so ask, once more.
  cell->setModel(cell->model);
  settle();
  EXPECT_EQ(text(cell->statusTypeLabel), "已开启");
  marketplace->clearFaults();

  NetCenter::defaultCenter()->LoginOut();
  logIn("10002");  // has none
  settle();
  // The logout and login rebuilt the menu, so the cell is looked up afresh and not reused from the
  // first account.
  cell = status(*screen);
  ASSERT_TRUE(cell);
  settle();
  EXPECT_EQ(text(cell->statusTypeLabel), "未启用");
}

TEST_F(MeInfoCenterTest, TheLuckyDrawPageIsOpenedOverHttpsUnlessItIsOnTheDeploymentsPageHost) {
  EXPECT_EQ(MeInfoCenterController::luckyDrawAddress(), "https://127.0.0.1:18080/luckydraw/entry");
  // The override replaces host and port and leaves the scheme and path alone. It takes effect on
  // the next call, so it must be set before the row is tapped.
  platform::DeploySettings::shared()->setOverride("links.activityWebHost", "act.vorn.example");
  EXPECT_EQ(MeInfoCenterController::luckyDrawAddress(), "https://act.vorn.example/luckydraw/entry");

  registerAllScenes();
  logIn("10001");
  auto screen = show();
  selectRow(*screen, "幸运抽奖");
  settle();
  auto web = std::dynamic_pointer_cast<BaseWebViewController>(presentedTop(*screen));
  ASSERT_TRUE(web);
  EXPECT_EQ(web->firstUrl, "https://act.vorn.example/luckydraw/entry");
  EXPECT_EQ(web->code, "LuckDraw");
}

}  // namespace
}  // namespace vorn::test
