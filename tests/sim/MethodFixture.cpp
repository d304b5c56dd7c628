/*
 * Wraps the signed rest.do exchange into single calls that take a method and its parameters and
 * return the parsed envelope. SetUp obtains the access pair that each call signs with, so it must
 * run before any of them; the two-user fixture then logs both users in directly through the
 * marketplace's state.
 */
#include "MethodFixture.h"

namespace vorn::test {

void MethodTest::SetUp() {
  MarketplaceTest::SetUp();
  access = exchange();
}

void TwoUserMethodTest::SetUp() {
  MethodTest::SetUp();
  marketplace->withState([&](sim::MarketplaceState& state) {
    buyer = state.logIn("10001");
    seller = state.logIn("10002");
  });
}

nlohmann::json MethodTest::call(const std::string& method, const nlohmann::json& paraInfo, const std::string& token,
                                const std::string& vers) {
  RestDoInput input = restInput(access, method, paraInfo.dump());
  input.token = token;
  input.vers = vers;
  return envelope(callRest(input));
}

// Sends the text exactly as given, where call() dumps a JSON value, so a test can post a paraInfo
// that is not valid JSON.
nlohmann::json MethodTest::callText(const std::string& method, const std::string& paraInfo, const std::string& token) {
  RestDoInput input = restInput(access, method, paraInfo);
  input.token = token;
  return envelope(callRest(input));
}

nlohmann::json MethodTest::seeded(const std::string& name) {
  nlohmann::json copy;
  // Copied inside the callback, so the result does not follow later changes to the state.
  marketplace->withState([&](sim::MarketplaceState& state) { copy = state.collection(name); });
  return copy;
}

std::string MethodTest::origin() const { return "https://127.0.0.1:" + std::to_string(marketplace->port()); }

platform::http::HttpResponse MethodTest::get(const std::string& path) { return getUrl(origin() + path); }

platform::http::HttpResponse MethodTest::getUrl(const std::string& url) {
  platform::http::HttpRequest request;
  request.url = url;
  request.followRedirects = false;
  std::optional<platform::http::HttpResponse> response;
  platform::http::HttpClient::shared()->send(request, [&](const platform::http::HttpResponse& r) { response = r; });
  EXPECT_TRUE(runUntil([&] { return response.has_value(); }));
  return response.value_or(platform::http::HttpResponse{});
}

}  // namespace vorn::test
