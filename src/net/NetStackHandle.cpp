/*
 * Builds the form fields for three signed posts: one asking for a request token, one trading it
 * for an access token, and the rest.do call made with the access pair. Each builder joins its
 * values with "&" in a fixed order, signs that text with the secret it is given (an empty one for
 * the first post) and returns the fields with the signature among them. Nothing is sent or stored
 * here. Addresses and signing key come from the deployment settings and the client address from
 * the user defaults, read again on each call.
 */
#include "net/NetStackHandle.h"

#include "foundation/HandleHelp.h"
#include "foundation/StringMD5.h"
#include "platform/core/DeploySettings.h"
#include "platform/core/UserDefaults.h"

namespace vorn {

namespace {

constexpr const char* kAppId = "mVorn";
constexpr const char* kFormat = "json";
constexpr const char* kAuthVers = "1.0";
constexpr const char* kSignMethod = "md5";

std::string signingKey() { return platform::DeploySettings::shared()->string("signingKey"); }

std::string clientAddress() {
  return platform::UserDefaults::standard()->stringForKey("LocalHost_iP").value_or("");
}

std::string endpoint(const char* pathKey) {
  auto settings = platform::DeploySettings::shared();
  return settings->string("server.baseAddress") + settings->string(pathKey);
}

// Base64 of "key&digest&secret": the signature the server recomputes.
std::string sign(const std::string& digestOf, const std::string& secret) {
  // The secret comes last, so an empty one still leaves its "&": key "k", digest "d" and no secret
  // encode "k&d&".
  return HandleHelp::encodeBase64(signingKey() + "&" + MD5Encryption(digestOf) + "&" + secret);
}

// Takes the timestamp from the caller, since the text the caller signs must hold the same one.
platform::http::FormFields fixedFields(const std::string& timestamp) {
  return {{"appid", kAppId}, {"format", kFormat}, {"authVers", kAuthVers}, {"signMethod", kSignMethod},
          {"timestamp", timestamp}};
}

}  // namespace

std::string NetStackHandle::restDoAddress() { return endpoint("server.restPath"); }
std::string NetStackHandle::requestDoAddress() { return endpoint("server.requestPath"); }
std::string NetStackHandle::accessDoAddress() { return endpoint("server.accessPath"); }

std::string NetStackHandle::paraInfoText(const platform::Value& paraInfo) {
  // Nil and a value that gives no JSON text both become "{}", so paraInfo is still signed and
  // sent.
  if (paraInfo.isNilOrNull()) return "{}";
  return HandleHelp::jsonString(paraInfo).value_or("{}");
}

platform::http::FormFields NetStackHandle::getRestDoParamsWithAccessToken(
    const std::string& accessToken, const std::string& accessSecret, const std::string& method,
    const std::string& token, const std::string& fields, const std::string& hostAddress,
    const platform::Value& paraInfo, const std::string& vers) {
  // Computed once and used in both the signed text and the form; a second nowTime() could differ
  // from the signed one.
  const std::string para = paraInfoText(paraInfo);
  const std::string clientip = clientAddress();
  const std::string timestamp = HandleHelp::nowTime();
  // Signed but not added to the form, so a change of base address or path changes the signature.
  const std::string requestLine = "POST:" + restDoAddress();
  // Field names in ascending order, the request line in the place of "url".
  const std::string signedText = accessToken + "&" + kAppId + "&" + kAuthVers + "&" + clientip + "&" + fields + "&" +
                                 kFormat + "&" + method + "&" + para + "&" + kSignMethod + "&" + timestamp + "&" +
                                 token + "&" + requestLine + "&" + vers;
  auto form = fixedFields(timestamp);
  form["sign"] = sign(signedText, accessSecret);
  form["token"] = token;
  form["method"] = method;
  form["fields"] = fields;
  form["paraInfo"] = para;
  form["vers"] = vers;
  form["accessToken"] = accessToken;
  form["clientip"] = clientip;
  return form;
}

platform::http::FormFields NetStackHandle::getRequestTokenParams() {
  const std::string timestamp = HandleHelp::nowTime();
  const std::string signedText =
      std::string(kAppId) + "&" + kAuthVers + "&" + kFormat + "&" + kSignMethod + "&" + timestamp;
  auto form = fixedFields(timestamp);
  form["sign"] = sign(signedText, "");
  return form;
}

platform::http::FormFields NetStackHandle::getAccessTokenParamsWithRequestToken(
    const std::optional<std::string>& requestToken, const std::string& requestSecret) {
  const std::string timestamp = HandleHelp::nowTime();
  const std::string signedText = std::string(kAppId) + "&" + kAuthVers + "&" + kFormat + "&" +
                                 requestToken.value_or("") + "&" + kSignMethod + "&" + timestamp;
  auto form = fixedFields(timestamp);
  form["sign"] = sign(signedText, requestSecret);
  // Without a token the field is left out, while its empty place stays in the signed text:
  // "json&&md5".
  if (requestToken) form["requesttoken"] = *requestToken;
  return form;
}

}  // namespace vorn
