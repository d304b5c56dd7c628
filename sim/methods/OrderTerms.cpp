#include "sim/methods/OrderTerms.h"

#include <regex>

#include <nlohmann/json.hpp>

#include "sim/MarketplaceState.h"
#include "sim/methods/Params.h"

namespace vorn::sim::terms {

using nlohmann::json;

std::vector<std::string> roleFieldsOf(MarketplaceState& state, const json& offer) {
  const std::string offerNo = params::text(offer, "OfferNo");
  for (const auto& entry : state.collection("roleforms")) {
    if (!entry.is_object() || params::text(entry, "OfferNo") != offerNo) continue;
    std::vector<std::string> fields;
    const json listed = entry.value("RoleFields", json::array());
    for (const auto& field : listed.is_array() ? listed : json::array())
      if (field.is_string()) fields.push_back(field.get<std::string>());
    return fields;
  }
  const long long game = params::integer(offer, "GameRealId").value_or(0);
  std::vector<std::string> fields{"ReceivingRole"};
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
    if (owner == "*" && services.is_array()) fallback = services;
  }
  return fallback;
}

std::optional<long long> fenOf(const json& price) {
  std::string text = price.is_string() ? price.get<std::string>() : params::textOf(price);
  if (text.empty() && price.is_number_float()) {
    const double yuan = price.get<double>();
    const double fen = yuan * 100;
    const auto whole = static_cast<long long>(fen + (fen < 0 ? -0.5 : 0.5));
    if (fen - static_cast<double>(whole) > 1e-6 || static_cast<double>(whole) - fen > 1e-6) return std::nullopt;
    return whole;
  }
  static const std::regex decimal("^([0-9]+)(?:\\.([0-9]{1,2}))?$");
  std::smatch match;
  if (!std::regex_match(text, match, decimal) || match[1].length() > 12) return std::nullopt;
  std::string cents = match[2].matched ? match[2].str() : "00";
  if (cents.size() == 1) cents += "0";
  return std::stoll(match[1].str()) * 100 + std::stoll(cents);
}

}  // namespace vorn::sim::terms
