// The user centre's part of the marketplace: the daily sign-in over days of the marketplace's
// clock, the questionnaire's questions and answers, and the feedback service's threads.
#include <optional>

#include "MethodFixture.h"
#include "platform/core/RunLoop.h"
#include "sim/MarketplaceState.h"
#include "sim/methods/FeedbackService.h"
#include "sim/methods/MeMethods.h"
#include "sim/methods/QuestionnaireMethods.h"
#include "support/LocalDay.h"

namespace vorn::test {
namespace {

using nlohmann::json;

const char* const kCheck = "zamet.scoresystem.score.checksign";
const char* const kSign = "zamet.scoresystem.score.signin";
const char* const kQuestionnaireList = "zamet.mobileservice.investigation.infolist.get";
const char* const kAnswer = "zamet.mobileservice.investigation.create";

// Requests go out as two users: the buyer's token belongs to user 10001 and the seller's to 10002.
// Tests pair a token with the other id to provoke a refusal.
class UserCentreMethodsTest : public TwoUserMethodTest {
 protected:
  json signIn(const std::string& uid, const std::string& token) { return call(kSign, {{"UID", uid}}, token); }
  // The fields in extra replace the defaults of the same name, so {"CategoryId", 2} asks for
  // category 2 and leaves the rest as it is. The token stays the buyer's, which makes a UId of
  // 10002 a request for another user's questions.
  json questions(const json& extra = json::object()) {
    json body = {{"UId", "10001"}, {"CategoryId", 1}, {"SignTime", "2026-01-15 10:00:00"}};
    body.update(extra);
    return call(kQuestionnaireList, body, buyer);
  }
  // The token is the buyer's whatever uid says; a different uid therefore tests the check of the
  // user, not of the login.
  json answer(long long question, long long item, const std::string& uid = "10001") {
    return call(kAnswer, {{"InvestigationId", question}, {"InvestigationItemId", item}, {"uId", uid}}, buyer);
  }
  // A JSON POST to the feedback service: the HTTP status and the body.
  std::pair<int, json> feedback(const std::string& operation, const std::string& body) {
    platform::http::HttpRequest request;
    request.method = platform::http::HttpRequest::Method::Post;
    request.url = "https://127.0.0.1:" + std::to_string(marketplace->port()) + "/feedback/" + operation;
    request.body = body;
    std::optional<platform::http::HttpResponse> answer;
    // The response arrives through a callback while the run loop turns, so it is kept in an
    // optional that the wait below watches.
    platform::http::HttpClient::shared()->send(request, [&](const platform::http::HttpResponse& r) { answer = r; });
    EXPECT_TRUE(runUntil([&] { return answer.has_value(); }));
    // Without a response the status is 0, which fails the caller's comparison instead of reading
    // an empty optional.
    if (!answer) return {0, json()};
    // Parsing with exceptions off turns a body that is not JSON into a discarded value, so the
    // test goes on to report the status.
    return {answer->statusCode, json::parse(answer->body, nullptr, false)};
  }
};

TEST_F(UserCentreMethodsTest, TheSignInCycleRunsOverThreeDaysAndAMissedDayStartsItAgain) {
  struct Day {
    double advance;  // seconds of the marketplace's clock before the sign-in
    int issuccess;
    long long signdays;
    long long score;
  };
  // The scores build on a balance of 320: 320 + 5 = 325, nothing for the repeat, then 330, 340
  // with the 10 of day 3, 345 and 350. Each row depends on the rows before it, so their order
  // matters.
  const Day days[] = {
      {0, 1, 1, 325},          // first sign-in: day 1 earns 5
      {60, 0, 1, 325},         // the same day again: refused, nothing earned
      {86400, 1, 2, 330},      // the next day
      {86400, 1, 3, 340},      // day 3 earns 10
      {86400, 1, 1, 345},      // a completed cycle starts again
      {3 * 86400, 1, 1, 350},  // a missed day starts it again too
  };
  // From noon, so that a minute later is the same day whenever the test runs.
  marketplace->advanceClock(secondsToNextNoon(marketplace->now()));
  // The move to noon can take up to a day, so the token is exchanged again before the first
  // sign-in.
  access = exchange();
  for (const auto& day : days) {
    SCOPED_TRACE(day.score);
    // The first row signs in at noon itself and needs neither a new time nor a new token.
    if (day.advance > 0) {
      marketplace->advanceClock(day.advance);
      access = exchange();  // the access token lapses meanwhile
    }
    auto reply = signIn("10001", buyer);
    ASSERT_EQ(reply["Status"], 0);
    // The repeated day answers code 0 as well; what tells it apart is issuccess 0.
    EXPECT_EQ(reply["BizResult"]["code"], 0);
    EXPECT_EQ(reply["BizResult"]["Response"],
              (json{{"issuccess", day.issuccess}, {"signdays", day.signdays}, {"score", day.score}}));
    // The separate check must agree with the sign-in just made. After the refused repeat it still
    // says the day is signed, with the same days and score.
    auto check = call(kCheck, {{"UID", "10001"}}, buyer)["BizResult"]["Response"];
    EXPECT_EQ(check, (json{{"hassigned", 1}, {"signdays", day.signdays}, {"score", day.score}}));
  }
}

TEST_F(UserCentreMethodsTest, ADayTakenAlreadyIsSaidUnderTheCodeTheRecordGives) {
  // Starting at noon keeps both sign-ins on one day, even if the test is run close to midnight.
  marketplace->advanceClock(secondsToNextNoon(marketplace->now()));
  access = exchange();
  ASSERT_EQ(signIn("10001", buyer)["BizResult"]["Response"]["issuccess"], 1);
  // Sets the code in the user's score record directly, between the two sign-ins, so that the
  // refusal of the second has something other than 0 to report.
  marketplace->withState([](sim::MarketplaceState& state) { sim::me::scoreRecord(state, "10001")["SignedCode"] = 5; });
  auto reply = signIn("10001", buyer);
  ASSERT_EQ(reply["Status"], 0);
  EXPECT_EQ(reply["BizResult"]["code"], 5);
  // The score stays at the 325 of the first sign-in: the refused one adds nothing.
  EXPECT_EQ(reply["BizResult"]["Response"], (json{{"issuccess", 0}, {"signdays", 1}, {"score", 325}}));
}

TEST_F(UserCentreMethodsTest, AnAccountClosedToSignInsIsRefusedAsAFailedCollectAndEarnsNothing) {
  // The seller signs in under the matching id, so the request itself passes with Status 0 and the
  // refusal shows up in the inner code, -3.
  auto reply = signIn("10002", seller);
  ASSERT_EQ(reply["Status"], 0);
  EXPECT_EQ(reply["BizResult"]["code"], -3);
  EXPECT_EQ(reply["BizResult"]["Response"], (json{{"issuccess", 0}, {"signdays", 0}, {"score", 0}}));
  // The refusal must not mark the day as signed.
  EXPECT_EQ(call(kCheck, {{"UID", "10002"}}, seller)["BizResult"]["Response"]["hassigned"], 0);
  // Here the request fails at the outer Status: 60 for a valid login with someone else's id, and
  // 50 for an empty token.
  EXPECT_EQ(signIn("10001", seller)["Status"], 60) << "another user's id";
  EXPECT_EQ(signIn("10001", "")["Status"], 50);
}

TEST_F(UserCentreMethodsTest, TheQuestionsAreTheUnansweredOnesOfTheCategoryNewestFirst) {
  auto reply = questions();
  ASSERT_EQ(reply["Status"], 0);
  // A reference into reply, which has to stay alive and unchanged while the list is read.
  const json& list = reply["BizResult"]["Response"];
  ASSERT_EQ(list.size(), 2u);
  // Id comes back as a number but Categoryid as text, and the comparisons hold the reply to those
  // types.
  EXPECT_EQ(list[0]["Id"], 32);
  EXPECT_EQ(list[0]["Categoryid"], "1");
  EXPECT_EQ(list[0]["InvestigationItemInfos"].size(), 4u);
  EXPECT_EQ(list[0]["InvestigationItemInfos"][1], (json{{"Id", 3202}, {"Instruction", "装备道具"}}));
  EXPECT_EQ(list[1]["Id"], 31);
  // An investigationId narrows the category's two questions to the one named.
  EXPECT_EQ(questions({{"investigationId", 31}})["BizResult"]["Response"].size(), 1u);
  EXPECT_EQ(questions({{"CategoryId", 2}})["BizResult"]["Response"][0]["Id"], 40);

  // From here on question 32 is answered, so the checks above that expect two questions have to
  // come first.
  EXPECT_EQ(answer(32, 3202)["BizResult"]["code"], 0);
  EXPECT_EQ(questions()["BizResult"]["Response"].size(), 1u) << "answered questions are not asked again";
  // The second attempt picks another option, 3203. The record read below still holds 3202, which
  // shows that the refusal did not overwrite the first answer.
  EXPECT_EQ(answer(32, 3203)["BizResult"]["code"], 2) << "a question is answered once";
  marketplace->withState([](sim::MarketplaceState& state) {
    const json answers = sim::questionnaire::answersOf(state, "10001");
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0]["InvestigationItemId"], 3202);
  });
}

TEST_F(UserCentreMethodsTest, AnswersThatNameNoOptionOfTheQuestionOrAnotherUserAreRefused) {
  // Option 3202 exists, but under question 32; the option has to belong to the question named.
  EXPECT_EQ(answer(31, 3202)["Status"], 60) << "an option of another question";
  EXPECT_EQ(answer(99, 3202)["Status"], 60) << "no such question";
  // A foreign user id is refused by the inner code 1 in this service, while the sign-in answers it
  // with Status 60.
  EXPECT_EQ(answer(31, 3101, "10002")["BizResult"]["code"], 1);
  EXPECT_EQ(questions({{"UId", "10002"}})["BizResult"]["code"], 1);
  EXPECT_EQ(call(kQuestionnaireList, {{"UId", "10001"}, {"CategoryId", 1}})["Status"], 50) << "without a login";
  // The id and the token belong together here, which leaves the options text of 2001 characters to
  // be refused.
  EXPECT_EQ(call(kAnswer, {{"InvestigationId", 31}, {"InvestigationItemId", 3101}, {"uId", "10001"},
                           {"options", std::string(2001, 'x')}},
                 buyer)["Status"],
            60);
}

TEST_F(UserCentreMethodsTest, AFeedbackThreadTakesTheUsersEntriesAndTheDesksAnswers) {
  // The braces are left out so that each request can append its own fields before closing the
  // object.
  const std::string who = R"("appkey": "key-1", "device": "d-1")";
  // Reading a thread nobody has written to is no error: it answers 200 with an empty list.
  auto [status, body] = feedback("thread", "{" + who + "}");
  EXPECT_EQ(status, 200);
  EXPECT_EQ(body, (json{{"thread", json::array()}}));

  std::tie(status, body) =
      feedback("post", "{" + who + R"(, "entry": {"content": "发货太慢", "type": "user_reply", "created_at": 1000})" + "}");
  // Stops here on a refusal, since the checks below index into the thread.
  ASSERT_EQ(status, 200);
  ASSERT_EQ(body["thread"].size(), 1u);
  // The service adds reply_id and is_failed to what was posted. The desk's entry below continues
  // the numbering with fb2.
  EXPECT_EQ(body["thread"][0],
            (json{{"reply_id", "fb1"}, {"type", "user_reply"}, {"created_at", 1000}, {"is_failed", 0}, {"content", "发货太慢"}}));

  // The desk answers the thread written to last.
  std::tie(status, body) = feedback("reply", R"({"content": "已为您催促卖家", "time": 2000})");
  EXPECT_EQ(status, 200);
  // A reply returns its own entry, not the whole thread as a post does, so the thread is read
  // again below.
  EXPECT_EQ(body["reply_id"], "fb2");
  std::tie(status, body) = feedback("thread", "{" + who + "}");
  ASSERT_EQ(body["thread"].size(), 2u);
  EXPECT_EQ(body["thread"][1]["type"], "dev_reply");
  EXPECT_EQ(body["thread"][1]["created_at"], 2000);
  EXPECT_EQ(feedback("thread", R"({"appkey": "key-1", "device": "d-2"})").second["thread"].size(), 0u)
      << "another installation's thread is its own";
}

TEST_F(UserCentreMethodsTest, TheFeedbackServiceRefusesWhatItCannotTake) {
  struct Case {
    const char* operation;
    std::string body;
    int status;
  };
  const std::string who = R"("appkey": "key-1", "device": "d-1")";
  // A missing appkey gives 401, an unreadable body or a bad entry 400, content one character over
  // kMaxContent 413, and an unknown operation 404. The reply row gets its 404 because no thread
  // has been written to yet, so the successful post has to stay after the loop.
  const Case cases[] = {
      {"thread", R"({"device": "d-1"})", 401},
      {"thread", "not json", 400},
      {"post", "{" + who + R"(, "entry": {"content": ""}})", 400},
      {"post", "{" + who + R"(, "entry": {"content": "x", "type": "dev_reply"}})", 400},
      {"post", "{" + who + R"(, "entry": {"content": ")" + std::string(sim::feedback::kMaxContent + 1, 'x') + "\"}}", 413},
      {"reply", R"({"content": "nobody wrote"})", 404},
      {"unknown", "{" + who + "}", 404},
  };
  for (const auto& c : cases) {
    // The trace is cut to 60 characters to keep the oversized body out of a failure message.
    SCOPED_TRACE(c.body.substr(0, 60));
    const auto [status, body] = feedback(c.operation, c.body);
    EXPECT_EQ(status, c.status);
    EXPECT_TRUE(body.contains("error"));
  }
  // A time no entry can hold is refused, never kept as another time.
  ASSERT_EQ(feedback("post", "{" + who + R"(, "entry": {"content": "x"}})").first, 200);
  // The values are pasted into the JSON as they stand: two numbers and one quoted text. Each lies
  // outside a signed 64-bit integer, which ends near 9.22e18.
  for (const std::string time : {"1e300", "-1e19", "\"1e19\""}) {
    SCOPED_TRACE(time);
    EXPECT_EQ(feedback("post", "{" + who + R"(, "entry": {"content": "y", "created_at": )" + time + "}}").first, 400);
    // The post above created a thread for this device, so the 400 is about the time and not the
    // 404 of a missing thread.
    EXPECT_EQ(feedback("reply", R"({"device": "d-1", "content": "z", "time": )" + time + "}").first, 400);
  }
  EXPECT_EQ(feedback("thread", "{" + who + "}").second["thread"].size(), 1u) << "nothing refused was kept";
}

}  // namespace
}  // namespace vorn::test
