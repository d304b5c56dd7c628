#pragma once

#include <atomic>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "ClientSigning.h"
#include "platform/http/HttpClient.h"
#include "sim/Marketplace.h"
#include "sim/MarketplaceState.h"
#include "sim/Method.h"
#include "support/AppTest.h"

namespace vorn::test {

// A marketplace on a free loopback port, spoken to with the platform's HTTP client.
class MarketplaceTest : public AppTest {
 public:
  // The signing key, read from resources/deploy.json here rather than asked of the server.
  static std::string key();

 protected:
  void SetUp() override;
  void TearDown() override;
  // Stops the marketplace and starts a new one (a new run of the program, with a state file), with the
  // echo method; the app is pointed at it.
  void restartMarketplace(sim::Marketplace::Options options);

  // Posts the form and turns the run loop until the reply (or failure) is in.
  platform::http::HttpResponse post(const std::string& url, const Form& form, double timeout = 5);
  // The reply's JSON envelope; a discarded value when the body is not JSON.
  static nlohmann::json envelope(const platform::http::HttpResponse& response);

  // request.do then access.do, expecting both to succeed.
  Pair exchange();
  // A signed rest.do form for `input`, posted to the rest.do address.
  RestDoInput restInput(const Pair& access, const std::string& method = "zamet.test.echo",
                        const std::string& paraInfo = "{}");
  platform::http::HttpResponse callRest(const RestDoInput& input);

  std::unique_ptr<sim::Marketplace> marketplace;
};

// The marketplace with the method zamet.test.count, which counts the requests its handler answers
// (in `handled`, and as what it did: the "counted" collection of its state, where each adds the
// paraInfo's "n", its reply's "Count" the collection's size), and an access pair to call it with.
class CountingMarketplaceTest : public MarketplaceTest {
 protected:
  void SetUp() override;
  // Posts zamet.test.count and turns the run loop until the reply (or failure) is in.
  platform::http::HttpResponse count(double timeout = 5);
  // Posts it (with {"n": n}) without waiting; its response lands in `into`.
  void sendCount(std::optional<platform::http::HttpResponse>& into, double timeout = 5, int n = 0);

  // The requests whose handling the state keeps.
  std::size_t counted();

  std::atomic<int> handled{0};
  Pair access;
};

}  // namespace vorn::test
