/*
 * Checks the form fields NetStackHandle builds for request.do, access.do and rest.do: which names
 * are present, what they hold and how they are signed. Signatures are compared with expectedSign,
 * which works from a text spelled out in the test, and with the sim::signature functions, which
 * work from the finished fields. The fixture's clock fixes the timestamps, so the signed texts can
 * be written as constants. The last test sends a request through the whole stack and reads what
 * the local marketplace logged.
 */
#include <set>

#include "NetTest.h"
#include "net/NetStackHandle.h"
#include "platform/core/DeploySettings.h"
#include "platform/core/UserDefaults.h"
#include "sim/Signature.h"

namespace vorn::test {
namespace {

using platform::http::FormFields;

// Collecting into a set drops order, so a comparison fails only on a missing or an additional
// name.
std::set<std::string> names(const FormFields& fields) {
  std::set<std::string> out;
  for (auto& [name, value] : fields) out.insert(name);
  return out;
}

class SigningTest : public NetTest {
 protected:
  static std::string key() { return platform::DeploySettings::shared()->string("signingKey"); }
  // Base64 of key&md5(text)&secret, computed with the marketplace's own digest and encoder.
  static std::string expectedSign(const std::string& text, const std::string& secret) {
    // The secret joins after the digest and is not part of the hashed text. With an empty secret
    // the encoded text still ends in "&".
    return sim::signature::base64(key() + "&" + sim::signature::md5Hex(text) + "&" + secret);
  }
};

TEST_F(SigningTest, RestDoFieldsAndSignedText) {
  // The address has to be stored before the fields are built, because both clientip and the signed
  // text take it from there.
  platform::UserDefaults::standard()->setString("10.0.0.7", "LocalHost_iP");
  const std::string rest = marketplace->restAddress();
  auto fields = NetStackHandle::getRestDoParamsWithAccessToken(
      "AT1", "SECRET1", "zamet.passport.validate", "user-token", "", "http://elsewhere.invalid/rest.do",
      platform::Json{{"b", 1}, {"a", "值"}}, "1.0");

  EXPECT_EQ(names(fields), (std::set<std::string>{"sign", "token", "method", "fields", "paraInfo", "vers", "appid",
                                                  "format", "authVers", "signMethod", "accessToken", "clientip",
                                                  "timestamp"}));
  EXPECT_EQ(fields["appid"], "mVorn");
  EXPECT_EQ(fields["format"], "json");
  EXPECT_EQ(fields["authVers"], "1.0");
  EXPECT_EQ(fields["signMethod"], "md5");
  EXPECT_EQ(fields["timestamp"], "1768471200");
  EXPECT_EQ(fields["clientip"], "10.0.0.7");
  // Keys come out sorted and without spaces, although "b" was given first. The signed text below
  // needs exactly this string, byte for byte.
  EXPECT_EQ(fields["paraInfo"], R"({"a":"值","b":1})");
  EXPECT_EQ(fields["accessToken"], "AT1");
  // The request line names the configured rest.do address, not the host address given.
  const std::string signedText = "AT1&mVorn&1.0&10.0.0.7&&json&zamet.passport.validate&{\"a\":\"值\",\"b\":1}&md5&"
                                 "1768471200&user-token&POST:" + rest + "&1.0";
  // The signed text joins the values with "&" in alphabetical order of their names, without sign
  // itself: accessToken, appid, authVers, clientip and so on. The empty fields value leaves "&&"
  // before json, and the request line stands between token and vers.
  EXPECT_EQ(fields["sign"], expectedSign(signedText, "SECRET1"));
  EXPECT_EQ(fields["sign"], sim::signature::restDo(fields, "POST:" + rest, "SECRET1", key()));
  // Neither the secret nor the key travels as a field of its own.
  for (auto& [name, value] : fields) {
    EXPECT_EQ(value.find("SECRET1"), std::string::npos) << name;
    EXPECT_EQ(value.find(key()), std::string::npos) << name;
  }
}

TEST_F(SigningTest, RestDoEmptyValues) {
  // No stored address, no user token, no parameters: empty texts and "{}".
  struct Case {
    platform::Value paraInfo;
    const char* sent;
  };
  // A missing value, a null and an empty object are all sent as "{}", while a null inside an
  // object keeps its key.
  const Case cases[] = {{platform::Value(), "{}"}, {platform::Value::null(), "{}"}, {platform::Json::object(), "{}"},
                        {platform::Json{{"k", nullptr}}, R"({"k":null})"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sent);
    auto fields = NetStackHandle::getRestDoParamsWithAccessToken("AT", "S", "", "", "", "", c.paraInfo, "1.0");
    EXPECT_EQ(fields["paraInfo"], c.sent);
    EXPECT_EQ(fields["clientip"], "");
    EXPECT_EQ(fields["token"], "");
    EXPECT_EQ(fields["method"], "");
    // An empty value keeps its place in the signed text. Empty clientip and fields give "&&&"
    // before json, an empty method gives "&&" after it, and an empty token gives "&&" before the
    // request line.
    const std::string text = std::string("AT&mVorn&1.0&&&json&&") + c.sent + "&md5&1768471200&&POST:" +
                             marketplace->restAddress() + "&1.0";
    EXPECT_EQ(fields["sign"], expectedSign(text, "S"));
  }
}

TEST_F(SigningTest, RequestDoAndAccessDoFieldsAndSignedTexts) {
  clock().advance(41.7);  // whole seconds, cut off
  auto request = NetStackHandle::getRequestTokenParams();
  EXPECT_EQ(names(request), (std::set<std::string>{"sign", "appid", "format", "authVers", "signMethod", "timestamp"}));
  // 1768471200 plus 41.7 is 1768471241.7. Rounding would give 1768471242 and change the signature
  // too.
  EXPECT_EQ(request["timestamp"], "1768471241");
  // No token secret exists at this step, so the signature uses an empty one. Unlike rest.do, the
  // text has no request line.
  EXPECT_EQ(request["sign"], expectedSign("mVorn&1.0&json&md5&1768471241", ""));
  EXPECT_EQ(request["sign"], sim::signature::requestDo(request, key()));

  auto access = NetStackHandle::getAccessTokenParamsWithRequestToken(std::string("RT9"), "RS9");
  EXPECT_EQ(names(access),
            (std::set<std::string>{"sign", "appid", "format", "authVers", "signMethod", "timestamp", "requesttoken"}));
  EXPECT_EQ(access["requesttoken"], "RT9");
  // The request token sits between format and signMethod, again by alphabetical order of the
  // names.
  EXPECT_EQ(access["sign"], expectedSign("mVorn&1.0&json&RT9&md5&1768471241", "RS9"));
  EXPECT_EQ(access["sign"], sim::signature::accessDo(access, "RS9", key()));
  for (auto& [name, value] : access) EXPECT_EQ(value.find("RS9"), std::string::npos) << name;

  // A request.do reply without a request token: the field is left out.
  auto without = NetStackHandle::getAccessTokenParamsWithRequestToken(std::nullopt, "");
  EXPECT_EQ(without.count("requesttoken"), 0u);
  EXPECT_EQ(without.size(), 6u);
}

TEST_F(SigningTest, TheMarketplaceAcceptsEveryEndpointsSignature) {
  platform::UserDefaults::standard()->setString("192.168.7.20", "LocalHost_iP");
  auto request = NetRestDoBaseModel::create<NetEchoModel>();
  request->pamaToken = "tok-1";
  // One call produces three requests here: no token pair is stored yet, so request.do and
  // access.do run before rest.do.
  auto outcome = run(request, platform::Json{{"GameId", 106}, {"Keyword", "极品 装备"}});
  EXPECT_EQ(outcome->successes, 1);

  auto log = marketplace->requestLog();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0].endpoint, "request.do");
  EXPECT_EQ(log[1].endpoint, "access.do");
  EXPECT_EQ(log[2].endpoint, "rest.do");
  for (auto& record : log) {
    SCOPED_TRACE(record.endpoint);
    EXPECT_TRUE(record.signatureOk);
    EXPECT_EQ(record.status, 0);
  }
  // The counts match the name sets of the tests above: six fields, seven with requesttoken,
  // thirteen for rest.do.
  EXPECT_EQ(log[0].parameters.size(), 6u);
  EXPECT_EQ(log[1].parameters.size(), 7u);
  EXPECT_EQ(log[2].parameters.size(), 13u);
  EXPECT_EQ(log[2].parameters.at("clientip"), "192.168.7.20");
  EXPECT_EQ(log[2].parameters.at("token"), "tok-1");
  EXPECT_EQ(log[2].parameters.at("accessToken"), storedPair()["accessTokenKey"].stringValue());
  // The reply's keys are on the object.
  EXPECT_EQ(request->paraInfo.json(), (platform::Json{{"GameId", 106}, {"Keyword", "极品 装备"}}));
  EXPECT_EQ(request->token.stringValue(), "tok-1");
  EXPECT_EQ(request->OpenAPIStatus.intValue(), 0);
}

}  // namespace
}  // namespace vorn::test
