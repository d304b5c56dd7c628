/*
 * Builds the two addresses a payment code can hold, both with the same query, and picks out an
 * order's seeded codes.
 */
#include "sim/methods/PayCodes.h"

#include <nlohmann/json.hpp>

#include "sim/MarketplaceState.h"
#include "sim/methods/Params.h"

namespace vorn::sim::paycodes {

using nlohmann::json;

namespace {

// The scheme of the app's links, as agreed with the app.
constexpr const char* kAppScheme = "bVorn";

}  // namespace

// The id goes in without escaping, so it must hold no character that has a meaning in a query.
// Order 123 of type 1 ends in "OrderId=123&ServiceType=1".
std::string linkOf(const std::string& orderId, long long serviceType) {
  return std::string(kAppScheme) + "://LoKitQR?OrderId=" + orderId + "&ServiceType=" + std::to_string(serviceType);
}

std::string pageOf(const std::string& origin, const std::string& orderId, long long serviceType) {
  return origin + "/h5/pay/qr?OrderId=" + orderId + "&ServiceType=" + std::to_string(serviceType);
}

// An order without codes gives an empty array.
json codesOf(MarketplaceState& state, const std::string& orderId) {
  json out = json::array();
  for (const auto& code : state.collection("paycodes"))
    if (code.is_object() && params::text(code, "OrderId") == orderId) out.push_back(code);
  return out;
}

}  // namespace vorn::sim::paycodes
