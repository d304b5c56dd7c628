#include <memory>
#include <string>

#include "messages/screens/MessagePushTableViewController.h"
#include "session/SessionFixture.h"
#include "platform/core/UserDefaults.h"
#include "platform/outside/InstantMessaging.h"
#include "platform/ui/Switch.h"

namespace vorn::test {
namespace {

using platform::Json;

const char* const kRead = "zamet.passport.subscription.get";
const char* const kPost = "zamet.passport.subscription.post";

class MessagePushTest : public SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    token = logIn("10001");
  }

  std::shared_ptr<MessagePushTableViewController> show() {
    auto screen = std::make_shared<MessagePushTableViewController>();
    screen->view();
    settle();
    return screen;
  }
  void setSubscriptions(const Json& records) {
    marketplace->withState([&](sim::MarketplaceState& state) { (*state.userById("10001"))["Subscriptions"] = records; });
  }
  Json subscriptions() {
    Json records;
    marketplace->withState([&](sim::MarketplaceState& state) { records = (*state.userById("10001"))["Subscriptions"]; });
    return records;
  }
  static bool on(const std::weak_ptr<ui::Switch>& control) { return control.lock()->isOn(); }
  static void flip(const std::weak_ptr<ui::Switch>& control) { control.lock()->touchesEnded({}); }

  std::string token;
};

TEST_F(MessagePushTest, OnAFreshDeviceTheServersSubscriptionsOnlyEverTurnSwitchesOn) {
  struct Case {
    const char* name;
    Json records;
    bool customerService;
    bool orderState;
  };
  const Case cases[] = {
      {"an order subscription", Json::array({{{"id", "buyerVorn_OrderWait"}, {"subscribed", true}}}), false, true},
      {"an unsubscribed one", Json::array({{{"id", "buyerVorn_OrderWait"}, {"subscribed", false}}}), false, false},
      {"the news", Json::array({{{"id", "buyerVorn_news"}, {"subscribed", true}}}), true, false},
      {"odd records", Json::array({1, {{"id", 5}, {"subscribed", true}}, {{"id", "buyerVorn_OrderCancel"}}}), false,
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    setSubscriptions(c.records);
    auto screen = show();
    EXPECT_EQ(on(screen->customerServiceSwitch), c.customerService);
    EXPECT_EQ(on(screen->orderStateSwitch), c.orderState);
  }
  auto request = received(kRead).at(0);
  EXPECT_EQ(field(request, "token"), token);
  EXPECT_EQ(paraInfo(request), (Json{{"AppName", "buyerVorn"}}));
}

TEST_F(MessagePushTest, AReplyThatIsNoListChangesNothing) {
  sim::Fault fault;
  fault.body = R"({"Status": 0, "BizResult": {"id": "buyerVorn_news", "subscribed": true}})";
  fault.contentType = "text/json";
  marketplace->setFault(kRead, fault);
  auto screen = show();
  EXPECT_FALSE(on(screen->customerServiceSwitch));
  EXPECT_FALSE(on(screen->orderStateSwitch));
}

TEST_F(MessagePushTest, TheOrderStateSwitchPostsAllFiveSubscriptionsAndIsRemembered) {
  auto screen = show();
  ASSERT_TRUE(on(screen->orderStateSwitch));
  flip(screen->orderStateSwitch);
  ASSERT_TRUE(waitFor(kPost, 1));

  const Json posted = paraInfo(received(kPost).at(0));
  EXPECT_EQ(posted["AppName"], "buyerVorn");
  Json expected = Json::array();
  for (const char* id : {"buyerVorn_OrderSuccess", "buyerVorn_OrderCreate", "buyerVorn_OrderWait",
                         "buyerVorn_OrderCancel", "buyerVorn_news"})
    expected.push_back({{"id", id}, {"subscribed", false}});
  EXPECT_EQ(Json::parse(posted["Subscription"].get<std::string>()), expected);
  EXPECT_EQ(subscriptions(), expected);
  EXPECT_EQ(platform::UserDefaults::standard()->objectForKey("orderStatePushSetting").json(), Json(false));
}

TEST_F(MessagePushTest, TheCustomerServiceSwitchSetsTheMessagingPushOption) {
  auto messaging = platform::outside::LocalInstantMessaging::installed();
  setSubscriptions(Json::array());
  auto screen = show();
  ASSERT_FALSE(on(screen->customerServiceSwitch));
  flip(screen->customerServiceSwitch);
  EXPECT_EQ(messaging->pushOptions().noDisturbStatus, 1);
  EXPECT_EQ(messaging->count("updatePushOptions"), 1u);
  EXPECT_TRUE(platform::UserDefaults::standard()->boolForKey("customerSerivicePushSetting"));
  flip(screen->customerServiceSwitch);
  EXPECT_EQ(messaging->pushOptions().noDisturbStatus, 0);

  // Only one key is remembered: the next showing asks the server again, and the remembered
  // customer-service state is not applied.
  platform::UserDefaults::standard()->setBool(true, "customerSerivicePushSetting");
  auto again = show();
  EXPECT_EQ(received(kRead).size(), 2u);
  EXPECT_FALSE(on(again->customerServiceSwitch));
}

TEST_F(MessagePushTest, WithNothingRememberedTheMessagingOptionSetsTheCustomerServiceSwitch) {
  setSubscriptions(Json::array());
  platform::outside::InstantMessaging::shared()->asyncUpdatePushOptions({0, 1});
  EXPECT_TRUE(on(show()->customerServiceSwitch));
}

TEST_F(MessagePushTest, BothRememberedStatesAreShownWithoutAskingTheServer) {
  auto defaults = platform::UserDefaults::standard();
  defaults->setBool(true, "customerSerivicePushSetting");
  defaults->setBool(false, "orderStatePushSetting");
  auto screen = show();
  EXPECT_TRUE(on(screen->customerServiceSwitch));
  EXPECT_FALSE(on(screen->orderStateSwitch));
  EXPECT_TRUE(received(kRead).empty());
}

}  // namespace
}  // namespace vorn::test
