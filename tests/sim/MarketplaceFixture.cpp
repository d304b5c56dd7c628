/*
 * Runs a simulated marketplace for each test and speaks to it over real HTTP with signed forms.
 * SetUp starts it through restartMarketplace, which also points the app at it, and exchange then
 * trades the signing key for an access pair that signs the later rest.do calls. Requests are
 * asynchronous underneath: post turns the run loop until the callback has stored a response. The
 * counting fixture adds a method that records its calls both in the test object and in the
 * marketplace's state.
 */
#include "MarketplaceFixture.h"

#include <fstream>
#include <sstream>

#include "support/LocalMarketplace.h"

namespace vorn::test {

std::string MarketplaceTest::key() {
  std::ifstream in(std::string(VORN_RESOURCES_DIR) + "/deploy.json");
  std::stringstream text;
  text << in.rdbuf();
  // Parsing is told not to throw, so unreadable text becomes a discarded value, and it is value()
  // that then throws, as it does for anything but an object.
  return nlohmann::json::parse(text.str(), nullptr, false).value("signingKey", "");
}

void MarketplaceTest::SetUp() {
  AppTest::SetUp();
  restartMarketplace({});
}

void MarketplaceTest::restartMarketplace(sim::Marketplace::Options options) {
  // The old marketplace is destroyed before the new one is built; assignment alone would construct
  // the new one while the old still ran.
  marketplace.reset();
  marketplace = std::make_unique<sim::Marketplace>(std::move(options));
  ASSERT_TRUE(marketplace->start(0)) << marketplace->lastError();
  useMarketplace(*marketplace);
  // An echo of what a handler is given, for the tests of dispatch and signing.
  marketplace->registerMethod("zamet.test.echo", "1.0", [](sim::Call& call) {
    // A call may come without a user, so the pointer is tested and the echo then carries a JSON
    // null under "user".
    nlohmann::json* user = call.user();
    return sim::Reply::ok({{"method", call.method},
                           {"version", call.version},
                           {"paraInfo", call.paraInfo},
                           {"token", call.token},
                           {"fields", call.fields},
                           {"user", user ? (*user)["UserName"] : nlohmann::json()}});
  });
}

void MarketplaceTest::TearDown() {
  marketplace.reset();
  AppTest::TearDown();
}

platform::http::HttpResponse MarketplaceTest::post(const std::string& url, const Form& form, double timeout) {
  std::optional<platform::http::HttpResponse> result;
  platform::http::HttpClient::shared()->postForm(url, form, timeout, [&](const auto& r) { result = r; });
  // EXPECT rather than ASSERT, because a function that returns a value cannot use ASSERT; a reply
  // that never arrives fails the test and yields a default response.
  EXPECT_TRUE(runUntil([&] { return result.has_value(); }));
  return result.value_or(platform::http::HttpResponse{});
}

nlohmann::json MarketplaceTest::envelope(const platform::http::HttpResponse& response) {
  return nlohmann::json::parse(response.body, nullptr, false);
}

Pair MarketplaceTest::exchange() {
  // The timestamps are fixed, the second one second after the first. The request pair from the
  // first reply goes into the second form, and only the access pair from the second is returned.
  auto first = envelope(post(marketplace->requestAddress(), requestDoForm(key(), "1768471200")));
  EXPECT_EQ(first["Status"], 0) << first;
  Pair request{first["BizResult"].value("RequestToken", ""), first["BizResult"].value("RequestSecret", "")};
  auto second = envelope(post(marketplace->accessAddress(), accessDoForm(key(), "1768471201", request)));
  EXPECT_EQ(second["Status"], 0) << second;
  return Pair{second["BizResult"].value("AccessToken", ""), second["BizResult"].value("AccessSecret", "")};
}

RestDoInput MarketplaceTest::restInput(const Pair& access, const std::string& method, const std::string& paraInfo) {
  RestDoInput input;
  input.access = access;
  input.method = method;
  input.paraInfo = paraInfo;
  input.url = marketplace->restAddress();
  return input;
}

platform::http::HttpResponse MarketplaceTest::callRest(const RestDoInput& input) {
  return post(marketplace->restAddress(), restDoForm(key(), input));
}

void CountingMarketplaceTest::SetUp() {
  MarketplaceTest::SetUp();
  // The handler belongs to the current marketplace object. restartMarketplace replaces that object
  // and registers only the echo method, so a test that restarts has to register this one again.
  marketplace->registerMethod("zamet.test.count", "1.0", [this](sim::Call& call) {
    ++handled;
    auto& counted = call.state.collection("counted");
    // A call without "n" adds 0, so count(), which sends "{}", still makes the collection one
    // longer.
    counted.push_back(call.paraInfo.value("n", 0));
    return sim::Reply::ok({{"Handled", true}, {"Count", counted.size()}});
  });
  access = exchange();
}

std::size_t CountingMarketplaceTest::counted() {
  std::size_t size = 0;
  marketplace->withState([&size](sim::MarketplaceState& state) { size = state.collection("counted").size(); });
  return size;
}

platform::http::HttpResponse CountingMarketplaceTest::count(double timeout) {
  return post(marketplace->restAddress(), restDoForm(key(), restInput(access, "zamet.test.count")), timeout);
}

void CountingMarketplaceTest::sendCount(std::optional<platform::http::HttpResponse>& into, double timeout, int n) {
  const std::string paraInfo = "{\"n\":" + std::to_string(n) + "}";
  // The callback keeps a reference to `into`, so the caller's optional must outlive the request.
  platform::http::HttpClient::shared()->postForm(marketplace->restAddress(),
                                                 restDoForm(key(), restInput(access, "zamet.test.count", paraInfo)),
                                                 timeout, [&into](const auto& r) { into = r; });
}

}  // namespace vorn::test
