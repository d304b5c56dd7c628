// Message, poll and order times in the running app against the local marketplace, with the
// device (and the marketplace, which writes and reads times in the zone of the app's clock) in a
// zone west of UTC and in UTC+8. Each case drives the app through the vorn interpreter on the
// manual clock and reads what the user sees and what the marketplace received.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "RunningAppTest.h"
#include "ScreenText.h"
#include "platform/core/Json.h"
#include "platform/core/TimeZone.h"
#include "sim/MarketplaceState.h"

namespace vorn::test {
namespace {

using platform::Json;

// A zone of the device, with what the app shows there for the moment five minutes before the
// start of the clock (2026-01-15 10:00:00 UTC).
struct Zone {
  const char* name;
  const char* id;  // in the test's name
  const char* fiveMinutesBeforeStart;
};
const Zone kZones[] = {{"America/Los_Angeles", "LosAngeles", "01:55"}, {"Asia/Shanghai", "Shanghai", "17:55"}};

class DeviceZoneTest;
struct Case {
  const char* name;
  const char* id;  // in the test's name
  void (*run)(DeviceZoneTest& test);
};

constexpr const char* kGuide = "swipe scrollView left; swipe scrollView left; swipe scrollView left";

class DeviceZoneTest : public RunningAppTest, public ::testing::WithParamInterface<std::tuple<Zone, Case>> {
 public:
  using RunningAppTest::marketplace;
  using RunningAppTest::run;
  using RunningAppTest::sent;

  // The device is in the case's zone from the start, and the marketplace started with the app's
  // clock and in its zone, as vorn starts it.
  void SetUp() override {
    AppTest::SetUp();
    ASSERT_TRUE(platform::TimeZone::setDefaultTimeZone(zone().name));
    sim::Marketplace::Options options;
    options.clockStart = clock().now();
    options.manualClock = true;
    ASSERT_TRUE(startMarketplace(marketplace, base, std::move(options)));
  }

  const Zone& zone() const { return std::get<0>(GetParam()); }
  void start() {
    launch();
    run(kGuide);
  }
  void logIn(const std::string& name, const std::string& password) {
    run("tab 3; login; type userName " + name + "; type userPwd " + password + "; tap loginButton; wait 3");
  }
  // A personal message the marketplace sends now plus `seconds` (the user 10001 or 10002).
  void sendPersonal(const std::string& userId, const std::string& id, Json parameters, const std::string& content,
                    double seconds = 0) {
    Json message{{"Id", id},
                 {"UserId", userId},
                 {"SentAt", marketplace->now() + seconds},
                 {"Title", "消息" + id},
                 {"Content", content},
                 {"Parmeters", std::move(parameters)}};
    marketplace->withState([&](sim::MarketplaceState& state) { state.collection("messages").push_back(message); });
  }
};

void PrintTo(const std::tuple<Zone, Case>& param, std::ostream* out) {
  *out << std::get<1>(param).name << " in " << std::get<0>(param).name;
}

TEST_P(DeviceZoneTest, IsMended) { std::get<1>(GetParam()).run(*this); }

// ---- the cases

// The window of the personal poll is written in the device's zone, as the marketplace reads it.
void aPersonalMessageSentAfterTheLoginIsFetched(DeviceZoneTest& t) {
  t.start();
  t.logIn("buyer01", "Buyer#2026");
  t.run("wait 400");
  t.sendPersonal("10001", "zone-1", {{"msgCategory", 2}, {"orderId", "O20260115100099"}, {"serverType", 1}, {"type", 2}},
                 "时区测试：订单已付款", -30);
  t.run("active; alert 取消; tab 2");
  const auto centre = t.run("show");
  EXPECT_TRUE(has(centre, "Label mainTitle \"订单消息\"")) << centre;
  EXPECT_TRUE(has(centre, "Label subTitle \"时区测试：订单已付款\"")) << centre;
}

// An order-assistant message is read in the device's zone: fresh when it comes, it opens the
// unlock screen instead of "expired".
void aFreshUnlockRequestOpensTheUnlockScreen(DeviceZoneTest& t) {
  t.start();
  t.logIn("seller02", "Seller#2026");
  t.sendPersonal("10002", "zone-5",
                 {{"msgCategory", 5},
                  {"unlockType", 1},
                  {"orderId", "O20260115100022"},
                  {"gameName", "九霄云梦录"},
                  {"gameAccount", "acct10002"}},
                 "您的订单有人购买", 30);
  t.run("wait 60; active; wait 3");
  const auto alert = t.run("show");
  ASSERT_TRUE(has(alert, "订单助手")) << alert;
  const auto shown = t.run("alert 确定; show");
  EXPECT_EQ(shown.rfind("screen: MessageUserUnlockViewController", 0), 0u) << shown;
  EXPECT_FALSE(has(shown, "已过期")) << shown;
}

// A broadcast of five minutes ago shows today's time, not yesterday's.
void aBroadcastOfMinutesAgoShowsTodaysTime(DeviceZoneTest& t) {
  const Json notice{{"Id", "zone-b"},
                    {"SentAt", t.marketplace->now() - 300},
                    {"Title", "公告"},
                    {"Content", "时区测试：维护公告"},
                    {"Parmeters", {{"msgCategory", 3}}}};
  t.marketplace->withState([&](sim::MarketplaceState& state) { state.collection("broadcasts").push_back(notice); });
  t.start();
  t.logIn("buyer01", "Buyer#2026");
  const auto centre = t.run("tab 2; show");
  EXPECT_TRUE(has(centre, "Label mainTitle \"公告\"\n        Label timeLabel \"" +
                              std::string(t.zone().fiveMinutesBeforeStart) + "\"\n        Label subTitle \"时区测试：维护公告\""))
      << centre;
  EXPECT_FALSE(has(centre, "昨天")) << centre;
}

// The marketplace dates a new order in the zone the app asks for its orders in: the order the
// buyer has just placed is listed at once.
void aNewOrderIsInMyOrdersAtOnce(DeviceZoneTest& t) {
  t.start();
  t.logIn("buyer01", "Buyer#2026");
  t.run("tab 0; tap 点卡卡密; type phoneNumText 13800138000; tap payButton; tap closeButton");
  const auto list = t.run("tab 3; tap orderButton200; wait 1; show");
  EXPECT_TRUE(has(list, "Label orderTitle \"幻境方舟 30元 点卡（自动卡密）\"")) << list;
}

// Each poll begins where the last successful one of its kind ended, whatever it brought.
void theNextPollBeginsWhereTheLastOneEnded(DeviceZoneTest& t) {
  t.start();
  t.logIn("buyer01", "Buyer#2026");
  // The seeded messages of the buyer and the broadcasts come within the first window.
  t.run("wait 700; active; wait 100; active");
  for (const char* method : {"zamet.appmessages.get", "zamet.appmessages.broadcast.get"}) {
    SCOPED_TRACE(method);
    const auto polls = t.sent(method);
    ASSERT_GE(polls.size(), 2u);
    const Json& first = polls[polls.size() - 2];
    const Json& second = polls.back();
    EXPECT_EQ(second["BeginTime"], first["EndTime"]);
    EXPECT_NE(second["BeginTime"], second["EndTime"]);
  }
}

const Case kCases[] = {
    {"a personal message sent after the login is fetched", "PersonalMessage", aPersonalMessageSentAfterTheLoginIsFetched},
    {"a fresh unlock request opens the unlock screen", "FreshUnlock", aFreshUnlockRequestOpensTheUnlockScreen},
    {"a broadcast of minutes ago shows today's time", "BroadcastTime", aBroadcastOfMinutesAgoShowsTodaysTime},
    {"a new order is in my orders at once", "NewOrderListed", aNewOrderIsInMyOrdersAtOnce},
    {"the next poll begins where the last one ended", "PollWindow", theNextPollBeginsWhereTheLastOneEnded},
};

INSTANTIATE_TEST_SUITE_P(Zones, DeviceZoneTest, ::testing::Combine(::testing::ValuesIn(kZones), ::testing::ValuesIn(kCases)),
                         [](const ::testing::TestParamInfo<std::tuple<Zone, Case>>& info) {
                           return std::string(std::get<1>(info.param).id) + "In" + std::get<0>(info.param).id;
                         });

}  // namespace
}  // namespace vorn::test
