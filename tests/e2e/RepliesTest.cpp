// The running app against replies a marketplace may give and ours did not give before: push
// subscriptions that name only the news, a mobile-data lookup that fails, a quick-login code
// taken to another number, a favourite kept already without a reason and prices with more than
// two decimals. One case a reply, each driven through the vorn interpreter on the manual clock
// against the local marketplace; what the user sees and what the marketplace got decide.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "DrivenAppTest.h"
#include "ScreenText.h"
#include "catalogue/records/DataGameListModel.h"
#include "foundation/app/RoutedScreens.h"
#include "net/records/LoginUser.h"
#include "order/place/form/OrderFillViewController.h"
#include "order/place/records/OrderConfigModel.h"
#include "platform/outside/InstantMessaging.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationItem.h"
#include "search/records/SearchDataModel.h"
#include "search/results/SearchDetailViewController.h"
#include "sim/methods/CollectionMethods.h"
#include "sim/methods/GoodsMethods.h"
#include "support/SeededSearch.h"

namespace vorn::test {
namespace {

using platform::Json;

constexpr const char* kGuaranteeOffer = "YX26010013";  // game 101, area 10102, server 1010201; asks the level
constexpr const char* kFlowLookup = "zamet.vendor.card.flowsize.post";

class RepliesTest;
using ReplyCase = AppCase<RepliesTest>;

class RepliesTest : public DrivenAppTest, public ::testing::WithParamInterface<ReplyCase> {
 public:
  std::string userIdOfPhone(const std::string& phone) {
    std::string id;
    change([&](sim::MarketplaceState& state) {
      if (auto* user = state.userByPhone(phone)) id = user->value("UserID", "");
    });
    return id;
  }
  std::size_t ordersOf(const std::string& buyer) {
    std::size_t count = 0;
    change([&](sim::MarketplaceState& state) {
      for (const auto& order : state.collection("orders"))
        if (!buyer.empty() && order.value("BuyerId", "") == buyer) ++count;
    });
    return count;
  }
};

TEST_P(RepliesTest, IsShownAsItSays) { GetParam().run(*this); }

// ---- push subscriptions

void aNewsSubscriptionTurnsTheCustomerServiceSwitchOn(RepliesTest& t) {
  t.logIn();
  t.change([](sim::MarketplaceState& state) {
    Json records = Json::array();
    for (const char* id : {"buyerVorn_OrderSuccess", "buyerVorn_OrderCreate", "buyerVorn_OrderWait", "buyerVorn_OrderCancel"})
      records.push_back({{"id", id}, {"subscribed", false}});
    records.push_back({{"id", "buyerVorn_news"}, {"subscribed", true}});
    (*state.userById("10001"))["Subscriptions"] = records;
  });
  // The messaging service holds its pushes back: only the news record can turn the switch on.
  platform::outside::InstantMessaging::shared()->asyncUpdatePushOptions({0, 1});
  t.run("tab 2; tap pushSettingItem; wait 1");
  const auto shown = t.show();
  EXPECT_TRUE(has(shown, "screen: MessagePushTableViewController")) << shown;
  EXPECT_TRUE(has(shown, "Switch customerServiceSwitch tag=11 on")) << shown;
  EXPECT_TRUE(has(shown, "Switch orderStateSwitch tag=12 off")) << shown;
}

// ---- mobile data

void aFailedLookupLeavesNothingOfTheNumberBefore(RepliesTest& t) {
  t.logIn();
  t.run("tap 话费充值; tap flowRechargeButton; wait 1");
  t.run("clear flowPhoneNumber; type flowPhoneNumber 13800138000; wait 1");
  t.run("select flowTableView 1 0; tap successBtn; select flowTableView 1 1; tap successBtn; wait 1");
  ASSERT_TRUE(has(t.show(), "\"售价:￥9.80\"")) << t.show();

  sim::Fault serverError;
  serverError.httpStatus = 500;
  serverError.times = 1;
  t.marketplace->setFault(kFlowLookup, serverError);
  t.run("clear flowPhoneNumber; type flowPhoneNumber 13300001111; wait 3");
  const auto failed = t.show();
  EXPECT_TRUE(has(failed, "Label rangeLabel \"未选择\"")) << failed;
  EXPECT_TRUE(has(failed, "Label flowLabel \"未选择\"")) << failed;
  EXPECT_FALSE(has(failed, "售价")) << failed;
  // The ranges of 138 0013 8000 are offered no more.
  t.run("select flowTableView 1 0");
  EXPECT_FALSE(has(t.show(), "successBtn")) << t.show();

  // The number entered again: its own ranges and sizes, its offer shown and ordered.
  t.run("clear flowPhoneNumber; type flowPhoneNumber 13300001111; wait 1");
  t.run("select flowTableView 1 0; tap successBtn; select flowTableView 1 1; tap successBtn; wait 1");
  const auto offered = t.show();
  EXPECT_TRUE(has(offered, "\"售价:￥9.90\"")) << offered;
  EXPECT_FALSE(has(offered, "\"立即充值\" disabled")) << offered;
  EXPECT_EQ(t.sent(kFlowLookup).back(), (Json{{"Mobile", "13300001111"}, {"FlowSize", "CT100"}}));
  t.run("tap flowPayButton; wait 1");
  ASSERT_FALSE(t.sent("Zamet.trade.order.card.post").empty());
  EXPECT_EQ(t.sent("Zamet.trade.order.card.post").back()["AccountCard"], "13300001111");
}

// ---- the order form's quick login

void theQuickLoginSignsInOnlyTheNumberTheCodeWentTo(RepliesTest& t) {
  t.openOffer(kGuaranteeOffer, 1);
  t.run("tap paymentButton; wait 1");
  auto form = std::dynamic_pointer_cast<OrderFillViewController>(RepliesTest::frontNavigation()->topViewController());
  ASSERT_TRUE(form);
  // The receiving role, as the role editor hands it back.
  form->model->ReceivingRole = "风之子";
  form->model->RoleGrade = "90";
  form->model->BuyerTel = "13800000001";
  t.run("type mobileTextField 13912340001; tap sendSmsButton; wait 1");
  t.run("clear mobileTextField; type mobileTextField 13912340002; sms smsCodeTextField 13912340001; tap buyButton");
  const auto refused = t.show();
  EXPECT_TRUE(has(refused, "warning: \"请获取短信验证码\"")) << refused;
  EXPECT_TRUE(has(refused, "TextField smsCodeTextField \"\"")) << refused;
  EXPECT_TRUE(t.sent("zamet.passport.facility.quicksignin").empty());
  EXPECT_TRUE(t.sent("zamet.trade.order.create").empty());
  EXPECT_FALSE(NetCenter::defaultCenter()->loginUser());

  // The second number's own code signs it in, and the order is its account's.
  t.run("wait 3; tap sendSmsButton; wait 1; sms smsCodeTextField 13912340002; tap buyButton; wait 1");
  const std::string second = t.userIdOfPhone("13912340002");
  ASSERT_FALSE(second.empty()) << t.show();
  ASSERT_TRUE(NetCenter::defaultCenter()->loginUser());
  EXPECT_EQ(NetCenter::defaultCenter()->loginUser()->UserID, second);
  EXPECT_EQ(t.ordersOf(second), 1u);
  EXPECT_TRUE(t.userIdOfPhone("13912340001").empty()) << "nothing reached the first number";
}

// ---- a favourite kept already

void aFavouriteKeptAlreadyShowsKept(RepliesTest& t) {
  t.logIn();
  t.change([](sim::MarketplaceState& state) { sim::collection::setKeptAnswer(state, sim::collection::KeptAnswer::kUnnamed); });
  auto criteria = seededServerCriteria();
  criteria->setBasicType(platform::Value(2));
  const auto openResults = [&] {
    // As the keyword screen pushes its results, once a game, area and server are chosen.
    t.push("Search", "SearchDetailViewController", [&](ui::ViewController& screen) {
      auto& results = dynamic_cast<SearchDetailViewController&>(screen);
      results.setSearchModel(criteria);
      results.setIsSearch(true);
    });
    t.run("wait 1");
  };
  openResults();
  t.run("tap collectionItem");
  EXPECT_TRUE(has(t.show(), "warning: \"收藏成功\"")) << t.show();
  t.run("wait 3; back; wait 1");

  openResults();
  t.run("tap collectionItem");
  EXPECT_TRUE(has(t.show(), "warning: \"您已收藏过了\"")) << t.show();
  auto item = RepliesTest::frontNavigation()->topViewController()->navigationItem()->rightBarButtonItem();
  ASSERT_TRUE(item);
  EXPECT_EQ(item->image()->name(), "CollectionButton_Seleted");
  EXPECT_FALSE(item->isEnabled());
  EXPECT_EQ(t.sent("zamet.mobileservice.collection.create").size(), 2u);
}

// ---- prices with more decimals

void anOfferShowsOnePriceInItsRowAndItsDetail(RepliesTest& t) {
  t.change([](sim::MarketplaceState& state) { sim::goods::setPriceDigits(state, sim::goods::PriceDigits::kExact); });
  t.setOffer(kGuaranteeOffer, "UnitPrice", 10050);  // 1.005 yuan
  t.push("Main", "CommodityListController", [](ui::ViewController& screen) {
    auto game = std::make_shared<DataGameListModel>();
    game->gm = "101";
    game->ga = "10102";
    game->gs = "1010201";
    dynamic_cast<CommodityListScreen&>(screen).model = game;
  });
  const auto list = t.run("show --all");
  EXPECT_TRUE(has(list, "\"￥1.00\"")) << list;
  EXPECT_FALSE(has(list, "\"￥1.01\"")) << list;
  const auto detail = t.openOffer(kGuaranteeOffer, 1);
  EXPECT_EQ(RepliesTest::labelText(detail, "totalPriceLabel"), "1.00") << detail;
}

const ReplyCase kCases[] = {
    {"ANewsSubscriptionTurnsTheCustomerServiceSwitchOn", aNewsSubscriptionTurnsTheCustomerServiceSwitchOn},
    {"AFailedLookupLeavesNothingOfTheNumberBefore", aFailedLookupLeavesNothingOfTheNumberBefore},
    {"TheQuickLoginSignsInOnlyTheNumberTheCodeWentTo", theQuickLoginSignsInOnlyTheNumberTheCodeWentTo},
    {"AFavouriteKeptAlreadyShowsKept", aFavouriteKeptAlreadyShowsKept},
    {"AnOfferShowsOnePriceInItsRowAndItsDetail", anOfferShowsOnePriceInItsRowAndItsDetail},
};

INSTANTIATE_TEST_SUITE_P(Replies, RepliesTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ReplyCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vorn::test
