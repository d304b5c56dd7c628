/*
 * Works out what an offer asks of its buyer and which services it adds, from seeded records first
 * and from a computed or shared answer where no record names the offer.
 */
#include "sim/methods/OrderTerms.h"

#include <nlohmann/json.hpp>

#include "sim/MarketplaceState.h"
#include "sim/methods/Money.h"
#include "sim/methods/Params.h"

namespace vorn::sim::terms {

using nlohmann::json;

std::vector<std::string> roleFieldsOf(MarketplaceState& state, const json& offer) {
  const std::string offerNo = params::text(offer, "OfferNo");
  for (const auto& entry : state.collection("roleforms")) {
    // The first record of the offer decides, even when its RoleFields is missing or no array: the
    // answer is then an empty list, not the rule by game id below.
    if (!entry.is_object() || params::text(entry, "OfferNo") != offerNo) continue;
    std::vector<std::string> fields;
    const json listed = entry.value("RoleFields", json::array());
    for (const auto& field : listed.is_array() ? listed : json::array())
      if (field.is_string()) fields.push_back(field.get<std::string>());
    return fields;
  }
  const long long game = params::integer(offer, "GameRealId").value_or(0);
  std::vector<std::string> fields{"ReceivingRole"};
  // Game 15 asks all three fields, 13 the first two and 12 just the first; a missing id counts as
  // 0 and asks like 12.
  if (game % 2 == 1) fields.push_back("RoleGrade");
  if (game % 10 == 5) fields.push_back("RoleId");
  return fields;
}

json servicesOf(MarketplaceState& state, const std::string& offerNo) {
  json fallback = json::array();
  for (const auto& entry : state.collection("increments")) {
    if (!entry.is_object()) continue;
    const std::string owner = params::text(entry, "OfferNo");
    const json services = entry.value("Services", json::array());
    if (owner == offerNo) return services.is_array() ? services : json::array();
    // Kept aside instead of returned, as the offer's own record may still follow.
    if (owner == "*" && services.is_array()) fallback = services;
  }
  return fallback;
}

std::optional<long long> fenOf(const json& price) { return money::amount(price, money::kFenPlaces); }

}  // namespace vorn::sim::terms
