/*
 * Checks the two push switches of the settings screen against three sources: states remembered on
 * the device, the server's subscriptions and the messaging service's option. A test sets these up,
 * builds a screen with show(), then reads or flips the switches and looks at what was sent and
 * remembered. A remembered state wins over the other sources and is kept per user, under a key
 * that starts with the user id. The order-state switch needs the server's consent to change, while
 * the customer-service switch goes to the messaging service.
 */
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

// The names of the two server calls, used both to count what arrived and to put a fault on one
// call while the other goes on working.
const char* const kRead = "zamet.passport.subscription.get";
const char* const kPost = "zamet.passport.subscription.post";

class MessagePushTest : public SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    token = logIn("10001");
  }

  // The screen takes its states when its view loads, so the sources must be set up first. Showing
  // it remembers nothing, which lets a test show several screens in a row with different sources.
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
    // Stays null as long as the server has stored nothing for the user, which the failed post
    // relies on.
    Json records;
    marketplace->withState([&](sim::MarketplaceState& state) { records = (*state.userById("10001"))["Subscriptions"]; });
    return records;
  }
  static bool on(const std::weak_ptr<ui::Switch>& control) { return control.lock()->isOn(); }
  // Ends a touch on the switch instead of setting its state, so the change goes through the
  // control and the screen hears of it.
  static void flip(const std::weak_ptr<ui::Switch>& control) { control.lock()->touchesEnded({}); }

  std::string token;
};

// An "Order" record turns the order-state switch on, a "news" record the customer-service switch
// (which the messaging service, holding pushes back here, leaves off); nothing turns one off.
TEST_F(MessagePushTest, WithNothingRememberedTheServersSubscriptionsTurnTheirSwitchesOn) {
  auto records = [](bool orders, bool news) {
    Json list = Json::array();
    for (const char* id : {"buyerVorn_OrderSuccess", "buyerVorn_OrderCreate", "buyerVorn_OrderWait", "buyerVorn_OrderCancel"})
      list.push_back({{"id", id}, {"subscribed", orders}});
    list.push_back({{"id", "buyerVorn_news"}, {"subscribed", news}});
    return list;
  };
  struct Case {
    const char* name;
    Json records;
    bool orderState;
    bool customerService;
  };
  // One subscribed order record is enough to turn the switch on. The odd records do not count as
  // subscriptions: a bare number, an id that is a number, a record without "subscribed", and the
  // text "true" where a boolean belongs.
  const Case cases[] = {
      {"an order subscription", Json::array({{{"id", "buyerVorn_OrderWait"}, {"subscribed", true}}}), true, false},
      {"an unsubscribed one", Json::array({{{"id", "buyerVorn_OrderWait"}, {"subscribed", false}}}), false, false},
      {"the news alone", records(false, true), false, true},
      {"the orders alone", records(true, false), true, false},
      {"all five", records(true, true), true, true},
      {"none", records(false, false), false, false},
      {"odd records",
       Json::array({1, {{"id", 5}, {"subscribed", true}}, {{"id", "buyerVorn_OrderCancel"}}, {{"id", "buyerVorn_news"}, {"subscribed", "true"}}}),
       false, false},
  };
  // With this option the service leaves the customer-service switch off, so an expected true can
  // come from the news record alone. By default the switch would be on and the cases would prove
  // nothing.
  platform::outside::InstantMessaging::shared()->asyncUpdatePushOptions({0, 1});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    setSubscriptions(c.records);
    auto screen = show();
    EXPECT_EQ(on(screen->orderStateSwitch), c.orderState);
    EXPECT_EQ(on(screen->customerServiceSwitch), c.customerService);
  }
  auto request = received(kRead).at(0);
  EXPECT_EQ(field(request, "token"), token);
  EXPECT_EQ(paraInfo(request), (Json{{"AppName", "buyerVorn"}}));

  // A customer-service state chosen on this device stays as chosen.
  platform::UserDefaults::standard()->setBool(false, "10001customerSerivicePushSetting");
  setSubscriptions(records(false, true));
  auto chosen = show();
  EXPECT_FALSE(on(chosen->customerServiceSwitch));
  EXPECT_FALSE(on(chosen->orderStateSwitch));
}

TEST_F(MessagePushTest, AReplyThatIsNoListChangesNothing) {
  // The body holds a record that would turn the switch on if it stood in a list, so the switch
  // stays off because of the reply's shape and not its content.
  sim::Fault fault;
  fault.body = R"({"Status": 0, "BizResult": {"id": "buyerVorn_OrderWait", "subscribed": true}})";
  fault.contentType = "text/json";
  marketplace->setFault(kRead, fault);
  auto screen = show();
  EXPECT_FALSE(on(screen->orderStateSwitch));
}

TEST_F(MessagePushTest, TheOrderStateSwitchPostsAllFiveSubscriptionsOnceAndIsRememberedWhenTheyHold) {
  auto screen = show();
  ASSERT_TRUE(on(screen->orderStateSwitch));
  flip(screen->orderStateSwitch);
  EXPECT_FALSE(screen->orderStateSwitch.lock()->isEnabled()) << "waits for the answer";
  ASSERT_TRUE(waitFor(kPost, 1));
  EXPECT_TRUE(screen->orderStateSwitch.lock()->isEnabled());
  EXPECT_FALSE(on(screen->orderStateSwitch));

  ASSERT_EQ(received(kPost).size(), 1u);
  const Json posted = paraInfo(received(kPost).at(0));
  EXPECT_EQ(posted["AppName"], "buyerVorn");
  Json expected = Json::array();
  for (const char* id : {"buyerVorn_OrderSuccess", "buyerVorn_OrderCreate", "buyerVorn_OrderWait",
                         "buyerVorn_OrderCancel", "buyerVorn_news"})
    expected.push_back({{"id", id}, {"subscribed", false}});
  // The subscriptions travel as JSON text inside the JSON parameters and are parsed a second time.
  // Arrays compare entry by entry, so the order of the five ids counts too.
  EXPECT_EQ(Json::parse(posted["Subscription"].get<std::string>()), expected);
  EXPECT_EQ(subscriptions(), expected);
  EXPECT_EQ(platform::UserDefaults::standard()->objectForKey("10001orderStatePushSetting").json(), Json(false));
}

TEST_F(MessagePushTest, AFailedPostPutsTheOrderStateSwitchBack) {
  // The fault hits the post alone, so the screen still loads with the switch on. A failed change
  // must not be remembered, or the next visit would show the switch off without asking the server.
  sim::Fault fault;
  fault.status = 3;
  marketplace->setFault(kPost, fault);
  auto screen = show();
  ASSERT_TRUE(on(screen->orderStateSwitch));
  flip(screen->orderStateSwitch);
  ASSERT_TRUE(waitFor(kPost, 1));
  EXPECT_TRUE(on(screen->orderStateSwitch));
  EXPECT_TRUE(screen->orderStateSwitch.lock()->isEnabled());
  EXPECT_EQ(received(kPost).size(), 1u) << "not sent again by itself";
  EXPECT_TRUE(platform::UserDefaults::standard()->objectForKey("10001orderStatePushSetting").isNil());
  EXPECT_EQ(subscriptions(), nullptr) << "the server kept the user's subscriptions";
}

TEST_F(MessagePushTest, OnTheCustomerServiceSwitchTheMessagingServiceDeliversItsPushes) {
  auto messaging = platform::outside::LocalInstantMessaging::installed();
  setSubscriptions(Json::array());
  auto screen = show();
  ASSERT_TRUE(on(screen->customerServiceSwitch));
  // Switch and option run opposite ways: off sets noDisturbStatus to 1, on sets it to 0. The state
  // is remembered at once, so the checks follow without settle().
  flip(screen->customerServiceSwitch);
  EXPECT_EQ(messaging->pushOptions().noDisturbStatus, 1);
  EXPECT_EQ(messaging->count("updatePushOptions"), 1u);
  EXPECT_EQ(platform::UserDefaults::standard()->objectForKey("10001customerSerivicePushSetting").json(), Json(false));
  flip(screen->customerServiceSwitch);
  EXPECT_EQ(messaging->pushOptions().noDisturbStatus, 0);

  // The remembered state wins over the service's option; the order-state switch, never changed
  // yet, is asked of the server again.
  messaging->asyncUpdatePushOptions({0, 1});
  auto again = show();
  EXPECT_TRUE(on(again->customerServiceSwitch));
  EXPECT_EQ(received(kRead).size(), 2u);
}

TEST_F(MessagePushTest, WithNothingRememberedTheMessagingOptionSetsTheCustomerServiceSwitch) {
  // The empty list takes the server out of play and leaves the option to decide: {0, 1} gives off,
  // {0, 0} gives on.
  setSubscriptions(Json::array());
  platform::outside::InstantMessaging::shared()->asyncUpdatePushOptions({0, 1});
  EXPECT_FALSE(on(show()->customerServiceSwitch));
  platform::outside::InstantMessaging::shared()->asyncUpdatePushOptions({0, 0});
  EXPECT_TRUE(on(show()->customerServiceSwitch));
}

TEST_F(MessagePushTest, RememberedStatesAreShownWithoutAskingTheServerAndOnlyToTheirUser) {
  auto defaults = platform::UserDefaults::standard();
  // With both states remembered no read is sent. The customer-service state alone does not spare
  // it, as the second read in the messaging test shows.
  defaults->setBool(false, "10001customerSerivicePushSetting");
  defaults->setBool(false, "10001orderStatePushSetting");
  auto screen = show();
  EXPECT_FALSE(on(screen->customerServiceSwitch));
  EXPECT_FALSE(on(screen->orderStateSwitch));
  EXPECT_TRUE(received(kRead).empty());

  // Another user of the device sees what the server and the service say for them.
  NetCenter::defaultCenter()->LoginOut();
  // The remembered keys start with 10001, so this user finds none and one read goes out.
  logIn("10002");
  auto other = show();
  EXPECT_TRUE(on(other->customerServiceSwitch));
  EXPECT_TRUE(on(other->orderStateSwitch));
  EXPECT_EQ(received(kRead).size(), 1u);
}

}  // namespace
}  // namespace vorn::test
