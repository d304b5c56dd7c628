/*
 * Runs the message requests against the simulated marketplace and checks the parameters they send
 * and what they keep of a reply. A test registers an answer for a method, runs a request to its
 * end and then reads the list the request holds. That list survives from one run to the next, so a
 * request is reused to show what is kept and created anew to show what is never set.
 */
#include "messages/NetMessageBroadcastGetModel.h"
#include "messages/NetMessageGetModel.h"
#include "messages/NetMessageNewsEntityGet.h"
#include "session/SessionFixture.h"
#include "platform/core/TimeZone.h"
#include "sim/Method.h"

namespace vorn::test {
namespace {

using platform::Json;

class MessageRequestsTest : public SessionTest {
 protected:
  // Starts the request with the parameters and turns the loop until it ended.
  bool run(const std::shared_ptr<NetRestDoBaseModel>& request, const platform::Value& params = Json::object()) {
    bool done = false;
    request->modelLoadInfoWithPamaInfo(
        params, [&] { done = true; }, [&] { done = true; });
    return runUntil([&] { return done; });
  }
  // Registering a method again replaces its earlier answer, which lets a test change the reply
  // between two runs. The handler holds its own copy of the result because it is called after this
  // function has returned.
  void answer(const std::string& method, Json bizResult) {
    marketplace->registerMethod(method, "1.0", [bizResult](sim::Call&) { return sim::Reply::ok(bizResult); });
  }
};

TEST_F(MessageRequestsTest, EachRequestNamesItsMethod) {
  struct Case {
    std::shared_ptr<NetRestDoBaseModel> request;
    const char* method;
  };
  const Case cases[] = {{NetRestDoBaseModel::create<NetMessageGetModel>(), "zamet.appmessages.get"},
                        {NetRestDoBaseModel::create<NetMessageBroadcastGetModel>(), "zamet.appmessages.broadcast.get"},
                        {NetRestDoBaseModel::create<NetMessageNewsEntityGet>(), "zamet.mobileservice.news.getpush"}};
  for (const auto& c : cases) {
    EXPECT_EQ(c.request->method, c.method);
    EXPECT_EQ(c.request->vers, "1.0");
    EXPECT_EQ(c.request->pamaToken, "");
  }
}

TEST_F(MessageRequestsTest, PollWindowsAreWrittenInTheDevicesZoneWithTheCalendarYear) {
  // 2025-12-29 00:30:05 and 2025-12-31 16:00:00 UTC. 29 December 2025 already lies in week 1 of
  // 2026: a week-based year would write 2026.
  const platform::Date begin{1766968205};
  const platform::Date end{1767196800};
  // The end, 16:00 UTC, is midnight in Shanghai, so there the window closes in 2026 while in the
  // other two zones it stays in 2025. The begin falls on 28 December in Los Angeles, 8 hours
  // behind UTC.
  const struct {
    const char* zone;
    const char* begin;
    const char* end;
  } zones[] = {{"Asia/Shanghai", "2025/12/29T08:30:05", "2026/01/01T00:00:00"},
               {"America/Los_Angeles", "2025/12/28T16:30:05", "2025/12/31T08:00:00"},
               {"Europe/Berlin", "2025/12/29T01:30:05", "2025/12/31T17:00:00"}};
  for (const auto& z : zones) {
    SCOPED_TRACE(z.zone);
    ASSERT_TRUE(platform::TimeZone::setDefaultTimeZone(z.zone));
    // The personal poll names its user; the broadcast poll below has no "UserId". A count of 0 is
    // still sent.
    EXPECT_EQ(NetMessageGetModel::getRequestDictWithBeginTime(begin, end, 0, "10001").json(),
              (Json{{"Count", 0}, {"UserId", "10001"}, {"BeginTime", z.begin}, {"EndTime", z.end}, {"AppName", "buyerVorn"}}));
    EXPECT_EQ(NetMessageBroadcastGetModel::getRequestDictWithBeginTime(begin, end, 7).json(),
              (Json{{"Count", 7}, {"BeginTime", z.begin}, {"EndTime", z.end}, {"AppName", "buyerVorn"}}));
  }
  // Empty ids are dropped before the request is made, and the others keep their order.
  EXPECT_EQ(NetMessageNewsEntityGet::getRequestDictWithIds({"9001", "", "9002"}).json(),
            (Json{{"Ids", {"9001", "9002"}}}));
}

TEST_F(MessageRequestsTest, ThePollsKeepTheReplysListOnly) {
  auto personal = NetRestDoBaseModel::create<NetMessageGetModel>();
  answer("zamet.appmessages.get", Json::array({{{"Id", "1"}}}));
  ASSERT_TRUE(run(personal));
  EXPECT_EQ(personal->messageList.json(), Json::array({{{"Id", "1"}}}));
  // A reply that is not a list leaves what the request held.
  answer("zamet.appmessages.get", Json{{"Id", "2"}});
  ASSERT_TRUE(run(personal));
  EXPECT_EQ(personal->messageList.json(), Json::array({{{"Id", "1"}}}));

  auto broadcast = NetRestDoBaseModel::create<NetMessageBroadcastGetModel>();
  answer("zamet.appmessages.broadcast.get", "not a list");
  ASSERT_TRUE(run(broadcast));
  EXPECT_TRUE(broadcast->messageList.isNil());
  // An empty list is still a list: it replaces the nil, so "no broadcasts" differs from "no usable
  // reply".
  answer("zamet.appmessages.broadcast.get", Json::array());
  ASSERT_TRUE(run(broadcast));
  EXPECT_TRUE(broadcast->messageList.isArray());
  marketplace->registerMethod("zamet.appmessages.broadcast.get", "1.0", [](sim::Call&) {
    return sim::Reply::failure(7, Json::array({{{"Id", "3"}}}));
  });
  // A new request is needed here, because the previous one already holds an array and couldn't
  // show that a failure leaves the list unset, even when it carries one.
  auto refused = NetRestDoBaseModel::create<NetMessageBroadcastGetModel>();
  ASSERT_TRUE(run(refused));
  EXPECT_TRUE(refused->messageList.isNil());
}

TEST_F(MessageRequestsTest, TheNewsPushesAreTakenFromAReplyThatFoundThem) {
  struct Case {
    const char* what;
    Json bizResult;
    Json dataArr;  // null: left unset
  };
  const Json pushes = Json::array({{{"pushid", "9001"}}});
  // A missing code counts as success, and a success without a usable list gives an empty array.
  // Code 1 leaves the data unset although the reply contains pushes.
  const Case cases[] = {
      {"found", {{"code", 0}, {"message", ""}, {"Response", pushes}}, pushes},
      {"no code", {{"Response", pushes}}, pushes},
      {"no pushes", {{"code", 0}}, Json::array()},
      {"pushes not a list", {{"code", 0}, {"Response", {{"pushid", "9001"}}}}, Json::array()},
      {"refused", {{"code", 1}, {"message", "参数错误"}, {"Response", pushes}}, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    answer("zamet.mobileservice.news.getpush", c.bizResult);
    // Created for each case, so that the pushes of an earlier case can't pass for the result of a
    // refused one.
    auto request = NetRestDoBaseModel::create<NetMessageNewsEntityGet>();
    ASSERT_TRUE(run(request, NetMessageNewsEntityGet::getRequestDictWithIds({"9001"})));
    EXPECT_EQ(request->dataArr.json(), c.dataArr);
  }
}

}  // namespace
}  // namespace vorn::test
