#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace vorn::sim {

class MarketplaceState;

namespace sms {

// Sends a new code of `digits` digits by SMS to the phone, whatever service sends it (a login, a
// registration, a device check, the trade password, a payment, ...): it lands in the phone's inbox,
// the collection "smsinbox" ({PHONE: [{"Code", "SentAt"}, ...]}, newest first, the kInboxKept
// newest only), which the page /sms/PHONE and so vorn's `sms` read as the phone's user reads an
// SMS. Returns the code for the service's own record. A code for no phone ("") is made but lands
// nowhere.
constexpr std::size_t kInboxKept = 10;
std::string sendCode(MarketplaceState& state, const std::string& phone, int digits, double now);

// The newest message the phone received, as the page answers it ({"Phone", "Code", "SentAt"});
// none when it received none.
std::optional<nlohmann::json> newestMessage(MarketplaceState& state, const std::string& phone);

}  // namespace sms
}  // namespace vorn::sim
