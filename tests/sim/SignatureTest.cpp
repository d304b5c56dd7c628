/*
 * Checks the marketplace's three signed exchanges: request.do grants a request token, access.do
 * trades it for an access pair, and rest.do carries method calls signed with that pair. The first
 * test holds the tests' signers and the simulator's against fixed vectors; the others post forms
 * to a running marketplace and read the envelope's Status, and in places the request log. Tests of
 * rest.do get their pair from exchange(). A change made to the input before signing gives a form
 * that agrees with itself, while a change made to the form afterwards leaves it with a stale
 * signature.
 */
#include "MarketplaceFixture.h"
#include "sim/Signature.h"

namespace vorn::test {
namespace {

using sim::status::kAccessTokenInvalid;
using sim::status::kBadField;
using sim::status::kBadSignature;
using sim::status::kRequestTokenInvalid;

// Signatures worked out with Python's hashlib and base64 for the key of resources/deploy.json.
const char* kRequestDoVector = "Vm9ybktleV8lMkJtUXMlM0R6JjcyMjllZjVjYzk4OTI2N2Q5ZGY5NGY1MDExNzVjZmMyJg==";
// Holds for the timestamp 1768471200 and the pair rtok/rsec used in the signing test; if either
// changes there, this has to be worked out again.
const char* kAccessDoVector = "Vm9ybktleV8lMkJtUXMlM0R6JjdjNDA4OGEwNjY2NzM5MmQ2YzQ2NDBkZmI0YTg2NmY1JnJzZWM=";
// Belongs to the values in vectorInput() and changes with them.
const char* kRestDoVector = "Vm9ybktleV8lMkJtUXMlM0R6JjRjMDU4Y2ViMzJiYTYyYjcyMDI3MWVhZjA1ODJiMGNkJmFz";

// The non-ASCII key and the ampersand inside paraInfo make a signer that mishandles UTF-8 or
// escaping disagree with the vector.
RestDoInput vectorInput() {
  RestDoInput in;
  in.access = {"at", "as"};
  in.clientip = "10.0.0.2";
  in.method = "zamet.passport.validate";
  in.paraInfo = R"({"名":"a&b"})";
  in.url = "http://127.0.0.1:18080/openapi/rest.do";
  return in;
}

// Both signers are compared with the vectors and not just with each other, since two signers
// sharing one mistake would still agree.
TEST(Signing, ServerAndTestSignersAgreeWithAnOutsideComputation) {
  const std::string key = MarketplaceTest::key();
  // The vectors hold for this key only, so a deployment with another key stops here instead of
  // showing up as several puzzling signature mismatches.
  ASSERT_EQ(key, "VornKey_%2BmQs%3Dz");
  auto request = requestDoForm(key, "1768471200");
  auto access = accessDoForm(key, "1768471200", {"rtok", "rsec"});
  auto rest = restDoForm(key, vectorInput());
  EXPECT_EQ(request["sign"], kRequestDoVector);
  EXPECT_EQ(access["sign"], kAccessDoVector);
  EXPECT_EQ(rest["sign"], kRestDoVector);

  EXPECT_EQ(sim::signature::requestDo(request, key), kRequestDoVector);
  EXPECT_EQ(sim::signature::accessDo(access, "rsec", key), kAccessDoVector);
  // The signature of rest.do also covers the HTTP verb and the address, so this text has to match
  // the url set in vectorInput().
  EXPECT_EQ(sim::signature::restDo(rest, "POST:http://127.0.0.1:18080/openapi/rest.do", "as", key), kRestDoVector);
}

TEST_F(MarketplaceTest, TokenExchangeHandsOutAnAccessPair) {
  auto first = post(marketplace->requestAddress(), requestDoForm(key(), "1768471200"));
  EXPECT_EQ(first.statusCode, 200);
  EXPECT_EQ(first.contentType, "text/json");
  auto request = envelope(first);
  ASSERT_EQ(request["Status"], 0);
  // Asserted before the Pair is built, because converting a JSON null to a string would throw and
  // hide the real answer.
  ASSERT_TRUE(request["BizResult"]["RequestToken"].is_string());
  ASSERT_TRUE(request["BizResult"]["RequestSecret"].is_string());
  Pair requestPair{request["BizResult"]["RequestToken"], request["BizResult"]["RequestSecret"]};
  EXPECT_EQ(requestPair.token.size(), 32u);

  auto access = envelope(post(marketplace->accessAddress(), accessDoForm(key(), "1768471205", requestPair)));
  ASSERT_EQ(access["Status"], 0);
  ASSERT_TRUE(access["BizResult"]["AccessToken"].is_string());
  ASSERT_TRUE(access["BizResult"]["AccessSecret"].is_string());
  EXPECT_NE(access["BizResult"]["AccessToken"], requestPair.token);

  auto log = marketplace->requestLog();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].endpoint, "request.do");
  EXPECT_EQ(log[1].endpoint, "access.do");
  EXPECT_TRUE(log[0].signatureOk);
  EXPECT_TRUE(log[1].signatureOk);
}

TEST_F(MarketplaceTest, SignedRestDoIsAcceptedAndReachesItsHandler) {
  Pair access = exchange();
  // Ampersand, equals sign and plus have a meaning of their own in a form body, and the Chinese
  // text is multi-byte. The echo has to give them back unchanged after encoding, signing and
  // decoding, and the explicit null must not be dropped.
  const std::string para = R"({"Name":"张三 & 李四","Expr":"a=b+c","N":12,"Null":null})";
  auto response = callRest(restInput(access, "zamet.test.echo", para));
  EXPECT_EQ(response.statusCode, 200);
  EXPECT_EQ(response.contentType, "text/json");
  auto reply = envelope(response);
  ASSERT_EQ(reply["Status"], 0) << reply;
  EXPECT_EQ(reply["BizResult"]["paraInfo"], nlohmann::json::parse(para));
  EXPECT_EQ(reply["BizResult"]["method"], "zamet.test.echo");
  EXPECT_EQ(reply["BizResult"]["version"], "1.0");
  EXPECT_TRUE(marketplace->requestLog().back().signatureOk);
}

TEST_F(MarketplaceTest, ChangingAnySignedFieldIsRefused) {
  Pair access = exchange();
  const RestDoInput good = restInput(access);
  // The unaltered input has to pass first; otherwise the refusals below could come from a broken
  // starting point and not from the altered field.
  ASSERT_EQ(envelope(callRest(good))["Status"], 0);

  // accessToken is left out of the list: a request without a usable one is answered with
  // kAccessTokenInvalid, not kBadSignature. It is tried further down with the token of a real
  // second pair.
  const char* fields[] = {"appid", "authVers", "clientip", "fields", "format", "method",
                          "paraInfo", "signMethod", "timestamp", "token", "vers", "sign"};
  for (const char* field : fields) {
    SCOPED_TRACE(field);
    Form form = restDoForm(key(), good);
    // The change comes after signing, so the form keeps its old signature. Appending a 1 would
    // make the JSON of paraInfo malformed, so that field gets other well-formed JSON and the
    // refusal can only concern the signature. The std::string makes this a comparison of text and
    // not of pointers.
    form[field] = field == std::string("paraInfo") ? R"({"x":1})" : form[field] + "1";
    auto reply = envelope(post(marketplace->restAddress(), form));
    EXPECT_EQ(reply["Status"], kBadSignature);
    EXPECT_TRUE(reply["BizResult"].is_null());
    EXPECT_FALSE(marketplace->requestLog().back().signatureOk);
  }

  // Another access token is another pair: its secret signs nothing of ours.
  Pair other = exchange();
  Form swapped = restDoForm(key(), good);
  swapped["accessToken"] = other.token;
  EXPECT_EQ(envelope(post(marketplace->restAddress(), swapped))["Status"], kBadSignature);

  struct Variant {
    const char* name;
    RestDoInput input;
    std::string key;
  };
  RestDoInput wrongSecret = good, wrongAddress = good;
  // Each copy differs from the good input in one respect before it is signed.
  wrongSecret.access.secret = other.secret;
  // The form is still posted to restAddress(); only the address that goes into the signature is
  // another one.
  wrongAddress.url = marketplace->baseAddress() + "request.do";
  const Variant variants[] = {{"wrong secret", wrongSecret, key()},
                              {"wrong key", good, key() + "x"},
                              {"signed for another address", wrongAddress, key()}};
  for (const auto& v : variants) {
    SCOPED_TRACE(v.name);
    EXPECT_EQ(envelope(post(marketplace->restAddress(), restDoForm(v.key, v.input)))["Status"], kBadSignature);
  }
  // Posted to an address other than the one signed (a query added).
  EXPECT_EQ(envelope(post(marketplace->restAddress() + "?x=1", restDoForm(key(), good)))["Status"], kBadSignature);
}

TEST_F(MarketplaceTest, TamperedTokenExchangeIsRefused) {
  Form request = requestDoForm(key(), "1768471200");
  // One second's difference after signing is enough to break the signature.
  request["timestamp"] = "1768471201";
  EXPECT_EQ(envelope(post(marketplace->requestAddress(), request))["Status"], kBadSignature);
  // Nothing is altered after signing here: the form agrees with itself but was signed under a
  // longer key.
  EXPECT_EQ(envelope(post(marketplace->requestAddress(), requestDoForm(key() + "x", "1")))["Status"], kBadSignature);

  auto first = envelope(post(marketplace->requestAddress(), requestDoForm(key(), "1768471200")));
  Pair pair{first["BizResult"]["RequestToken"], first["BizResult"]["RequestSecret"]};
  // The token stays genuine and only the secret is wrong, so the refusal concerns the signature
  // and not an unknown token.
  Pair wrongSecret{pair.token, pair.secret + "0"};
  auto refused = envelope(post(marketplace->accessAddress(), accessDoForm(key(), "1768471200", wrongSecret)));
  EXPECT_EQ(refused["Status"], kBadSignature);
  EXPECT_TRUE(refused["BizResult"].is_null());
  // A refused attempt does not use up the request token.
  EXPECT_EQ(envelope(post(marketplace->accessAddress(), accessDoForm(key(), "1768471200", pair)))["Status"], 0);
}

TEST_F(MarketplaceTest, MissingFieldsAreRefused) {
  Pair access = exchange();
  const Form good = restDoForm(key(), restInput(access));
  // Takes one field at a time out of a fresh copy of a complete form. A missing field is told
  // apart from a wrong signature: even without sign the answer is kBadField, and accessToken alone
  // has a status of its own.
  for (const auto& [name, value] : good) {
    SCOPED_TRACE(name);
    Form form = good;
    form.erase(name);
    auto reply = envelope(post(marketplace->restAddress(), form));
    EXPECT_EQ(reply["Status"], name == "accessToken" ? kAccessTokenInvalid : kBadField);
    EXPECT_TRUE(reply["BizResult"].is_null());
  }
  const Form request = requestDoForm(key(), "1768471200");
  for (const auto& [name, value] : request) {
    SCOPED_TRACE("request.do " + name);
    Form form = request;
    form.erase(name);
    EXPECT_EQ(envelope(post(marketplace->requestAddress(), form))["Status"], kBadField);
  }
}

TEST_F(MarketplaceTest, AccessDoWithoutRequestTokenFailsWithoutBizResult) {
  Form form = accessDoForm(key(), "1768471200", {"", ""});
  // Signing needs some pair, so an empty one is used and the field is then removed altogether.
  form.erase("requesttoken");
  auto reply = envelope(post(marketplace->accessAddress(), form));
  EXPECT_NE(reply["Status"], 0);
  // The key has to be there without holding an object, so a reader that looks for a token pair
  // finds none.
  EXPECT_TRUE(reply.contains("BizResult"));
  EXPECT_FALSE(reply["BizResult"].is_object());
}

TEST_F(MarketplaceTest, RequestTokenBuysOneAccessTokenWithinItsLifetime) {
  auto first = envelope(post(marketplace->requestAddress(), requestDoForm(key(), "1768471200")));
  Pair pair{first["BizResult"]["RequestToken"], first["BizResult"]["RequestSecret"]};
  EXPECT_EQ(envelope(post(marketplace->accessAddress(), accessDoForm(key(), "1", pair)))["Status"], 0);
  // The form is the same as a line before; what changed is that the first exchange spent the
  // token.
  EXPECT_EQ(envelope(post(marketplace->accessAddress(), accessDoForm(key(), "1", pair)))["Status"], kRequestTokenInvalid);

  auto second = envelope(post(marketplace->requestAddress(), requestDoForm(key(), "1768471200")));
  Pair late{second["BizResult"]["RequestToken"], second["BizResult"]["RequestSecret"]};
  // This second token was never spent, so only its age, one second past the lifetime, can cause
  // the refusal.
  marketplace->advanceClock(sim::Marketplace::kRequestTokenLifetime + 1);
  EXPECT_EQ(envelope(post(marketplace->accessAddress(), accessDoForm(key(), "1", late)))["Status"], kRequestTokenInvalid);
}

TEST_F(MarketplaceTest, ExpiredAccessTokenGetsTheStatusThatRenewsIt) {
  Pair access = exchange();
  // Five seconds short of the lifetime, and ten more seconds then land five past it, which leaves
  // some slack on both sides of the limit.
  marketplace->advanceClock(sim::Marketplace::kAccessTokenLifetime - 5);
  EXPECT_EQ(envelope(callRest(restInput(access)))["Status"], 0);
  marketplace->advanceClock(10);
  auto expired = envelope(callRest(restInput(access)));
  EXPECT_EQ(expired["Status"], kAccessTokenInvalid);
  // The number is checked beside the name, so a change of the constant's value is noticed as well.
  EXPECT_EQ(expired["Status"], 63);
  // A new pair works at once.
  EXPECT_EQ(envelope(callRest(restInput(exchange())))["Status"], 0);
}

// The exchange's tokens are kept with the state, as a server keeps them: a later run on the same
// state file honours what an earlier one granted, for the rest of its life and no longer.
TEST_F(MarketplaceTest, TokensKeptWithTheStateHoldAfterARestartForTheirLifeOnly) {
  constexpr double kStart = 1768471200;  // 2026-01-15 10:00:00 UTC
  sim::Marketplace::Options options;
  options.stateFile = home() / "state" / "marketplace.sqlite";
  // With a manual clock the checks one second before the limit and exactly on it do not depend on
  // how long the test takes.
  options.manualClock = true;
  // Begins another run at the given moment. options is captured by reference, so the state file
  // and the manual clock carry over from run to run.
  const auto runAt = [&](double at) {
    options.clockStart = at;
    restartMarketplace(options);
  };
  const auto rest = [&](const Pair& access) { return envelope(callRest(restInput(access)))["Status"]; };
  // Sends the same form each time, so a different Status can only come from what the marketplace
  // remembers of the token.
  const auto spend = [&](const Pair& request) {
    return envelope(post(marketplace->accessAddress(), accessDoForm(key(), "1768471200", request)))["Status"];
  };
  runAt(kStart);
  const Pair access = exchange();
  auto requested = envelope(post(marketplace->requestAddress(), requestDoForm(key(), "1768471200")));
  const Pair request{requested["BizResult"].value("RequestToken", ""), requested["BizResult"].value("RequestSecret", "")};

  runAt(kStart + 20);
  EXPECT_EQ(rest(access), 0);
  EXPECT_EQ(spend(request), 0) << "a request token granted before";
  EXPECT_EQ(spend(request), kRequestTokenInvalid);
  runAt(kStart + 30);
  EXPECT_EQ(spend(request), kRequestTokenInvalid) << "spent in the run before";

  // The pair was granted at kStart, so this is the last second in which it works. Advancing by 1
  // makes its age equal to the lifetime, and that is already refused: the limit itself is outside.
  runAt(kStart + sim::Marketplace::kAccessTokenLifetime - 1);
  EXPECT_EQ(rest(access), 0);
  marketplace->advanceClock(1);
  EXPECT_EQ(rest(access), kAccessTokenInvalid);
  runAt(kStart + sim::Marketplace::kAccessTokenLifetime + 60);
  EXPECT_EQ(rest(access), kAccessTokenInvalid);

  // What the test hook takes back stays taken back.
  const Pair fresh = exchange();
  marketplace->expireAccessTokens();
  // Only ten seconds after fresh was granted, and the first pair was still accepted at an age of
  // 20, so age cannot explain the refusal; the expiry must have been kept in the file.
  runAt(kStart + sim::Marketplace::kAccessTokenLifetime + 70);
  EXPECT_EQ(rest(fresh), kAccessTokenInvalid);
}

TEST_F(MarketplaceTest, TestHookExpiresEveryAccessTokenAtOnce) {
  Pair a = exchange(), b = exchange();
  marketplace->expireAccessTokens();
  EXPECT_EQ(envelope(callRest(restInput(a)))["Status"], 63);
  EXPECT_EQ(envelope(callRest(restInput(b)))["Status"], 63);
  // An empty token gets the same status as an expired one.
  EXPECT_EQ(envelope(callRest(restInput(Pair{"", ""})))["Status"], 63);
}

TEST_F(MarketplaceTest, MalformedButSignedRequestsAreRefused) {
  Pair access = exchange();
  // Signed correctly, but its parameters are not JSON.
  EXPECT_EQ(envelope(callRest(restInput(access, "zamet.test.echo", "{not json")))["Status"], kBadField);
  // Shows that the signature was accepted and that the refusal came from the parameters.
  EXPECT_TRUE(marketplace->requestLog().back().signatureOk);

  // A repeated field is never guessed at.
  std::optional<platform::http::HttpResponse> result;
  platform::http::HttpRequest raw;
  raw.method = platform::http::HttpRequest::Method::Post;
  raw.url = marketplace->restAddress();
  // Setting a field of a Form by name replaces its value, so the second method is appended to the
  // encoded body by hand and sent with HttpClient directly.
  raw.body = platform::http::formEncode(restDoForm(key(), restInput(access))) + "&method=zamet.other";
  raw.timeout = 5;
  platform::http::HttpClient::shared()->send(raw, [&](const auto& r) { result = r; });
  // The answer arrives through the callback, so the test waits for it; the assertion keeps an
  // empty optional from being read below.
  ASSERT_TRUE(runUntil([&] { return result.has_value(); }));
  EXPECT_EQ(envelope(*result)["Status"], kBadField);
}

}  // namespace
}  // namespace vorn::test
