/*
 * Serves the goods list: picks the offers that pass the request's filters, sorts them, cuts out
 * one page and turns each offer into a row. Sorting and paging work on pointers into the "offers"
 * collection, so that array must not change until the rows are built. Prices are handled as whole
 * numbers of 1/10000 yuan, which keeps bounds and order exact, and become text only in the row.
 * How many decimals that text has is a setting in the state, which the offer details share through
 * goods::priceText.
 */
#include "sim/methods/GoodsMethods.h"

#include <algorithm>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "sim/Marketplace.h"
#include "sim/MarketplaceState.h"
#include "sim/Method.h"
#include "sim/methods/CatalogueMethods.h"
#include "sim/methods/Money.h"
#include "sim/methods/Params.h"

namespace vorn::sim {

namespace {

using nlohmann::json;

constexpr long long kDefaultPageSize = 15;
constexpr long long kMaxPageSize = 50;

std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::stringstream stream(text);
  std::string part;
  // Empty parts are dropped: "1||2" gives two parts, and "|" gives none, which the filters take as
  // not set.
  while (std::getline(stream, part, separator))
    if (!part.empty()) parts.push_back(part);
  return parts;
}

// The price asked, in 1/10000 yuan: the unit price, or the original one when that is 0.
long long unitsPrice(const json& offer) {
  const long long price = money::units(offer.value("UnitPrice", json())).value_or(0);
  return price > 0 ? price : money::units(offer.value("UnitOrginalPrice", json())).value_or(0);
}

// The offer's game money in 1/10000 of its unit, when it names a positive amount.
std::optional<long long> gameMoney(const json& offer) {
  const auto amount = money::amount(offer.value("GameMoneyAmount", json()), money::kUnitPlaces);
  // Zero counts as no amount, because it would become the denominator of a unit share.
  if (!amount || *amount == 0) return std::nullopt;
  return amount;
}

// "1元=<amount><unit>" for game gold: what one yuan buys (amount / price, both in 1/10000).
std::optional<std::string> perYuan(const json& offer) {
  const auto amount = gameMoney(offer);
  const long long price = unitsPrice(offer);
  if (!amount || price <= 0) return std::nullopt;
  // Both numbers are in 1/10000, so the scale cancels out: 50 units of gold for 2 yuan are 500000
  // / 20000, that is 25 per yuan. The price is the divisor, hence the check above.
  return "1元=" + money::twoDecimals(*amount, price) + params::text(offer, "UnitName");
}

bool matchesId(const json& para, const char* key, const json& offer, const char* field) {
  const std::string wanted = params::text(para, key);
  return wanted.empty() || params::text(offer, field) == wanted;
}

// The selection's filters; an absent or empty parameter filters nothing.
bool matches(const json& para, const json& offer) {
  // Offers taken off sale are left out before any filter is read, so no parameter can bring them
  // back.
  if (params::isTrue(offer, "IsOffline")) return false;
  if (!matchesId(para, "gm", offer, "GameRealId") || !matchesId(para, "ga", offer, "GameAreaRealId") ||
      !matchesId(para, "gs", offer, "GameServerRealId") || !matchesId(para, "raceid", offer, "GameRaceRealId") ||
      !matchesId(para, "subcate", offer, "GameSubTypeRealId"))
    return false;
  // Within one parameter a single hit is enough, while all parameters must hold together: cate
  // "1|5" takes type 1 or 5. Mind the separators, "|" here and "," for the trading modes.
  if (const auto cates = split(params::text(para, "cate"), '|'); !cates.empty()) {
    if (std::find(cates.begin(), cates.end(), params::text(offer, "GameTypeRealId")) == cates.end()) return false;
  }
  if (const auto modes = split(params::text(para, "ts"), ','); !modes.empty()) {
    if (std::find(modes.begin(), modes.end(), params::text(offer, "TradingType")) == modes.end()) return false;
  }
  // Bounds in yuan, to the 1/10000; a bound that is no such amount bounds nothing.
  const long long price = unitsPrice(offer);
  // Both bounds are inclusive: a low bound of 10 yuan is 100000 units, and an offer at exactly
  // 100000 stays in.
  if (auto low = money::parse(para.value("lp", json()), money::kUnitPlaces); low && price < *low) return false;
  if (auto high = money::parse(para.value("hp", json()), money::kUnitPlaces); high && price > *high) return false;
  if (!params::text(para, "Nakedico").empty() && !params::isTrue(offer, "HasImageIcon")) return false;
  if (!params::text(para, "Retrieveico").empty() && params::integer(offer, "AccountComplete").value_or(0) != 10)
    return false;
  // Every character asked for must occur in the offer's flags, in any order: "13" accepts "123"
  // and refuses "12".
  for (char sign : params::text(para, "Flag"))
    if (params::text(offer, "Flag").find(sign) == std::string::npos) return false;
  // A plain search for the same bytes in the title, so upper and lower case differ.
  const std::string keyword = params::text(para, "keyword");
  return keyword.empty() || params::text(offer, "Title").find(keyword) != std::string::npos;
}

// A price per unit of game money as the fraction it is: 1/10000 yuan over 1/10000 of the unit.
struct UnitShare {
  long long price;
  long long per;
};

// The price of one unit of game money; the price itself for offers without an amount.
UnitShare unitShare(const json& offer) {
  const auto amount = gameMoney(offer);
  // Without an amount the divisor is one yuan's worth of units, so the share equals the price in
  // yuan and such offers can be sorted among the others.
  return {unitsPrice(offer), amount ? *amount : money::kUnitsPerYuan};
}

int compareShares(UnitShare a, UnitShare b) {
  // Cross-multiplies instead of dividing, so nothing is rounded: 20000/500000 against 30000/600000
  // compares 1.2e10 with 1.5e10, and the first is cheaper. This needs positive divisors. A product
  // of two 64-bit numbers can exceed 64 bits, hence __int128.
  const __int128 left = static_cast<__int128>(a.price) * b.per, right = static_cast<__int128>(b.price) * a.per;
  return left < right ? -1 : left > right ? 1 : 0;
}

// Sort texts of the sort page ("UnitPrice_asc"); anything else keeps the newest first. Prices
// compare exactly, a price per unit of game money by its fraction.
void sortOffers(std::vector<const json*>& offers, const std::string& sort) {
  // Tests only how the sort text begins; the direction is read separately below. An unknown key
  // makes all offers equal, which leaves the order to the publish time.
  auto compare = [&](const json* a, const json* b) -> int {
    if (sort.rfind("UnitPrice", 0) == 0) {
      const long long pa = unitsPrice(*a), pb = unitsPrice(*b);
      return pa < pb ? -1 : pa > pb ? 1 : 0;
    }
    if (sort.rfind("oneunitprice", 0) == 0) return compareShares(unitShare(*a), unitShare(*b));
    if (sort.rfind("SellerGrade", 0) == 0) {
      const double ga = params::numberOf(a->value("SellerGrade", json())).value_or(0);
      const double gb = params::numberOf(b->value("SellerGrade", json())).value_or(0);
      return ga < gb ? -1 : ga > gb ? 1 : 0;
    }
    return 0;
  };
  // Anything that does not end in "_desc" sorts ascending. The size check keeps the substr start
  // from wrapping below 0.
  const bool descending = sort.size() > 5 && sort.substr(sort.size() - 5) == "_desc";
  std::stable_sort(offers.begin(), offers.end(), [&](const json* a, const json* b) {
    // Only the key's order is reversed; ties are newest first in both directions. The comparisons
    // must stay strict, as stable_sort requires false for equal elements.
    if (const int order = compare(a, b); order != 0) return descending ? order > 0 : order < 0;
    return params::text(*a, "PublishTime") > params::text(*b, "PublishTime");
  });
}

json offerRow(MarketplaceState& state, const json& offer) {
  // Fields read with offer.value keep the JSON type of the record and are null when missing; the
  // others are turned into text or numbers.
  json row = {{"Id", params::text(offer, "OfferNo")},
              {"Name", params::text(offer, "Title")},
              {"Price", goods::priceText(state, unitsPrice(offer))},
              {"GameName", params::text(offer, "GameName")},
              {"AreaName", params::text(offer, "GameAreaName")},
              {"ServerName", params::text(offer, "GameServerName")},
              {"RaceName", params::text(offer, "GameRaceName")},
              {"GameId", offer.value("GameRealId", json())},
              {"AreaId", params::text(offer, "GameAreaRealId")},
              {"ServerId", params::text(offer, "GameServerRealId")},
              {"ImgIco", params::integer(offer, "HasImageIcon").value_or(0)},
              {"RetrieveIco", params::integer(offer, "AccountComplete").value_or(0)},
              {"BizofferBasicType", offer.value("BizofferBasicType", json())},
              {"ServiceType", offer.value("TradingType", json())},
              {"Quantity", offer.value("Quantity", json())},
              {"UnitName", params::text(offer, "UnitName")},
              {"SellerCreditGrade", params::text(offer, "SellerCreditGrade")}};
  // Offers without a game money amount or a price get no PriceDescribe key at all.
  if (auto describe = perYuan(offer)) row["PriceDescribe"] = *describe;
  return row;
}

Reply goodsList(Call& call) {
  const json& para = call.paraInfo;
  // A page size outside the range is pulled in, not refused: 0 becomes 1 and 200 becomes 50. A
  // page number below 1 becomes 1.
  const long long pageSize = std::clamp(params::integer(para, "ps").value_or(kDefaultPageSize), 1LL, kMaxPageSize);
  const long long page = std::max(1LL, params::integer(para, "p").value_or(1));
  std::vector<const json*> found;
  for (const auto& offer : call.state.collection("offers"))
    if (offer.is_object() && matches(para, offer)) found.push_back(&offer);
  sortOffers(found, params::text(para, "sort"));
  json list = json::array();
  // Pages count from 1: page 3 of 15 starts at index 30. A page past the end gives an empty list.
  const auto first = static_cast<std::size_t>((page - 1) * pageSize);
  for (std::size_t i = first; i < found.size() && list.size() < static_cast<std::size_t>(pageSize); ++i)
    list.push_back(offerRow(call.state, *found[i]));
  // TotalCount is the number of all matching offers, not of the rows on this page.
  return Reply::ok({{"OfferList", std::move(list)}, {"TotalCount", found.size()}});
}

}  // namespace

namespace goods {

void setPriceDigits(MarketplaceState& state, PriceDigits digits) {
  catalogue::settings(state)["PriceDigits"] = digits == PriceDigits::kExact ? "exact" : "two";
}

std::string priceText(MarketplaceState& state, long long units) {
  // Any value but "exact", including none at all, means two decimals.
  if (params::text(catalogue::settings(state), "PriceDigits") == "exact") return money::exactYuan(units);
  return money::twoDecimals(units, money::kUnitsPerYuan);
}

}  // namespace goods

void registerGoodsMethods(Marketplace& marketplace) {
  marketplace.registerMethod("zamet.trade.bizoffer.get", "3.2", goodsList);
}

}  // namespace vorn::sim
