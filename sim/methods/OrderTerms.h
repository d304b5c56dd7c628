#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace vorn::sim {

class MarketplaceState;

// What an offer asks of its buyer and offers beside the goods, read by the order placement
// methods. Seeded records:
//   roleforms:  {"OfferNo", "RoleFields": [field, ...]}: the receiving-role fields a guarantee
//               offer asks ("ReceivingRole", "RoleGrade", "RoleId", "GameAccount", "BattleNetId",
//               "BattleNickName", "RoleReputation"); an offer without an entry asks the role's
//               name, its level in games of odd id and its id in games whose id ends in 5.
//   increments: {"OfferNo", "Services": [{"Id", "Name", "Price" (yuan, text), "BuyerExplain",
//               "PageHint", "NeedInfo": [{"Key"}]}]}: the value-added services of an account
//               offer; the entry of OfferNo "*" serves offers without one of their own.
namespace terms {

std::vector<std::string> roleFieldsOf(MarketplaceState& state, const nlohmann::json& offer);
nlohmann::json servicesOf(MarketplaceState& state, const std::string& offerNo);
// A price in yuan (number or decimal text, no digit but 0 past the second decimal) as whole fen;
// none otherwise (money::amount).
std::optional<long long> fenOf(const nlohmann::json& price);

}  // namespace terms
}  // namespace vorn::sim
