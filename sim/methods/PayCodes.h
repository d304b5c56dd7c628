#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

namespace vorn::sim {

class MarketplaceState;

// The payment codes the marketplace prints for orders: the text a QR code of an order holds.
// Seeded records, collection "paycodes": {"OrderId", "ServiceType", "Text"}: the app's payment
// link of the order, or the address of a marketplace page that leads to it (the page is in
// "webpages").
namespace paycodes {

// The app's payment link of an order ("bVorn://LoKitQR?OrderId=…&ServiceType=…").
std::string linkOf(const std::string& orderId, long long serviceType);
// The address of the marketplace page that leads to that link, as a printed code holds it, on the
// marketplace at `origin` ("http://127.0.0.1:PORT"): the page redirects to linkOf().
std::string pageOf(const std::string& origin, const std::string& orderId, long long serviceType);
// The seeded codes of an order, in seed order (test hook, inside Marketplace::withState).
nlohmann::json codesOf(MarketplaceState& state, const std::string& orderId);

}  // namespace paycodes
}  // namespace vorn::sim
