/*
 * Drives the dispatcher that turns a home element's action code into a screen, an outside address
 * or a prompt, and checks what reaches the caller. An element is built from a JSON dictionary and
 * routed with the home screen as the current one; the dispatcher hands a finished screen to a
 * callback and notes in the element's jumpType how the caller should show it. Casting that screen
 * to its hand-over interface then shows which fields were carried across and in what type. The
 * remaining tests cover the conditions that stop a screen from being built, the push of a new
 * order's detail, and the key used for a payment code.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "RoutingTest.h"
#include "catalogue/records/DataGameListModel.h"
#include "foundation/HandleHelp.h"
#include "foundation/OperationHelp.h"
#include "foundation/app/BaseWebViewController.h"
#include "foundation/app/OperationHelpRouting.h"
#include "foundation/app/RoutedScreens.h"
#include "order/follow/records/OrderListDataModel.h"
#include "recharge/records/DataRechargeTypeModel.h"
#include "recharge/records/PointOrderFillModel.h"
#include "platform/core/Application.h"
#include "platform/ui/AlertStack.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ImagePickerController.h"
#include "search/records/DataSearchModel.h"
#include "search/records/SearchDataModel.h"
#include "storefront/records/IndexElementDataModel.h"

namespace vorn::test {
namespace {

using nlohmann::json;

// Each test goes through element() and then route(), so the dispatcher sees a model filled from a
// dictionary instead of one with fields set by hand. Whether a value came as a number or as text
// is therefore part of what is tested.
class HomeActionsTest : public RoutingTest {
 protected:
  // A home element as the server sends it (numbers where the server sends numbers).
  static std::shared_ptr<IndexElementDataModel> element(const json& dict) {
    auto model = std::make_shared<IndexElementDataModel>();
    model->setValuesForKeysWithDictionary(dict);
    return model;
  }
  // Runs the action with `home` as the current screen; the screen handed to the caller, or none.
  std::shared_ptr<ui::ViewController> route(const std::shared_ptr<IndexElementDataModel>& model) {
    // Both locals are captured by reference, so the callback must not be kept and called after
    // this method returns. A null result means that no screen was handed over, whether the code
    // was unknown, the user was sent to log in or an alert was raised.
    std::shared_ptr<ui::ViewController> handed;
    int calls = 0;
    OperationHelpRouting::indexViewActionEventByModel(model, home, [&](const std::shared_ptr<ui::ViewController>& s) {
      handed = s;
      ++calls;
    });
    // Zero calls are allowed, because several actions build no screen; two would make the caller
    // show a screen twice.
    EXPECT_LE(calls, 1);
    // Lets queued work finish, so that a login screen or an alert raised by the action is in place
    // when the test looks for it.
    runPending();
    return handed;
  }
  // A value that isn't a string gives a marker and not its printed form. An order id left as the
  // number 456 would thus fail against "456" instead of passing by conversion.
  static std::string text(const platform::Value& value) { return value.isString() ? *value.string() : "(not a text)"; }
};

TEST_F(HomeActionsTest, EveryActionCodeReachesItsScreenWithItsHandOver) {
  logIn();
  struct Case {
    int action;
    const char* storyboard;
    const char* scene;  // none: no screen
  };
  // Storyboard and scene are both null where no screen is expected. The codes 130, 152 and 0 lie
  // outside the run from 131 to 151 and check that an unknown action is ignored; 132 and 142 lie
  // inside it and still yield no screen.
  const Case cases[] = {
      {131, "Main", "BaseWebViewController"},       {132, nullptr, nullptr},
      {133, "Main", "CommodityListController"},     {134, "Main", "CommodityDetailViewController"},
      {135, "Main", "ChooseGoodsViewController"},   {136, "MyVorn", "MeUMFeedBackController"},
      {137, "Main", "PointRechageController"},      {138, "Main", "MobileRechargeController"},
      {139, "Main", "QQRechargeController"},        {140, "Main", "QAViewController"},
      {141, "MyVorn", "CollectionController"},      {142, nullptr, nullptr},
      {143, "Order", "OrderDetailViewController"},  {144, "Main", "SignViewController"},
      {145, "MyVorn", "FootmarkController"},        {146, "Main", "QRViewController"},
      {147, "Main", "PointOrderFillController"},    {148, "Main", "PointSecretController"},
      {149, "Search", "SearchDetailViewController"}, {150, "MyVorn", "HelpCenterController"},
      {151, "Main", "NewsIndexViewController"},     {130, nullptr, nullptr},
      {152, nullptr, nullptr},                      {0, nullptr, nullptr},
  };
  // One set of fields serves all the codes, so each action has to pick out its own. The types are
  // mixed on purpose for the checks below: Code 7001 is a number that must arrive as the text
  // "7001", OrderId 456 must become "456", and ServiceType "2" is text that must become the number
  // 2.
  const json fields = {{"LinkUrl", "https://127.0.0.1:18080/h5/sign"},
                       {"Code", 7001},
                       {"GameId", "106"},
                       {"GameName", "九霄云梦录"},
                       {"AreaId", "10601"},
                       {"ServerId", "1060102"},
                       {"CampId", "3"},
                       {"CateId", "5003"},
                       {"CommodityId", "YX26010004"},
                       {"ServiceType", "2"},
                       {"BasicType", 2},
                       {"OrderId", 456}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.action);
    json dict = fields;
    dict["Action"] = c.action;
    auto model = element(dict);
    auto screen = route(model);
    // Checked before the early continue, so that codes without a screen are held to the value 1 as
    // well. Of the codes in the table, 146 alone expects 2.
    EXPECT_EQ(model->jumpType.json(), c.action == 146 ? 2 : 1) << "1 push, 2 present";
    if (!c.scene) {
      EXPECT_FALSE(screen);
      continue;
    }
    // A failed ASSERT leaves the whole test and not just this pass, which protects the
    // dereferences below; the trace names the action that was reached.
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->storyboardName(), c.storyboard);
    EXPECT_EQ(screen->storyboardIdentifier(), c.scene);
    EXPECT_EQ(screen->className(), c.scene);
    EXPECT_EQ(screen->hidesBottomBarWhenPushed(), c.action == 151);

    switch (c.action) {
      case 131: {
        auto web = std::dynamic_pointer_cast<BaseWebViewController>(screen);
        ASSERT_TRUE(web);
        EXPECT_EQ(web->url, "https://127.0.0.1:18080/h5/sign");
        EXPECT_EQ(web->code, "7001");
        break;
      }
      case 133: {
        // The reference form of dynamic_cast throws std::bad_cast when the screen doesn't
        // implement the interface, so a missing hand-over ends the test here instead of reading
        // through a null pointer.
        auto game = dynamic_cast<CommodityListScreen&>(*screen).model;
        ASSERT_TRUE(game);
        EXPECT_EQ(text(game->gm), "106");
        EXPECT_EQ(text(game->ga), "10601");
        EXPECT_EQ(text(game->gs), "1060102");
        EXPECT_EQ(text(game->raceid), "3");
        EXPECT_EQ(text(game->cate), "5003");
        break;
      }
      case 134: {
        auto offer = dynamic_cast<CommodityDetailScreen&>(*screen).detailModel;
        ASSERT_TRUE(offer);
        EXPECT_EQ(text(offer->Id), "YX26010004");
        EXPECT_EQ(offer->ServiceType.json(), 2) << "the number of the text";
        break;
      }
      case 135: {
        auto game = dynamic_cast<ChooseGoodsScreen&>(*screen).model;
        ASSERT_TRUE(game);
        EXPECT_EQ(game->basictype.json(), 2);
        break;
      }
      case 137:
        // Compares pointers: this screen gets the very element that was routed, whereas the other
        // cases check fields copied into a model of another kind.
        EXPECT_EQ(dynamic_cast<PointRechageScreen&>(*screen).indexModel, model) << "the element itself";
        break;
      case 143: {
        auto& detail = dynamic_cast<OrderDetailScreen&>(*screen);
        ASSERT_TRUE(detail.listModel);
        EXPECT_EQ(text(detail.listModel->Id), "456") << "the order id as text";
        EXPECT_EQ(detail.listModel->ServiceType.json(), 2);
        EXPECT_TRUE(detail.isImmediatelyPay);
        break;
      }
      case 147: {
        auto point = dynamic_cast<PointOrderFillScreen&>(*screen).pointModel;
        ASSERT_TRUE(point);
        EXPECT_EQ(text(point->BizOfferId), "YX26010004");
        EXPECT_EQ(text(point->gameId), "106");
        break;
      }
      case 148: {
        auto method = dynamic_cast<PointSecretScreen&>(*screen).rechargeModel;
        ASSERT_TRUE(method);
        EXPECT_EQ(text(method->BizOfferId), "YX26010004");
        break;
      }
      case 149: {
        auto criteria = dynamic_cast<SearchDetailScreen&>(*screen).searchModel;
        ASSERT_TRUE(criteria);
        EXPECT_EQ(text(criteria->GameId), "106");
        EXPECT_EQ(text(criteria->GameName), "九霄云梦录");
        EXPECT_EQ(text(criteria->GameAreaId), "10601");
        EXPECT_EQ(text(criteria->GameServerId), "1060102");
        EXPECT_EQ(text(criteria->GameCampId), "3");
        break;
      }
      case 150:
        EXPECT_EQ(dynamic_cast<HelpCenterScreen&>(*screen).helpCenterType, "IndexQuestion");
        break;
      default:
        break;
    }
  }
  // Action 146 was among the cases and asked to be presented, yet nothing is: showing the screen
  // is left to the caller that receives it. The user was logged in at the start, so 140 and 144
  // raised no login screen either.
  EXPECT_FALSE(tabs->presentedViewController()) << "the dispatcher never shows a screen itself";
  EXPECT_TRUE(alertTitles().empty());
}

// Missing keys must not turn into text that looks like data. A missing Code becomes an empty
// string, a missing OrderId stays nil, and a missing ServiceType converts to the number 0.
TEST_F(HomeActionsTest, AnElementWithoutACodeOrAnOrderLeavesThoseFieldsEmpty) {
  logIn();
  auto web = std::dynamic_pointer_cast<BaseWebViewController>(route(element({{"Action", 131}, {"LinkUrl", "https://127.0.0.1:18080/h5/rules"}})));
  ASSERT_TRUE(web);
  EXPECT_EQ(web->code, "");
  auto detail = route(element({{"Action", 143}}));
  ASSERT_TRUE(detail);
  auto& order = dynamic_cast<OrderDetailScreen&>(*detail);
  EXPECT_TRUE(order.listModel->Id.isNil()) << "no order id, no \"(null)\"";
  EXPECT_EQ(order.listModel->ServiceType.json(), 0);
  // An action that came as text works as its number.
  EXPECT_TRUE(route(element({{"Action", "134"}, {"CommodityId", "1"}})));
  // No element: nothing at all.
  OperationHelpRouting::indexViewActionEventByModel(nullptr, home, [](auto&) { ADD_FAILURE(); });
}

TEST_F(HomeActionsTest, TheQuestionnaireAndTheSignInAskALoggedOutUserToLogIn) {
  for (int action : {140, 144}) {
    SCOPED_TRACE(action);
    auto model = element({{"Action", action}});
    EXPECT_FALSE(route(model)) << "nothing is built";
    // The login screen is presented on the way, but the element still says 1, since jumpType
    // speaks of the requested screen and not of the prompt.
    EXPECT_EQ(model->jumpType.json(), 1);
    auto login = presentedRoot();
    ASSERT_TRUE(login) << "the login screen, in a navigation container";
    EXPECT_EQ(login->className(), "MeLoginController");
    // Without this the login screen from action 140 would still be up on the pass for 144, and the
    // check there could succeed on the old one.
    dismissAll();
  }
  // Logged in, the same elements open their screens without asking.
  logIn();
  EXPECT_TRUE(route(element({{"Action", 140}})));
  EXPECT_TRUE(route(element({{"Action", 144}})));
  EXPECT_FALSE(tabs->presentedViewController());
}

TEST_F(HomeActionsTest, TheScannerNeedsAUsableRearCamera) {
  struct Case {
    bool camera;
    bool rear;
  };
  // The three combinations in which at least one condition fails; the trace prints them as "01",
  // "10" and "00". The fourth, with both true, follows the loop and is the one that yields the
  // scanner.
  for (const Case c : {Case{false, true}, Case{true, false}, Case{false, false}}) {
    SCOPED_TRACE(std::to_string(c.camera) + std::to_string(c.rear));
    ui::ImagePickerController::setSourceTypeAvailable(ui::ImagePickerSourceType::Camera, c.camera);
    ui::ImagePickerController::setCameraDeviceAvailable(ui::ImagePickerCameraDevice::Rear, c.rear);
    auto model = element({{"Action", 146}});
    EXPECT_FALSE(route(model));
    EXPECT_EQ(model->jumpType.json(), 1) << "asks for nothing to be presented";
    ASSERT_EQ(alertTitles(), std::vector<std::string>{"提示"});
    auto alert = std::dynamic_pointer_cast<ui::AlertView>(ui::AlertStack::top());
    EXPECT_EQ(alert->message(), "没有摄像头或摄像头不可用");
    EXPECT_EQ(alert->numberOfButtons(), 1);
    // The alert has to be answered before the next pass, because the title list is compared as a
    // whole and a leftover "提示" would make it two entries long.
    ASSERT_TRUE(ui::AlertStack::answer("确定"));
    runPending();
  }
  ui::ImagePickerController::setSourceTypeAvailable(ui::ImagePickerSourceType::Camera, true);
  ui::ImagePickerController::setCameraDeviceAvailable(ui::ImagePickerCameraDevice::Rear, true);
  auto model = element({{"Action", 146}});
  auto scanner = route(model);
  ASSERT_TRUE(scanner);
  EXPECT_EQ(scanner->className(), "QRViewController");
  EXPECT_EQ(model->jumpType.json(), 2);
}

TEST_F(HomeActionsTest, AnOutsideAddressOpensOnlyForTheWebAndTheStore) {
  auto application = platform::Application::shared();
  // The system is told that it can open tel, weixin and bvorn too. When those links stay unopened
  // below, the refusal comes from the dispatcher's own choice of schemes and not from a system
  // without a handler.
  application->addOpenableScheme("itms-apps");
  application->addOpenableScheme("tel");
  application->addOpenableScheme("weixin");
  application->addOpenableScheme("bvorn");
  struct Case {
    const char* link;
    bool opened;
  };
  const Case cases[] = {
      {"https://127.0.0.1:18080/h5/activity/spring", true},
      {"https://www.example.com/notice?id=3", true},
      {"itms-apps://itunes.example.com/app/id0000000", true},
      {"tel:10086", false},
      {"weixin://dl/chat", false},
      {"bVorn://LoKitQR?OrderId=1&ServiceType=1", false},
      {"javascript:alert(1)", false},
      {"not an address", false},
      {"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.link);
    // The list of opened addresses grows over the whole loop, so each pass compares with the size
    // just before its own action.
    const auto before = application->openedURLs().size();
    EXPECT_FALSE(route(element({{"Action", 132}, {"LinkUrl", c.link}}))) << "no screen";
    EXPECT_EQ(application->openedURLs().size(), before + (c.opened ? 1 : 0));
    if (c.opened) {
      EXPECT_EQ(application->openedURLs().back(), c.link);
    }
  }
  // An address of the web that the system cannot open (no browser) is left alone.
  application->setOpenableSchemes({});
  EXPECT_FALSE(route(element({{"Action", 132}, {"LinkUrl", "https://127.0.0.1:18080/h5/rules"}})));
  // Three is the number of rows in the table marked as opened; the https address tried after the
  // schemes were cleared must not add a fourth.
  EXPECT_EQ(application->openedURLs().size(), 3u);
  EXPECT_FALSE(tabs->presentedViewController());
}

TEST_F(HomeActionsTest, ANewOrderGoesToItsDetailWithTheInstructionToPay) {
  auto order = std::make_shared<OrderListDataModel>();
  order->Id = "DD2601150001";
  order->ServiceType = 1;
  order->BasicType = 9;
  OperationHelpRouting::payOrderWithListModel(order, home);
  runPending();
  // Two controllers are the home root and the pushed detail. The push lands on the stack of the
  // screen passed in, and the pending work has to run first so that the coordinator has taken the
  // detail as its current controller.
  ASSERT_EQ(stacks[0]->viewControllers().size(), 2u);
  auto detail = stacks[0]->topViewController();
  EXPECT_EQ(detail->className(), "OrderDetailViewController");
  EXPECT_EQ(detail->storyboardName(), "Order");
  auto& handOver = dynamic_cast<OrderDetailScreen&>(*detail);
  EXPECT_EQ(handOver.listModel, order);
  EXPECT_TRUE(handOver.isImmediatelyPay);
  EXPECT_EQ(coordinator->currentController.lock(), detail);

  // A screen outside any navigation stack has nowhere to push it.
  auto loose = std::make_shared<TabRootScreen>("Loose");
  // Neither call may push or crash: the first screen has no navigation controller, the second is
  // null. The count of 2 below is still the root plus the detail from the first order.
  OperationHelpRouting::payOrderWithListModel(order, loose);
  OperationHelpRouting::payOrderWithListModel(order, nullptr);
  runPending();
  EXPECT_EQ(stacks[0]->viewControllers().size(), 2u);
}

// The key is "VrnP" followed by the last four digits of the timestamp: "1768471234" gives
// "VrnP1234", and "1768475678" gives "VrnP5678" and so a different cipher. A timestamp of "123"
// can supply only three digits, which leaves seven characters, and the result is then empty
// instead of a cipher under a short key.
TEST_F(HomeActionsTest, APaymentCodeIsSentUnderAKeyOfTheTimestamp) {
  const auto cipher = OperationHelp::encryptionPaymentCode("135790", "1768471234");
  ASSERT_TRUE(cipher);
  EXPECT_EQ(HandleHelp::decryptionStr(*cipher, "VrnP1234"), "135790") << "the app's letters and the last 4 digits";
  // Encrypting again under the same key must give the identical text, so the result depends on
  // nothing but the code and the key.
  EXPECT_EQ(*cipher, HandleHelp::encryptionStr("135790", "VrnP1234"));
  EXPECT_NE(OperationHelp::encryptionPaymentCode("135790", "1768475678"), cipher) << "another second, another key";
  EXPECT_FALSE(OperationHelp::encryptionPaymentCode("135790", "123")) << "no key of 8 characters";
}

}  // namespace
}  // namespace vorn::test
