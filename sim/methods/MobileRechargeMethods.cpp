/*
 * Answers recharge requests for phone credit, mobile data and QQ services from the seeded
 * "mobilerecharge" collection, and places the orders for them. A mobile number is first resolved
 * by placeOf to an operator, a province and usage ranges, which then decide the offers it may use.
 * The offer methods hand out ids and area values that cardOrder later receives back and checks
 * again against the number. Orders placed this way reappear in the history methods, which read the
 * "orders" collection by kind: 9 for phone credit and mobile data, 13 for QQ.
 */
#include "sim/methods/MobileRechargeMethods.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "sim/Marketplace.h"
#include "sim/MarketplaceState.h"
#include "sim/Method.h"
#include "sim/methods/Money.h"
#include "sim/methods/Params.h"
#include "sim/methods/PointCardMethods.h"

namespace vorn::sim {

using nlohmann::json;

namespace {

// Makes the collection an object before use, so the keyed lookups in the other functions work on a
// state that was never seeded.
json& seed(MarketplaceState& state) {
  json& data = state.collection("mobilerecharge");
  if (!data.is_object()) data = json::object();
  return data;
}

// A missing key is added as null by the lookup, and anything but an array reads as the shared
// empty list. That list is static because the function returns a reference. Adding a key to a JSON
// object leaves references to its other values valid, so callers may hold several lists at once.
const json& seededList(MarketplaceState& state, const char* key) {
  static const json kNone = json::array();
  const json& list = seed(state)[key];
  return list.is_array() ? list : kNone;
}

// The entry of a seeded list whose key holds that text, or nullptr.
const json* find(const json& list, const char* key, const std::string& value) {
  // An empty value matches nothing, so a blank request field cannot pick an entry whose own text
  // is blank. The result points into the list, which must outlive it.
  for (const auto& entry : list)
    if (!value.empty() && params::text(entry, key) == value) return &entry;
  return nullptr;
}

// Where a mobile number belongs: its operator by its first three digits, its province by the
// four after them.
struct Place {
  std::string operatorName;
  json province;
  // The usage ranges of the operator's data: its own list where it has one (an empty one for
  // operators whose data the marketplace does not sell), else the common list.
  json flowRanges;
};

// None when the number is no mobile number, when no operator lists its prefix, or when no
// provinces are seeded. Callers treat all three as an unsupported number.
std::optional<Place> placeOf(MarketplaceState& state, const std::string& number) {
  if (!params::isMobile(number)) return std::nullopt;
  const json& operators = seed(state)["Operators"];
  // The object test comes before the loop body because it.key() exists only for objects.
  for (auto it = operators.begin(); operators.is_object() && it != operators.end(); ++it) {
    const json& prefixes = (*it)["Prefixes"];
    if (std::find(prefixes.begin(), prefixes.end(), json(number.substr(0, 3))) == prefixes.end()) continue;
    const json& provinces = seededList(state, "Provinces");
    if (provinces.empty()) return std::nullopt;
    const json& ranges = it->contains("FlowRanges") ? (*it)["FlowRanges"] : seededList(state, "FlowRanges");
    // The four digits after the prefix, modulo the number of provinces, choose the province: 0123
    // with 31 provinces gives 123 % 31 = 30, the last one. The same number thus gets the same
    // province in the offer and in the order as long as the seed stays unchanged. Place holds
    // copies and does not depend on the state afterwards.
    return Place{it.key(), provinces[static_cast<std::size_t>(std::stoi(number.substr(3, 4))) % provinces.size()],
                 ranges.is_array() ? ranges : json::array()};
  }
  return std::nullopt;
}

// Having nothing to sell is a successful reply with null data; the reason travels in
// "FeedBackResult".
Reply noOffer(const std::string& text) { return Reply::ok(nullptr).with("FeedBackResult", text); }

// ---- QQ

Reply qqServices(Call& call) { return Reply::ok(seededList(call.state, "QQServices")); }

Reply qqFaces(Call& call) {
  const json& faces = seed(call.state)["QQFaces"];
  const std::string service = params::text(call.paraInfo, "Gm");
  json list = json::array();
  // An unknown service gives an empty list. The contains test must come first, since the lookup on
  // a const object requires the key to exist.
  if (faces.is_object() && faces.contains(service))
    for (const auto& face : faces[service]) list.push_back({{"CateId", face["CateId"]}, {"CateName", face["CateName"]}});
  return Reply::ok(list);
}

const json* qqServiceOf(MarketplaceState& state, const std::string& gameId) {
  return find(seededList(state, "QQServices"), "GameId", gameId);
}

Reply qqOffer(Call& call) {
  const std::string service = params::text(call.paraInfo, "Gm");
  const std::string face = params::text(call.paraInfo, "SubCateId");
  for (const auto& offer : seededList(call.state, "QQOffers")) {
    // Service and face must both match, and the first such offer wins.
    if (params::text(offer, "GameId") != service || params::text(offer, "CateId") != face) continue;
    // The name comes from the service list; a service missing there leaves "GameName" empty but
    // still gets its offer.
    const json* type = qqServiceOf(call.state, service);
    return Reply::ok({{"BizofferId", offer["BizofferId"]}, {"AreaId", 0}, {"AreaName", ""},
                      {"GameId", offer["GameId"]}, {"GameName", type ? (*type)["GameName"] : json("")},
                      {"SubCateId", offer["CateId"]}, {"Price", offer["Price"]}, {"IsMatchValue", 1}, {"IsShowList", 0},
                      {"DueTime", ""}, {"Ga", " "}});
  }
  return noOffer("该面额暂无可充值商品");
}

// ---- phone credit

Reply phoneOffer(Call& call) {
  const std::string number = params::text(call.paraInfo, "mobile");
  const auto place = placeOf(call.state, number);
  if (!place) return noOffer("暂不支持该号码充值");
  const std::string face = params::text(call.paraInfo, "subCateValue");
  // The offer depends on operator and face value alone. The province only fills "AreaId" and
  // "AreaName", and cardOrder expects that "AreaId" back.
  for (const auto& offer : seededList(call.state, "PhoneOffers")) {
    if (params::text(offer, "Operator") != place->operatorName || params::text(offer, "Face") != face) continue;
    return Reply::ok({{"BizofferId", offer["BizofferId"]}, {"AreaId", place->province["AreaId"]},
                      {"AreaName", place->province["Province"]}, {"GameId", offer["GameId"]},
                      {"GameName", place->operatorName}, {"SubCateId", offer["SubCateId"]}, {"Price", offer["Price"]},
                      {"IsMatchValue", 1}, {"IsShowList", 0}, {"DueTime", ""}, {"Ga", ""}});
  }
  return noOffer("暂无该面额的充值商品");
}

// The numbers of a user's history: the seeded ones, then those of the user's own orders of that
// kind (newest first), each once.
json historyOf(MarketplaceState& state, const std::string& userId, long long basicType, const json& seeded,
               const char* key, const std::string& service = "") {
  // Orders are walked from the last stored to the first, and the seeded numbers follow. With
  // orders for A, B, A and seeds B, C the result is A, B, C, as a number keeps the place where it
  // was first met.
  std::vector<std::string> numbers;
  const auto add = [&numbers](const std::string& number) {
    if (!number.empty() && std::find(numbers.begin(), numbers.end(), number) == numbers.end()) numbers.push_back(number);
  };
  const json& orders = state.collection("orders");
  for (auto it = orders.rbegin(); orders.is_array() && it != orders.rend(); ++it) {
    // Kind 9 covers both phone-credit and mobile-data orders, so the phone history mixes the two.
    if (params::text(*it, "BuyerId") != userId || params::integer(*it, "BasicType") != basicType) continue;
    // Only the QQ history passes a service. Phone orders are stored with an empty "GameId", so a
    // filter there would drop them.
    if (!service.empty() && params::text(*it, "GameId") != service) continue;
    add(params::text(*it, "BuyerGameRole"));
  }
  for (const auto& number : seeded) add(params::textOf(number));
  json list = json::array();
  for (const auto& number : numbers) {
    // A QQ account that does not read as an integer stays a text.
    const auto digits = params::integerOf(json(number));
    // QQ numbers go out as the numbers they are, phone numbers as texts.
    list.push_back({{key, basicType == 13 && digits ? json(*digits) : json(number)}});
  }
  return list;
}

Reply phoneHistory(Call& call) {
  json* user = call.user();
  if (!user) return Reply::failure(status::kLoginInvalid);
  const std::string userId = params::text(*user, "UserID");
  // A user without a seeded entry still gets the numbers of their own orders.
  const json* entry = find(seededList(call.state, "PhoneHistory"), "UserID", userId);
  return Reply::ok(historyOf(call.state, userId, 9, entry ? (*entry)["Numbers"] : json::array(), "MobileNum"));
}

Reply qqHistory(Call& call) {
  json* user = call.user();
  if (!user) return Reply::failure(status::kLoginInvalid);
  const std::string userId = params::text(*user, "UserID");
  // The key is "gm" here, while qqFaces and qqOffer read "Gm".
  const std::string service = params::text(call.paraInfo, "gm");
  json seeded = json::array();
  // The seeds are kept per user and service; if several entries match, the last one is used.
  for (const auto& entry : seededList(call.state, "QQHistory"))
    if (params::text(entry, "UserID") == userId && params::text(entry, "GameId") == service) seeded = entry["Numbers"];
  return Reply::ok(historyOf(call.state, userId, 13, seeded, "QqNum", service));
}

// ---- mobile data

Reply flowSize(Call& call) {
  const std::string number = params::text(call.paraInfo, "Mobile");
  const auto place = placeOf(call.state, number);
  if (!place) return noOffer("暂不支持该号码充值");
  json sizes = json::array();
  for (const auto& offer : seededList(call.state, "FlowOffers"))
    if (params::text(offer, "Operator") == place->operatorName) sizes.push_back({{"number", offer["number"]}, {"id", offer["id"]}});
  json reply = {{"Province", place->province["Province"]}, {"City", place->province["City"]},
                {"Operators", place->operatorName}, {"Valid", seed(call.state).value("FlowValid", json(""))},
                {"Flow", sizes}, {"Range", place->flowRanges}};
  // One method serves two steps: without "FlowSize" it lists the operator's sizes and ranges, with
  // it the same reply also carries the id and price of the chosen offer.
  if (!call.paraInfo.contains("FlowSize")) return Reply::ok(reply);
  const json* offer = find(seededList(call.state, "FlowOffers"), "id", params::text(call.paraInfo, "FlowSize"));
  // The id is searched among the offers of all operators, so the operator is compared here to keep
  // a number from getting another operator's offer.
  if (!offer || params::text(*offer, "Operator") != place->operatorName) return noOffer("该流量包暂不可用");
  reply["BizOfferID"] = (*offer)["BizOfferID"];
  reply["Price"] = (*offer)["Price"];
  return Reply::ok(reply);
}

// ---- orders

Reply placeRecharge(Call& call, const std::string& name, const json& offer, long long basicType, const std::string& account,
                    const std::string& area, const std::string& gameId, const std::string& gameName) {
  // The price must be a whole number of fen and not negative: "11.120" is read as 1112, while
  // "11.125" or a missing price refuses the order. Quantity is fixed at 1, so the order price and
  // the total both come from this count, one as a JSON number and one as a text. The offer's id is
  // taken under either spelling, as phone and QQ offers use "BizofferId" and data offers
  // "BizOfferID".
  const auto fen = money::amount(offer.value("Price", json()), money::kFenPlaces);
  if (!fen) return cards::refusal("商品不存在或已下架");
  // The name and the kind are the marketplace's words, shown in the order list as a goods order's are.
  return cards::placeOrder(call, {{"Name", call.ownWords(name)},
                                  {"BizOfferId", offer.contains("BizofferId") ? offer["BizofferId"] : offer["BizOfferID"]},
                                  {"BasicType", basicType},
                                  {"CardType", 0},
                                  {"Qty", 1},
                                  {"OrderPrice", money::number(*fen, money::kFenPlaces)},
                                  {"TotalPrice", money::yuanText(*fen)},
                                  {"BuyerGameRole", account},
                                  {"AreaName", area},
                                  {"GameId", gameId},
                                  {"GameName", call.ownWords(gameName)}});
}

}  // namespace

namespace mobile {

// Tries phone credit, then mobile data, then QQ, by looking the offer id up in each list. Once an
// offer is found the result is always a reply, an order or a refusal; none is returned only when
// no list knows the id, so the caller can go on to other kinds of card.
std::optional<Reply> cardOrder(Call& call) {
  const json& para = call.paraInfo;
  const std::string account = params::text(para, "AccountCard");
  if (const json* offer = find(seededList(call.state, "PhoneOffers"), "BizofferId", params::text(para, "BizOfferId"))) {
    // The place is worked out anew from the account, so operator and area must fit the number
    // being charged, whatever an earlier offer request named.
    const auto place = placeOf(call.state, account);
    if (!place || place->operatorName != params::text(*offer, "Operator") ||
        params::text(para, "AreaId") != params::textOf(place->province["AreaId"]))
      return cards::refusal("充值号码与商品不符");
    const std::string area = params::text(place->province, "Province");
    return placeRecharge(call, area + place->operatorName + " " + params::text(*offer, "Face") + "元话费", *offer, 9, account,
                         area, "", "话费充值");
  }
  if (const json* offer = find(seededList(call.state, "FlowOffers"), "BizOfferID", params::text(para, "BizOfferId"))) {
    const auto place = placeOf(call.state, account);
    // For mobile data "AreaId" holds the id of a usage range, not of a province. An operator with
    // an empty range list therefore has every data order refused. The pointer leads into place,
    // which must stay alive while range is used.
    const json* range = place ? find(place->flowRanges, "id", params::text(para, "AreaId")) : nullptr;
    if (!place || place->operatorName != params::text(*offer, "Operator") || !range)
      return cards::refusal("充值号码与商品不符");
    const std::string area = params::text(place->province, "Province");
    return placeRecharge(call,
                         area + place->operatorName + " " + params::text(*offer, "number") + " " + params::text(*range, "Area") + "流量",
                         *offer, 9, account, area, "", "流量充值");
  }
  // The QQ request spells this key "bizofferId", unlike the two branches above.
  if (const json* offer = find(seededList(call.state, "QQOffers"), "BizofferId", params::text(para, "bizofferId"))) {
    // Together with the next check this allows 5 to 12 digits. The test for empty is needed
    // because all_of is true for an empty text.
    const bool digits = !account.empty() && account.size() <= 12 &&
                        std::all_of(account.begin(), account.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!digits || account.size() < 5) return cards::refusal("QQ号码有误");
    // placeRecharge writes a quantity of 1 regardless, so any other count has to be refused here.
    if (params::text(para, "BuyNum") != "1") return cards::refusal("购买数量有误");
    const json* type = qqServiceOf(call.state, params::text(*offer, "GameId"));
    std::string faceName;
    // An unknown game yields null, which the array test passes over. The order is then placed with
    // the face name left blank.
    const json& faces = seed(call.state)["QQFaces"][params::text(*offer, "GameId")];
    if (faces.is_array())
      if (const json* face = find(faces, "CateId", params::text(*offer, "CateId"))) faceName = params::text(*face, "CateName");
    const std::string service = type ? params::text(*type, "GameName") : std::string();
    return placeRecharge(call, service + " " + faceName, *offer, 13, account, "", params::text(*offer, "GameId"), service);
  }
  return std::nullopt;
}

}  // namespace mobile

void registerMobileRechargeMethods(Marketplace& marketplace) {
  marketplace.registerMethod("zamet.lm.game.get", "3.3", qqServices);
  marketplace.registerMethod("Zamet.lm.card.categoryType.get", "1.2", qqFaces);
  marketplace.registerMethod("Zamet.trade.order.card.fast.get", "2.0", phoneOffer);
  // Phone and QQ offers share one method name; the version alone decides which handler answers.
  marketplace.registerMethod("Zamet.trade.order.card.fast.get", "2.2", qqOffer);
  marketplace.registerMethod("zamet.trade.card.mobilehistory.get", "1.0", phoneHistory);
  marketplace.registerMethod("Zamet.trade.card.qqhistory.get", "1.0", qqHistory);
  marketplace.registerMethod("zamet.vendor.card.flowsize.post", "1.0", flowSize);
}

}  // namespace vorn::sim
