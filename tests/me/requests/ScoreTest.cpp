/*
 * Runs the sign-in, score total and score detail requests against a simulated marketplace, and
 * checks the per-user record that CreditViewModel keeps in the user defaults. The tests log in
 * first and leave the token in the fixture, from which run() puts it on a request before starting
 * it and waiting for a callback. Time is moved in two ways: setNow() shifts the session clock for
 * the local record, while moveLastSignBackADay() shifts the server's data. Odd replies come from
 * answer(), which must be called before the request it is meant for.
 */
#include <memory>
#include <string>

#include "me/requests/CreditViewModel.h"
#include "me/requests/NetCheckSignModel.h"
#include "me/requests/NetGetScoreModel.h"
#include "me/requests/NetScoreDetailModel.h"
#include "me/requests/NetSignModel.h"
#include "session/SessionFixture.h"
#include "platform/core/Calendar.h"
#include "platform/core/PropertyList.h"
#include "platform/core/TimeZone.h"
#include "sim/methods/MeMethods.h"

namespace vorn::test {
namespace {

using platform::Json;

class ScoreTest : public SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    // The zone is pinned before a test builds dates, so that the midnights in the case tables do
    // not depend on where the tests run.
    platform::TimeZone::setDefaultTimeZone("Asia/Shanghai");
  }
  void TearDown() override {
    // The default zone is shared by the whole process and would otherwise carry over into later
    // tests.
    platform::TimeZone::resetDefaultTimeZone();
    SessionTest::TearDown();
  }

  static platform::Date at(int year, int month, int day, int hour, int minute) {
    platform::DateComponents c;
    c.year = year;
    c.month = month;
    c.day = day;
    c.hour = hour;
    c.minute = minute;
    return platform::Calendar::current().dateFromComponents(c);
  }
  void setNow(platform::Date date) { clock().set(date.seconds); }
  // Reads the entry as it lies in the defaults, past CreditViewModel's getters, so a test can see
  // which user ids it holds.
  static Json stored(const char* key) { return platform::UserDefaults::standard()->objectForKey(key).json(); }

  // Starts the request, waits for its end; true when the success callback ran.
  template <class T>
  bool run(const std::shared_ptr<T>& request, const platform::Value& params) {
    request->pamaToken = token;
    // Both callbacks set done, but success alone sets ok, so a failed request ends the wait too
    // and gives false.
    bool done = false, ok = false;
    request->modelLoadInfoWithPamaInfo(params, [&] { done = ok = true; }, [&] { done = true; });
    // EXPECT, because gtest's ASSERT macros return without a value and do not compile in a
    // function that returns bool.
    EXPECT_TRUE(runUntil([&] { return done; }));
    return ok;
  }
  // Makes the marketplace answer the method with this envelope, once.
  void answer(const std::string& method, const std::string& body) {
    sim::Fault fault;
    fault.body = body;
    fault.contentType = "text/json";
    // A single use: the next request to the method gets the simulator's own reply again, so loops
    // set the answer anew before each request.
    fault.times = 1;
    marketplace->setFault(method, fault);
  }

  // The marketplace's day moves on by moving the last sign-in a day back (its clock cannot
  // jump a day without expiring the access token).
  void moveLastSignBackADay() {
    marketplace->withState([](sim::MarketplaceState& state) {
      auto& record = sim::me::scoreRecord(state, "10001");
      // LastSignAt counts seconds, and 86400 of them make one day.
      record["LastSignAt"] = record["LastSignAt"].get<double>() - 86400;
    });
  }

  std::string token;
};

TEST_F(ScoreTest, SignInRecordAnswersByCalendarDayAndForgetsAfterADay) {
  token = logIn("10001");
  EXPECT_TRUE(CreditViewModel::isCanSign());  // first run
  EXPECT_EQ(CreditViewModel::getSignDay(), 0);
  struct Case {
    const char* name;
    platform::Date collected, asked;
    bool canSign;
    // What getSignDay() must give at the asked time, after a 2 was saved at the collected time.
    long long daysAfter;
  };
  // Two rules meet here. Signing is allowed again once the calendar date differs, while the day
  // count lasts until a full day lies between the two times, in either direction. From 23:50 to
  // 00:10 is 20 minutes over a date change: signing is open and the count is still 2. From 9:00 to
  // 9:00 the next day is 24 hours: signing is open and the count is 0.
  const Case cases[] = {
      {"same day, early and late", at(2026, 3, 10, 0, 10), at(2026, 3, 10, 23, 50), false, 2},
      {"over midnight", at(2026, 3, 10, 23, 50), at(2026, 3, 11, 0, 10), true, 2},
      {"into the next month", at(2026, 1, 31, 22, 0), at(2026, 2, 1, 8, 0), true, 2},
      {"into the next year", at(2025, 12, 31, 22, 0), at(2026, 1, 1, 8, 0), true, 2},
      {"a whole day later", at(2026, 3, 10, 9, 0), at(2026, 3, 11, 9, 0), true, 0},
      {"clock set back a day", at(2026, 3, 10, 9, 0), at(2026, 3, 9, 9, 0), true, 0},
      {"clock set back an hour", at(2026, 3, 10, 9, 0), at(2026, 3, 10, 8, 0), false, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    setNow(c.collected);
    token = logIn("10001");  // a login lasts seven days: log in at each case's time
    CreditViewModel::saveCurrentDate();
    CreditViewModel::saveSignDay(2);
    // The clock moves after both values are saved, so they carry the collected time and are judged
    // at the asked one.
    setNow(c.asked);
    EXPECT_EQ(CreditViewModel::isCanSign(), c.canSign);
    EXPECT_EQ(CreditViewModel::getSignDay(), c.daysAfter);
  }
}

TEST_F(ScoreTest, TheRecordHoldsOnlyTheLastUsersEntries) {
  token = logIn("10001");
  CreditViewModel::saveCurrentDate();
  CreditViewModel::saveSignDay(2);
  CreditViewModel::saveScore(320);
  EXPECT_EQ(CreditViewModel::getScore(), "320");
  EXPECT_FALSE(CreditViewModel::isCanSign());

  NetCenter::defaultCenter()->LoginOut();
  CreditViewModel::saveScore(999);  // nobody logged in: nothing stored
  // Logging out leaves the record of 10001 on the device; the getter below gives "0" because there
  // is no current user to look it up for.
  EXPECT_EQ(stored(CreditViewModel::kScoreKey), (Json{{"10001", 320}}));
  EXPECT_EQ(CreditViewModel::getScore(), "0");

  token = logIn("10002");
  // The entries of 10001 must not count for 10002, who starts as on a first run.
  EXPECT_TRUE(CreditViewModel::isCanSign());
  EXPECT_EQ(CreditViewModel::getSignDay(), 0);
  CreditViewModel::saveSignDay(1);
  CreditViewModel::saveScore(5);
  // The whole object is compared, which shows that saving for 10002 replaced the entry of 10001
  // and did not add to it.
  EXPECT_EQ(stored(CreditViewModel::kSignDayKey), (Json{{"10002", 1}}));
  EXPECT_EQ(stored(CreditViewModel::kScoreKey), (Json{{"10002", 5}}));
  // Values the server may leave out or send as null keep the record as it was.
  CreditViewModel::saveSignDay(platform::Value());
  CreditViewModel::saveScore(platform::Value::null());
  EXPECT_EQ(CreditViewModel::getSignDay(), 1);
  EXPECT_EQ(CreditViewModel::getScore(), "5");
}

TEST_F(ScoreTest, CheckAndSignInFollowTheThreeDayCycle) {
  token = logIn("10001");
  auto check = NetRestDoBaseModel::create<NetCheckSignModel>();
  ASSERT_TRUE(run(check, check->getParaInfo()));
  EXPECT_EQ(paraInfo(received("zamet.scoresystem.score.checksign").at(0)), (Json{{"UID", "10001"}}));
  EXPECT_EQ(check->code.intValue(), 0);
  EXPECT_EQ(check->hassigned.intValue(), 0);
  EXPECT_EQ(check->score.intValue(), 320);

  auto sign = NetRestDoBaseModel::create<NetSignModel>();
  ASSERT_TRUE(run(sign, sign->getParament()));
  EXPECT_EQ(sign->issuccess.intValue(), 1);
  EXPECT_EQ(sign->signdays.intValue(), 1);
  EXPECT_EQ(sign->score.intValue(), 325);

  auto again = NetRestDoBaseModel::create<NetSignModel>();
  ASSERT_TRUE(run(again, again->getParament()));
  // A second sign-in on the same day still ends in the success callback; the refusal is in
  // issuccess, and the score stays at 325.
  EXPECT_EQ(again->issuccess.intValue(), 0);
  EXPECT_EQ(again->score.intValue(), 325);

  // The last sign-in now lies on the day before, so the next one continues the row and gives day 2
  // instead of a refusal.
  moveLastSignBackADay();
  auto second = NetRestDoBaseModel::create<NetSignModel>();
  ASSERT_TRUE(run(second, second->getParament()));
  EXPECT_EQ(second->signdays.intValue(), 2);
  moveLastSignBackADay();
  auto third = NetRestDoBaseModel::create<NetSignModel>();
  ASSERT_TRUE(run(third, third->getParament()));
  EXPECT_EQ(third->signdays.intValue(), 3);
  EXPECT_EQ(third->score.intValue(), 340);  // 5, 5, then 10
}

TEST_F(ScoreTest, RepliesWithoutAUsablePayloadGiveTheDefaultTexts) {
  token = logIn("10001");
  struct Case {
    const char* name;
    const char* body;
    const char* checkText;  // FeedBackResult of the check; "" when code is present
    const char* signText;
  };
  // The two models look for their text in different places. The check takes FeedBackResult from
  // inside BizResult, which the sign-in passes over for its default; the sign-in takes the
  // top-level one. A null code counts as a missing one, but a code of -3 is present, so the check
  // sets no text.
  const Case cases[] = {
      {"no code, no text", R"({"Status":0,"BizResult":{}})", "获取签到信息异常", "签到失败"},
      {"null code", R"({"Status":0,"BizResult":{"code":null,"Response":{"score":1}}})", "获取签到信息异常", "签到失败"},
      {"text in BizResult", R"({"Status":0,"BizResult":{"FeedBackResult":"系统维护"}})", "系统维护", "签到失败"},
      {"top-level text", R"({"Status":0,"BizResult":{"code":-3},"FeedBackResult":"稍后再试"})", "", "稍后再试"},
      {"BizResult not a dictionary", R"({"Status":0,"BizResult":[1,2]})", "获取签到信息异常", "签到失败"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    answer("zamet.scoresystem.score.checksign", c.body);
    auto check = NetRestDoBaseModel::create<NetCheckSignModel>();
    // These bodies still reach the success callback, so a caller has to look at the fields to tell
    // a usable reply from an empty one.
    ASSERT_TRUE(run(check, check->getParaInfo()));
    EXPECT_EQ(check->FeedBackResult.stringValue(), c.checkText);
    answer("zamet.scoresystem.score.signin", c.body);
    auto sign = NetRestDoBaseModel::create<NetSignModel>();
    ASSERT_TRUE(run(sign, sign->getParament()));
    EXPECT_EQ(sign->FeedBackResult.stringValue(), c.signText);
    EXPECT_TRUE(sign->issuccess.isNil());
  }
}

TEST_F(ScoreTest, TheTotalIsTakenOnlyAsANumber) {
  token = logIn("10001");
  auto total = NetRestDoBaseModel::create<NetGetScoreModel>();
  ASSERT_TRUE(run(total, total->getParament()));
  EXPECT_EQ(total->score.json(), Json(320));

  struct Case {
    const char* body;
    const char* text;
  };
  // A total sent as the string "320" is refused although it reads as a number. An empty
  // FeedBackResult counts as no text and gives the default.
  const Case cases[] = {{R"({"Status":0,"BizResult":"320"})", "总集分获取失败"},
                        {R"({"Status":0,"BizResult":null,"FeedBackResult":"无此用户"})", "无此用户"},
                        {R"({"Status":0,"BizResult":{"score":3},"FeedBackResult":""})", "总集分获取失败"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    answer("zamet.scoresystem.score.get", c.body);
    auto odd = NetRestDoBaseModel::create<NetGetScoreModel>();
    // The result is left open, since the fields are what matters; run() itself still fails the
    // test if no callback comes.
    run(odd, odd->getParament());
    EXPECT_TRUE(odd->score.isNil());
    EXPECT_EQ(odd->FeedBackResult.stringValue(), c.text);
  }
}

TEST_F(ScoreTest, ScorePagesGoByTimeAndTheLastPageWithRecordsIsKept) {
  token = logIn("10001");
  auto first = NetRestDoBaseModel::create<NetScoreDetailModel>();
  ASSERT_TRUE(run(first, first->getParamentsWithDate("2026/12/13T10:00:00")));
  EXPECT_EQ(paraInfo(received("zamet.scoresystem.score.detail").at(0)),
            (Json{{"UID", "10001"}, {"Time", "2026/12/13T10:00:00"}, {"Count", 20}}));
  // The simulator holds 25 records for this user, newest first: a page of 20 starting at number
  // 25, then 5 starting at number 5, then none.
  ASSERT_EQ(first->scoreArray.size(), 20u);
  EXPECT_EQ(first->scoreArray[0]->ScoreDetailNo.intValue(), 25);
  const Json cached = stored(NetScoreDetailModel::kCacheKey);
  EXPECT_EQ(cached["UserID"], "10001");
  EXPECT_EQ(cached["BizResult"].size(), 20u);

  auto next = NetRestDoBaseModel::create<NetScoreDetailModel>();
  // The time of the last row is the cursor for the next page. The row at that time is not sent
  // again, as the next page starts at 5.
  ASSERT_TRUE(run(next, next->getParamentsWithDate(first->scoreArray.back()->ScoreChangeDateTime.stringValue())));
  ASSERT_EQ(next->scoreArray.size(), 5u);
  EXPECT_EQ(next->scoreArray[0]->ScoreDetailNo.intValue(), 5);
  // A new page replaces the cached one: 5 rows are stored, not 25.
  EXPECT_EQ(stored(NetScoreDetailModel::kCacheKey)["BizResult"].size(), 5u);

  auto past = NetRestDoBaseModel::create<NetScoreDetailModel>();
  ASSERT_TRUE(run(past, past->getParamentsWithDate(next->scoreArray.back()->ScoreChangeDateTime.stringValue())));
  EXPECT_TRUE(past->scoreArray.empty());
  EXPECT_EQ(past->FeedBackResult.stringValue(), "无更多集分明细");
  EXPECT_EQ(stored(NetScoreDetailModel::kCacheKey)["BizResult"].size(), 5u);  // the empty page keeps it

  // A dictionary where the list belongs is told apart from an empty page by its text.
  answer("zamet.scoresystem.score.detail", R"({"Status":0,"BizResult":{"Score":1}})");
  auto odd = NetRestDoBaseModel::create<NetScoreDetailModel>();
  ASSERT_TRUE(run(odd, odd->getParamentsWithDate("2026/12/13T10:00:00")));
  EXPECT_TRUE(odd->scoreArray.empty());
  EXPECT_EQ(odd->FeedBackResult.stringValue(), "集分明细获取失败");
}

TEST_F(ScoreTest, AnotherUsersIdIsRefused) {
  token = logIn("10001");
  // The token belongs to 10001 while the parameters name 10002, so the request must end in the
  // failure callback.
  auto check = NetRestDoBaseModel::create<NetCheckSignModel>();
  EXPECT_FALSE(run(check, Json{{"UID", "10002"}}));
}

}  // namespace
}  // namespace vorn::test
