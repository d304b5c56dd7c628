/*
 * Drives echo requests against a simulated marketplace and checks how the access pair, a token
 * with its secret, is obtained, reused, stored and replaced. A request without a usable pair posts
 * request.do and then access.do, stores what it gets, and only then posts rest.do with the token.
 * The tests compare two sides: the posts the marketplace logged and the record storedPair() gives
 * back. Requests share that record, so the tests that loop over cases call
 * AccessPairStore::forget() and clear the log at the start of each round; without this a pair or a
 * count of the round before would carry over.
 */
#include "NetTest.h"
#include "net/AccessPairStore.h"
#include "platform/core/Home.h"
#include "platform/core/Json.h"
#include "platform/core/Keychain.h"
#include "platform/core/UserDefaults.h"
#include "support/LocalMarketplace.h"

namespace vorn::test {
namespace {

// Adds to the network fixture a fresh request to send and the present time in the whole seconds
// that accessTimeKey is written in.
class AccessTokenTest : public NetTest {
 protected:
  std::shared_ptr<NetEchoModel> echo() { return NetRestDoBaseModel::create<NetEchoModel>(); }
  // The cast drops the fraction of a second, so the result can be compared for equality with a
  // stored accessTimeKey.
  long long now() const { return static_cast<long long>(platform::Date::now().timeIntervalSince1970()); }
};

// Pins the limit of reuse from both sides: an age of 299 seconds still signs, an age of 300 no
// longer does.
TEST_F(AccessTokenTest, PairReusedAt299SecondsAndReplacedAt300) {
  EXPECT_EQ(run(echo())->successes, 1);
  const platform::Value first = storedPair();
  ASSERT_TRUE(first.isObject());
  EXPECT_EQ(first["accessTimeKey"].intValue(), now());
  EXPECT_FALSE(first["accessTokenKey"].stringValue().empty());
  EXPECT_FALSE(first["accessSecretKey"].stringValue().empty());
  EXPECT_EQ(received("request.do").size(), 1u);

  // At age 299 the two exchange counts stay at 1, and the new rest.do carries the first token.
  clock().advance(299);
  EXPECT_EQ(run(echo())->successes, 1);
  EXPECT_EQ(received("request.do").size(), 1u);
  EXPECT_EQ(received("access.do").size(), 1u);
  EXPECT_EQ(received("rest.do").back().parameters.at("accessToken"), first["accessTokenKey"].stringValue());

  // 299 + 1 = 300: the limit itself already counts as too old. Both posts of the exchange run
  // again, so each count goes from 1 to 2.
  clock().advance(1);
  EXPECT_EQ(run(echo())->successes, 1);
  EXPECT_EQ(received("request.do").size(), 2u);
  EXPECT_EQ(received("access.do").size(), 2u);
  const platform::Value second = storedPair();
  EXPECT_NE(second["accessTokenKey"], first["accessTokenKey"]);
  EXPECT_EQ(second["accessTimeKey"].intValue(), now());
  EXPECT_EQ(received("rest.do").back().parameters.at("accessToken"), second["accessTokenKey"].stringValue());
}

// Requests sign with the pair kept in memory; a new pair reaches the keychain as it arrives.
TEST_F(AccessTokenTest, ThePairIsKeptInMemoryAndWrittenThrough) {
  EXPECT_EQ(run(echo())->successes, 1);
  // Counted after the first request, so that a look into the keychain before any pair was in
  // memory does not disturb the comparison.
  const auto reads = platform::Keychain::readsFromFiles();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(run(echo())->successes, 1);
  EXPECT_EQ(platform::Keychain::readsFromFiles(), reads) << "no request opens the keychain again";
  const platform::Value first = storedPair();
  // Reads the keychain directly, where the pair lies as JSON text. Text that does not parse is
  // compared as a JSON null, so it shows up as an ordinary mismatch.
  EXPECT_EQ(platform::parseJson(platform::Keychain::get("tokenKey")).value_or(nullptr), first.json());

  // Refused (Status 63): the new pair that follows is written through.
  marketplace->expireAccessTokens();
  EXPECT_EQ(run(echo())->failures, 1);
  // The failure callback runs before the new pair is there. Until then the record may be missing
  // or still be the old one, and the condition accepts neither.
  ASSERT_TRUE(runUntil([&] {
    const platform::Value pair = storedPair();
    return pair.isObject() && pair["accessTokenKey"] != first["accessTokenKey"];
  }));
  const platform::Value second = storedPair();
  ASSERT_TRUE(second.isObject());
  EXPECT_EQ(platform::parseJson(platform::Keychain::get("tokenKey")).value_or(nullptr), second.json());
}

// A record that cannot sign a request must count as no pair at all: one full exchange follows, a
// proper record replaces it, and nothing stays in the settings.
TEST_F(AccessTokenTest, UnusableStoredRecordsLeadToAnExchange) {
  struct Case {
    const char* what;
    platform::Value stored;
  };
  // Gives the record that has a time a fresh one, so that its age cannot be what rules it out.
  const long long t = static_cast<long long>(platform::Date::now().timeIntervalSince1970());
  const Case cases[] = {
      {"empty token, fresh time", platform::Json{{"accessTokenKey", ""}, {"accessSecretKey", "s"}, {"accessTimeKey", t}}},
      {"empty text (blanked after Status 63)", platform::Value("")},
      {"no time", platform::Json{{"accessTokenKey", "gone"}, {"accessSecretKey", "s"}}},
      {"an array", platform::Json::array({1, 2})},
  };
  // Four records in two places make eight rounds, each expecting exactly one exchange.
  for (const auto& c : cases) {
    // Found in the keychain, or in the settings where an earlier build kept the pair.
    for (bool inSettings : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (inSettings ? " in the settings" : " in the keychain"));
      marketplace->clearRequestLog();
      // Has to come before the record is planted. A good pair left from the previous round would
      // be used instead, and request.do would be counted 0 times, not once.
      AccessPairStore::forget();
      // The settings take the value as it is, the keychain takes text. A value that is a string is
      // saved bare, since jsonText would put JSON quotes around it.
      if (inSettings)
        platform::UserDefaults::standard()->setObject(c.stored, "tokenKey");
      else
        platform::Keychain::save("tokenKey", c.stored.isString() ? c.stored.stringValue() : platform::jsonText(c.stored.json()));
      EXPECT_EQ(run(echo())->successes, 1);
      EXPECT_EQ(received("request.do").size(), 1u);
      EXPECT_EQ(received("access.do").size(), 1u);
      EXPECT_TRUE(storedPair().isObject());
      EXPECT_TRUE(platform::UserDefaults::standard()->objectForKey("tokenKey").isNil());
    }
  }
}

TEST_F(AccessTokenTest, APairKeptInTheSettingsByAnEarlierBuildMovesToTheKeychain) {
  ASSERT_EQ(run(echo())->successes, 1);
  const platform::Value pair = storedPair();
  const std::string secret = pair["accessSecretKey"].stringValue();
  // Searching for an empty text finds it at position 0 of whatever is searched, so the check of
  // the settings file at the end needs a secret that has characters.
  ASSERT_FALSE(secret.empty());
  // As an earlier build left it: in the settings file, in the clear.
  ASSERT_TRUE(platform::Keychain::remove("tokenKey"));
  auto defaults = platform::UserDefaults::standard();
  defaults->setObject(pair, "tokenKey");
  defaults->synchronize();
  marketplace->clearRequestLog();

  EXPECT_EQ(run(echo())->successes, 1);
  EXPECT_TRUE(received("request.do").empty()) << "the pair was still fresh";
  EXPECT_EQ(received("rest.do").back().parameters.at("accessToken"), pair["accessTokenKey"].stringValue());
  // The whole record is compared, accessTimeKey included: the move must not restart the pair's 300
  // seconds.
  EXPECT_EQ(storedPair(), pair);
  EXPECT_TRUE(defaults->objectForKey("tokenKey").isNil());
  std::string settings;
  // The entry being nil says nothing of what is still on disk, so the file itself is read and
  // searched for the secret.
  ASSERT_TRUE(platform::readFile(defaults->file(), settings));
  EXPECT_EQ(settings.find(secret), std::string::npos);
}

// Follows one pair through the request object: staged in accessTokenDic, saved to the shared
// record, then blanked on the request alone. The steps build on each other, as the last one needs
// the record "T" and "S" still stored and fresh.
TEST_F(AccessTokenTest, TokenOperationsOnTheRequestObject) {
  auto request = echo();
  EXPECT_TRUE(request->getAccessToken().isNil());
  EXPECT_TRUE(request->accessTokenDic.isObject());  // the empty in-memory record

  request->setAccessTokenDicWithAccessToken("T", "S");
  EXPECT_TRUE(storedPair().isNil());  // staged only
  request->saveAccessToken();
  // The caller gave only token and secret; accessTimeKey is filled in along the way with the
  // present second.
  EXPECT_EQ(storedPair().json(), (platform::Json{{"accessTokenKey", "T"}, {"accessSecretKey", "S"}, {"accessTimeKey", now()}}));
  EXPECT_EQ(request->getAccessToken()["accessTokenKey"].stringValue(), "T");

  request->cleanAccesstoken();
  EXPECT_EQ(request->accessTokenDic.json(), (platform::Json{{"accessTokenKey", ""}, {"accessSecretKey", ""}, {"accessTimeKey", 0}}));
  EXPECT_EQ(storedPair()["accessTokenKey"].stringValue(), "T");  // the stored record is not touched

  // A fresh stored pair is handed over at once, without the network.
  int calls = 0;
  request->getAccessTokenWithSuccessCallBack(
      [&](const std::string& token, const std::string& secret) {
        ++calls;
        EXPECT_EQ(token, "T");
        EXPECT_EQ(secret, "S");
      },
      [&](const std::shared_ptr<NetError>&) { ADD_FAILURE() << "failure"; });
  // Checked without running the loop, so the callback must have run before the call returned. The
  // lambdas capture locals by reference, which fits that.
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(marketplace->requestCount(), 0u);
}

// Three requests that all find no pair must wait on a single exchange and then sign with the same
// token.
TEST_F(AccessTokenTest, RequestsStartedTogetherShareOneExchange) {
  auto a = echo();
  auto b = echo();
  auto c = echo();
  // The counter is not reset for this test, so only the difference from here on is checked.
  const std::size_t writes = platform::Keychain::writesToFiles();
  auto first = start(a);
  auto second = start(b);
  // The third start is a quiet one, to show that quiet and ordinary starts join the same exchange.
  auto third = start(c, platform::Value(), true);
  ASSERT_TRUE(runUntil([&] { return first->done() && second->done() && third->done(); }));
  EXPECT_EQ(first->successes + second->successes + third->successes, 3);
  EXPECT_EQ(received("request.do").size(), 1u);
  EXPECT_EQ(received("access.do").size(), 1u);
  // One pair, sealed and synced once, not once for each request that waited on it.
  EXPECT_EQ(platform::Keychain::writesToFiles() - writes, 1u);
  const std::string token = storedPair()["accessTokenKey"].stringValue();
  for (auto& record : received("rest.do")) EXPECT_EQ(record.parameters.at("accessToken"), token);
}

TEST_F(AccessTokenTest, Status63FailsOnceAndAFreshPairIsStoredAfterwards) {
  EXPECT_EQ(run(echo())->successes, 1);
  const std::string old = storedPair()["accessTokenKey"].stringValue();
  marketplace->expireAccessTokens();
  // Cleared once the old pair is in place, so the counts below cover only the refused request and
  // the exchange that follows it.
  marketplace->clearRequestLog();

  auto request = echo();
  auto outcome = run(request);
  EXPECT_EQ(outcome->failures, 1);
  EXPECT_EQ(outcome->successes, 0);
  ASSERT_TRUE(request->error);
  // The HTTP transfer went through, so there is no HTTP code to report: -1 stands here, and the
  // refusal itself is in operationStatus.
  EXPECT_EQ(request->error->netStatusCode, -1);
  EXPECT_EQ(request->error->operationStatus, 63);
  EXPECT_EQ(request->error->failReason(), "啊哦，出错了，请稍后再试");
  EXPECT_EQ(request->OpenAPIStatus.intValue(), 63);
  ASSERT_FALSE(observer->replies.empty());
  EXPECT_EQ(observer->replies.back()["Status"].intValue(), 63);

  // A new pair follows shortly, without the failed request being sent again.
  ASSERT_TRUE(runUntil([&] {
    auto pair = storedPair();
    return pair.isObject() && pair["accessTokenKey"].stringValue() != old;
  }));
  // Still one echo after the new pair has arrived, which shows that the refused request was not
  // repeated with it.
  EXPECT_EQ(received("rest.do", "zamet.test.echo").size(), 1u);
  EXPECT_EQ(received("access.do").size(), 1u);
  EXPECT_EQ(outcome->failures, 1);

  // The next request uses it as it is.
  EXPECT_EQ(run(echo())->successes, 1);
  EXPECT_EQ(received("access.do").size(), 1u);
  EXPECT_EQ(received("rest.do").back().parameters.at("accessToken"), storedPair()["accessTokenKey"].stringValue());
}

// The pair fetched after a Status 63 goes to the shared store whether or not the request that
// got the 63 still lives (a screen usually lets it go with the failure): the next request uses
// it, and no third exchange is made.
TEST_F(AccessTokenTest, PairAfterStatus63IsKeptWhenItsRequestIsGone) {
  struct Case {
    const char* what;
    bool keepRequest;
  };
  for (const auto& c : {Case{"the request let go", false}, Case{"the request kept", true}}) {
    SCOPED_TRACE(c.what);
    AccessPairStore::forget();
    marketplace->clearRequestLog();
    // Makes the first of the two exchanges counted below; the second follows the Status 63.
    EXPECT_EQ(run(echo())->successes, 1);
    marketplace->expireAccessTokens();
    auto request = echo();
    auto outcome = run(request);
    // Let go before the loop runs again, so the second exchange has to finish without the test
    // holding its request. The outcome is held separately and can still be read.
    if (!c.keepRequest) request.reset();
    EXPECT_EQ(outcome->failures, 1);
    // Any record ends this wait, so it relies on the refused pair being out of the store by now.
    // Were it still there, the wait would end at once and access.do could be counted 1 time, not
    // 2.
    ASSERT_TRUE(runUntil([&] { return storedPair().isObject(); }));
    EXPECT_EQ(received("access.do").size(), 2u);
    EXPECT_EQ(run(echo())->successes, 1);
    EXPECT_EQ(received("access.do").size(), 2u) << "the next request uses the stored pair";
    EXPECT_EQ(received("rest.do").back().parameters.at("accessToken"), storedPair()["accessTokenKey"].stringValue());
  }
}

TEST_F(AccessTokenTest, ExchangeFailuresFailTheAskingRequest) {
  // In netStatusCode, 0 means that the callback gets a null error, -1 a refusal found in the
  // reply's body, and other values are the HTTP code. In requestDoAttempts, 4 is one post and
  // three retries.
  struct Case {
    const char* what;
    std::string key;
    sim::Fault fault;
    long long netStatusCode;
    std::optional<std::string> reason;
    std::size_t requestDoAttempts;
  };
  sim::Fault emptyToken;
  emptyToken.body = R"({"Status":0,"BizResult":{"AccessToken":"","AccessSecret":"x"}})";
  sim::Fault noRequestToken;
  noRequestToken.body = R"({"Status":0})";
  // The exchange's posts are not carried to another origin by a redirect either.
  std::unique_ptr<sim::Marketplace> elsewhere;
  std::string elsewhereBase;
  // A second marketplace that really listens, so that its empty log proves no post was carried
  // over to it.
  ASSERT_TRUE(startMarketplace(elsewhere, elsewhereBase));
  // Codes 307 and 308 ask a client to repeat the POST with its body at the new address, so a
  // client that followed them would hand the exchange's fields to the other origin.
  sim::Fault toRequestElsewhere = http(307);
  toRequestElsewhere.location = elsewhere->requestAddress();
  sim::Fault toAccessElsewhere = http(308);
  toAccessElsewhere.location = elsewhere->accessAddress();
  const Case cases[] = {
      {"request.do answers 500 four times", "request.do", http(500), 500, std::nullopt, 4},
      {"request.do is not found", "request.do", http(404), 404, "网络无响应", 1},
      {"access.do refuses with Status 4", "access.do", status(4), -1, "操作过于频繁，请稍后再试", 1},
      {"access.do gives an empty access token", "access.do", emptyToken, 0, std::nullopt, 1},
      {"request.do redirects elsewhere", "request.do", toRequestElsewhere, 307, std::nullopt, 4},
      {"access.do redirects elsewhere", "access.do", toAccessElsewhere, 308, std::nullopt, 1},
      {"request.do gives no request token", "request.do", noRequestToken, -1, "啊哦，出错了，请稍后再试", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    AccessPairStore::forget();
    marketplace->clearRequestLog();
    fault(c.fault, c.key);
    auto request = echo();
    std::shared_ptr<NetError> seen;
    // A flag of its own is needed, because the error handed over may be null and so cannot show
    // that the callback ran.
    bool failed = false;
    request->getAccessTokenWithSuccessCallBack([](auto&, auto&) { ADD_FAILURE() << "success"; },
                                               [&](const std::shared_ptr<NetError>& error) {
                                                 failed = true;
                                                 seen = error;
                                               });
    ASSERT_TRUE(runUntil([&] { return failed; }));
    if (c.netStatusCode == 0) {
      EXPECT_FALSE(seen);  // the asking request has no error record
    } else {
      ASSERT_TRUE(seen);
      EXPECT_EQ(seen->netStatusCode, c.netStatusCode);
      EXPECT_EQ(seen->failReason(), c.reason);
    }
    EXPECT_EQ(received("request.do").size(), c.requestDoAttempts);
    EXPECT_TRUE(received("rest.do").empty());
    EXPECT_TRUE(storedPair().isNil());  // nothing stored
    EXPECT_TRUE(elsewhere->requestLog().empty());
    marketplace->clearFaults();
  }
  // Without a request token the access.do request leaves the field out, and is refused.
  auto access = received("access.do");
  // The log was last cleared at the start of the final round, so these lines depend on the case
  // without a request token staying last in the table.
  ASSERT_FALSE(access.empty());
  EXPECT_EQ(access.back().parameters.count("requesttoken"), 0u);
}

TEST_F(AccessTokenTest, ExchangeFailureReachesTheCallerAndAllowsAnotherStart) {
  fault(http(500), "request.do");
  auto request = echo();
  request->ReTryCount = 3;  // the exchange has its own retry count of 3
  auto outcome = run(request);
  EXPECT_EQ(outcome->failures, 1);
  // One post and three retries. The request's own ReTryCount of 3 must not multiply them, which
  // would give 4 * 4 = 16.
  EXPECT_EQ(received("request.do").size(), 4u);
  marketplace->clearFaults();
  // The same object is started again: a failed exchange must leave nothing behind that blocks its
  // next start.
  EXPECT_EQ(run(request)->successes, 1);
}

}  // namespace
}  // namespace vorn::test
