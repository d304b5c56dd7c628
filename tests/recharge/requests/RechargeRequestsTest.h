#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "session/NetCenter.h"
#include "sim/MarketplaceState.h"
#include "support/MarketTest.h"

namespace vorn::test {

// The local marketplace for the recharge requests: the seeded buyer's login, whole replies in
// place of a method's handler, and a request sent and answered. Header only.
class RechargeRequestsTest : public MarketTest {
 protected:
  std::string logIn() {
    std::string token;
    marketplace->withState([&](sim::MarketplaceState& state) { token = state.logIn("10001"); });
    NetCenter::defaultCenter()->cacheLoginStatusWithLoginToken(token, "buyer01", "10001");
    return token;
  }
  void reply(const std::string& method, const nlohmann::json& envelope) {
    sim::Fault fault;
    fault.body = envelope.dump();
    marketplace->setFault(method, fault);
  }
  template <class Request>
  std::shared_ptr<Request> send(const platform::Value& params = nlohmann::json::object(), const std::string& token = "",
                                const char* vers = nullptr) {
    auto request = NetRestDoBaseModel::create<Request>();
    request->pamaToken = token;
    if (vers) request->vers = vers;
    run(request, params);
    return request;
  }
};

}  // namespace vorn::test
