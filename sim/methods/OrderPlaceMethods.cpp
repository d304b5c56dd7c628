/*
 * Describes offers for the order form and places orders for three trading modes: 1 guarantee, 2
 * consignment and 5 account. Each mode has a configuration method and a creation method; creation
 * does not rely on an earlier configuration call but looks the offer up again. The path is
 * checkPurchase, the mode's own checks, insuranceFen, orderTotal and then addOrder, which writes
 * to the "orders" collection shared with the follow-up methods. Goods amounts are counted in
 * 1/10000 yuan, while insurance and services are in fen until orderTotal joins them. A refused
 * purchase is still a successful reply carrying a text; only a missing login is a failure.
 */
#include "sim/methods/OrderPlaceMethods.h"

#include <algorithm>
#include <optional>
#include <regex>
#include <set>
#include <vector>

#include <nlohmann/json.hpp>

#include "sim/Marketplace.h"
#include "sim/MarketplaceState.h"
#include "sim/Method.h"
#include "sim/methods/Money.h"
#include "sim/methods/OrderFollowMethods.h"
#include "sim/methods/OrderTerms.h"
#include "sim/methods/Params.h"
#include "sim/methods/TimeTexts.h"

namespace vorn::sim {

using nlohmann::json;

namespace {

// Insurance terms of every offer: 5 % of the goods amount raised to the fen, at least 1 and at
// most 100 yuan.
constexpr long long kInsurancePercent = 5;
// At 5 % the minimum applies to goods of up to 20 yuan and the maximum to goods from 2000 yuan on.
constexpr long long kInsuranceMinFen = 100;
constexpr long long kInsuranceMaxFen = 10000;
// Unpaid orders are cancelled this long after they were created.
constexpr double kPayWindow = 1800;

// Parameters that are no object count as none given, so that the lookups find nothing instead of
// failing. The shared empty object lives as long as the program, which makes returning a reference
// possible.
const json& orderParameters(const Call& call) {
  static const json kNone = json::object();
  return call.paraInfo.is_object() ? call.paraInfo : kNone;
}

// The offer on sale with that number and trading mode, or nullptr.
const json* offerFor(MarketplaceState& state, const std::string& offerNo, int mode) {
  if (offerNo.empty()) return nullptr;
  for (const auto& offer : state.collection("offers")) {
    if (!offer.is_object() || params::text(offer, "OfferNo") != offerNo) continue;
    // The first offer with the number decides: in another mode or offline it ends the search, and
    // later entries are not tried. A missing TradingType counts as 0, which none of the modes used
    // here is.
    if (params::integer(offer, "TradingType").value_or(0) != mode || params::isTrue(offer, "IsOffline")) return nullptr;
    return &offer;
  }
  return nullptr;
}

// The offer's unit price in 1/10000 yuan; none when it holds no amount.
std::optional<long long> unitPriceUnits(const json& offer) { return money::units(offer.value("UnitPrice", json())); }

// Consignments ask the role's level in games of odd id; every trade asks the role's name.
bool asksGrade(const json& offer) { return params::integer(offer, "GameRealId").value_or(0) % 2 == 1; }

bool asks(const std::vector<std::string>& fields, const char* field) {
  return std::find(fields.begin(), fields.end(), field) != fields.end();
}

// The configuration's flag of each role field a guarantee offer may ask, and the creation
// parameter that carries it.
struct RoleFlag {
  const char* field;
  const char* flag;
  // Also the key under which the value is stored in the order. Null for a field that the
  // configuration only reports and the creation does not ask for.
  const char* parameter;
  // Null together with parameter; guaranteeCreate tests parameter alone before it uses either.
  const char* refusal;
};
// guaranteeConfig and guaranteeCreate both walk this table, so what the form is told to ask and
// what the creation demands stay the same. Its order decides which missing field is named first.
const RoleFlag kRoleFlags[] = {
    {"ReceivingRole", "IsSupportRole", "BuyerGameRole", "请填写收货角色"},
    {"BattleNetId", "IsShowPassport", "Passport", "请填写战网通行证"},
    {"BattleNickName", "IsShowNickname", "NickName", "请填写战网昵称"},
    {"RoleReputation", "IsRoleReputation", nullptr, nullptr},
    {"RoleGrade", "IsSupportRoleGrade", "RoleGrade", "请填写角色等级"},
    {"RoleId", "IsSupportRoleId", "RoleNumId", "请填写角色数字ID"},
    {"GameAccount", "IsSupportGameAccount", "Gameaccount", "请填写游戏帐号"},
};

// The insurance of a goods amount of 1/10000 yuan, in fen.
long long insuranceFen(long long amount) {
  // The 100 fen of a yuan and the 100 of the percentage cancel out, which leaves one division. For
  // 33.33 yuan: 333300 * 5 = 1666500, plus 9999 and divided by 10000 gives 167 fen, where 5 %
  // exactly would be 166.65.
  const long long fen = (amount * kInsurancePercent + money::kUnitsPerYuan - 1) / money::kUnitsPerYuan;
  return std::clamp(fen, kInsuranceMinFen, kInsuranceMaxFen);
}

// The total of an order in 1/10000 yuan: the goods, the insurance and the services; none when
// it is beyond what an amount can be.
std::optional<long long> orderTotal(long long amount, long long insurance, long long extras) {
  // The fees are in fen and must be scaled before they are added. Goods of 333300 and an insurance
  // of 167 fen give 333300 + 16700 = 350000, that is 35 yuan.
  const auto fees = money::times(insurance + extras, money::kUnitsPerFen);
  return fees ? money::plus(amount, *fees) : std::nullopt;
}

bool validMobile(const std::string& text) {
  // Eleven digits, a 1 followed by 3 to 9. The expression is static because compiling it is
  // costly, and is built at the first call.
  static const std::regex mobile("^1[3-9][0-9]{9}$");
  return std::regex_match(text, mobile);
}

// Stores a new order waiting for payment and returns its id.
// (The total in 1/10000 yuan, the insurance in fen.)
long long addOrder(Call& call, const json& offer, const json& user, int mode, long long quantity, long long total,
                   long long insurance, const json& buyerData) {
  // Refuses nothing, so the callers must have finished their checks. The id is taken from the
  // orders already held, and pushing the order below is what makes the next call go past it.
  const long long id = orders::newOrderId(call.state, 2026100001);
  auto& orders = call.state.collection("orders");
  if (!orders.is_array()) orders = json::array();
  // The names and the price are copied from the offer, so a later change of the offer leaves the
  // order as it was bought. The total is rounded to the fen only here: 3 pieces at 0.0125 yuan are
  // 3.75 fen and become 4, while rounding the unit price first would give 3. The CancelAt in
  // "Private" is what orders::expireUnpaid looks at.
  json order = {{"OrderId", std::to_string(id)},
                {"BuyerId", params::text(user, "UserID")},
                {"BuyerName", params::text(user, "UserName")},
                {"SellerId", params::text(offer, "SellerId")},
                {"SellerName", params::text(offer, "SellerName")},
                {"BizOfferId", params::text(offer, "OfferNo")},
                {"GameId", params::text(offer, "GameRealId")},
                {"GameName", params::text(offer, "GameName")},
                {"GameAreaId", params::text(offer, "GameAreaRealId")},
                {"AreaName", params::text(offer, "GameAreaName")},
                {"GameServerId", params::text(offer, "GameServerRealId")},
                {"ServerName", params::text(offer, "GameServerName")},
                {"ServiceType", mode},
                {"BasicType", params::integer(offer, "BizofferBasicType").value_or(0)},
                {"CardType", 0},
                {"Name", params::text(offer, "Title")},
                {"OrderStatusValue", 0},
                {"PayStatus", 0},
                {"OrderFlowStatus", "等待付款"},
                {"OrderFlowStatusValue", 101},
                {"OrderPrice", money::number(unitPriceUnits(offer).value_or(0), money::kUnitPlaces)},
                {"Qty", quantity},
                {"PostSaleIndemnityFee", money::number(insurance, money::kFenPlaces)},
                {"TotalPrice", money::yuanText(money::nearestFen(total))},
                {"CreatedDate", times::messageTime(call.now)},
                {"Private", {{"CancelAt", call.now + kPayWindow}}}};
  // Written last, so a key of the same name would replace one set above. Callers must therefore
  // pass only the buyer's own fields, not whole request parameters.
  for (const auto& [key, value] : buyerData.items()) order[key] = value;
  orders.push_back(std::move(order));
  return id;
}

// ---- order configuration

Reply guaranteeConfig(Call& call) {
  const json& p = orderParameters(call);
  const json* offer = offerFor(call.state, params::text(p, "BizOfferId"), 1);
  if (!offer) return Reply::ok({{"IsSucceed", 0}, {"ErrorMessage", "商品不存在或已下架"}});
  const auto fields = terms::roleFieldsOf(call.state, *offer);
  // The offer is const, and reading a key with [] then requires that it exists, so offers have to
  // hold the title, the game names and the quantity. The insurance rate is sent as whole percent
  // here, 5, while consignmentConfig sends the same constant with two decimal places.
  json reply = {{"IsSucceed", 1},
                    {"ErrorMessage", ""},
                    {"BizOfferName", (*offer)["Title"]},
                    {"GameName", (*offer)["GameName"]},
                    {"GameAreaName", (*offer)["GameAreaName"]},
                    {"GameServerName", (*offer)["GameServerName"]},
                    {"GameRaceName", ""},
                    {"Quantity", (*offer)["Quantity"]},
                    {"BaoXianRate", money::number(kInsurancePercent, 0)},
                    {"BaoXianMinMoney", money::number(kInsuranceMinFen, money::kFenPlaces)},
                    {"BaoXianMaxMoney", money::number(kInsuranceMaxFen, money::kFenPlaces)},
                    {"BuyMode", json::object()},
                    {"BuyerGameRoles", json::array()}};
  // Each flag of the table is sent, with 0 for what is not asked, so that the reply has the same
  // keys for each offer.
  for (const auto& role : kRoleFlags) reply[role.flag] = asks(fields, role.field) ? 1 : 0;
  return Reply::ok(std::move(reply));
}

Reply consignmentConfig(Call& call) {
  const json& p = orderParameters(call);
  const json* offer = offerFor(call.state, params::text(p, "bizofferId"), 2);
  if (!offer) return Reply::ok({{"ErrMessage", "商品不存在或已下架"}, {"ObjectData", nullptr}});
  // The three names are joined into a single text, "game/area/server", for the GameInfo item.
  std::string game = params::text(*offer, "GameName") + "/" + params::text(*offer, "GameAreaName") + "/" +
                     params::text(*offer, "GameServerName");
  // The form goes out as a list of items instead of fixed keys. RoleGrade is in the list either
  // way and only its title tells the cases apart: a GameRealId of 7 gives it a title, 8 leaves it
  // empty.
  json items = json::array({{{"ItemName", "BizOfferName"}, {"ItemValue", (*offer)["Title"]}, {"ItemTitle", "商品名称"}},
                            {{"ItemName", "UnitPrice"}, {"ItemValue", money::twoDecimals(unitPriceUnits(*offer).value_or(0), money::kUnitsPerYuan)}, {"ItemTitle", "单价"}},
                            {{"ItemName", "GameInfo"}, {"ItemValue", game}, {"ItemTitle", "游戏区服"}},
                            {{"ItemName", "Quantity"}, {"ItemValue", (*offer)["Quantity"]}, {"ItemTitle", "库存"}},
                            {{"ItemName", "PostSaleIndemnity"}, {"ItemValue", "1"}, {"ItemTitle", "交易保险"}},
                            {{"ItemName", "PostSaleIndemnityRate"}, {"ItemValue", money::number(kInsurancePercent, 2)}, {"ItemTitle", ""}},
                            {{"ItemName", "MinPostSalePrice"}, {"ItemValue", money::number(kInsuranceMinFen, money::kFenPlaces)}, {"ItemTitle", ""}},
                            {{"ItemName", "MaxPostSalePrice"}, {"ItemValue", money::number(kInsuranceMaxFen, money::kFenPlaces)}, {"ItemTitle", ""}},
                            {{"ItemName", "ReceivingRole"}, {"ItemValue", ""}, {"ItemTitle", "收货角色"}},
                            {{"ItemName", "RoleGrade"}, {"ItemValue", ""}, {"ItemTitle", asksGrade(*offer) ? "角色等级" : ""}},
                            {{"ItemName", "BuyerQQ"}, {"ItemValue", ""}, {"ItemTitle", "QQ号码"}},
                            {{"ItemName", "BuyerTel"}, {"ItemValue", ""}, {"ItemTitle", "联系电话"}},
                            {{"ItemName", "BuyMode"}, {"ItemValue", "1"}, {"ItemTitle", "购买方式"}}});
  return Reply::ok({{"ErrMessage", ""}, {"ObjectData", {{"Items", items}}}});
}

Reply accountConfig(Call& call) {
  // Unlike the other two configurations this one needs a login, since it has to compare the buyer
  // with the seller to refuse a seller's own offer.
  json* user = call.user();
  if (!user) return Reply::failure(status::kLoginInvalid);
  const json& p = orderParameters(call);
  const json* offer = offerFor(call.state, params::text(p, "BizOfferId"), 5);
  if (!offer) return Reply::ok({{"IsSucceed", 0}, {"ErrorMessage", "商品不存在或已下架"}});
  if (params::text(*offer, "SellerId") == params::text(*user, "UserID"))
    return Reply::ok({{"IsSucceed", 0}, {"ErrorMessage", "不能购买自己的商品"}});
  // IncrementConfigs comes from the same terms::servicesOf list against which accountCreate checks
  // the chosen services, so an id offered here is known there.
  return Reply::ok({{"IsSucceed", 1},
                    {"ErrorMessage", ""},
                    {"BizOfferId", (*offer)["OfferNo"]},
                    {"BizOferName", (*offer)["Title"]},
                    {"GameName", (*offer)["GameName"]},
                    {"GameAreaName", (*offer)["GameAreaName"]},
                    {"GameServerName", (*offer)["GameServerName"]},
                    {"GameRaceName", ""},
                    {"Price", money::number(unitPriceUnits(*offer).value_or(0), money::kUnitPlaces)},
                    {"BaoXianRate", money::number(kInsurancePercent, 0)},
                    {"BaoXianMinMoney", money::number(kInsuranceMinFen, money::kFenPlaces)},
                    {"BaoXianMaxMoney", money::number(kInsuranceMaxFen, money::kFenPlaces)},
                    {"IsSupportTel", 1},
                    {"IsSupportQQ", 1},
                    {"IncrementConfigs", terms::servicesOf(call.state, params::text(*offer, "OfferNo"))}});
}

// ---- order creation

struct Purchase {
  // Null only when refusal is set, so it may be followed once refusal has been found empty.
  const json* offer = nullptr;
  long long quantity = 0;
  long long amount = 0;  // the goods, in 1/10000 yuan
  // Empty as long as nothing stands against the purchase. The creation methods write their own
  // reasons here too.
  std::string refusal;
};

// The offer is checked first because the other checks read it. After an early return quantity and
// amount are still 0, and the callers can go on calculating with them before they look at the
// refusal.
Purchase checkPurchase(Call& call, const json& user, const std::string& offerNo, const json& quantity, int mode) {
  Purchase purchase;
  purchase.offer = offerFor(call.state, offerNo, mode);
  if (!purchase.offer) {
    purchase.refusal = "商品不存在或已下架";
    return purchase;
  }
  if (params::text(*purchase.offer, "SellerId") == params::text(user, "UserID")) {
    purchase.refusal = "不能购买自己的商品";
    return purchase;
  }
  const auto price = unitPriceUnits(*purchase.offer);
  // An offer whose price cannot be read is answered as if it were not on sale.
  if (!price) {
    purchase.refusal = "商品不存在或已下架";
    return purchase;
  }
  // A quantity that was not given means 1, which accountCreate uses by passing null. One that is
  // no whole number becomes 0 and is refused below.
  purchase.quantity = quantity.is_null() ? 1 : params::integerOf(quantity).value_or(0);
  const auto amount = money::times(*price, purchase.quantity);
  // An offer without a Quantity has one piece. With 3 in stock, a request for 4 is refused
  // although its amount can be calculated; a product too large for an amount is refused with the
  // same text.
  if (purchase.quantity < 1 || purchase.quantity > params::integer(*purchase.offer, "Quantity").value_or(1) || !amount)
    purchase.refusal = "购买数量不正确";
  purchase.amount = amount.value_or(0);
  return purchase;
}

Reply guaranteeCreate(Call& call) {
  json* user = call.user();
  if (!user) return Reply::failure(status::kLoginInvalid);
  const json& p = orderParameters(call);
  if (params::text(p, "UserId") != params::text(*user, "UserID"))
    return Reply::ok({{"IsSucceed", 0}, {"ErrorMessage", "用户信息不符"}});
  // A missing Quantity is handed on as null, which checkPurchase takes as one piece.
  Purchase purchase = checkPurchase(call, *user, params::text(p, "BizOfferId"), p.value("Quantity", json()), 1);
  json buyerData = {{"BuyerTel", params::text(p, "BuyerTel")}, {"BuyerQQ", params::text(p, "BuyerQQ")}};
  // The role fields depend on the offer, which may be null after a refusal, so they are looked at
  // only when there is none.
  if (purchase.refusal.empty()) {
    const auto fields = terms::roleFieldsOf(call.state, *purchase.offer);
    for (const auto& role : kRoleFlags) {
      // Fields without a parameter, like RoleReputation, are skipped. The first empty value ends
      // the loop, so the refusal names one field at a time.
      if (!role.parameter || !asks(fields, role.field)) continue;
      const std::string value = params::text(p, role.parameter);
      if (value.empty()) {
        purchase.refusal = role.refusal;
        break;
      }
      buyerData[role.parameter] = value;
    }
  }
  // Also calculated for a refused purchase, where the amount may be 0 and the result is not used.
  const long long insurance = params::isTrue(p, "IsBuyerBaoXian") ? insuranceFen(purchase.amount) : 0;
  const auto total = orderTotal(purchase.amount, insurance, 0);
  if (purchase.refusal.empty() && !total) purchase.refusal = "购买数量不正确";
  // Has to come before addOrder: past this line both the offer and the total are known to exist,
  // and both are dereferenced there.
  if (!purchase.refusal.empty()) return Reply::ok({{"IsSucceed", 0}, {"ErrorMessage", purchase.refusal}});
  const long long id = addOrder(call, *purchase.offer, *user, 1, purchase.quantity, *total, insurance, buyerData);
  // The id is sent as a number, while the stored order holds it as a text.
  return Reply::ok({{"IsSucceed", 1}, {"ErrorMessage", ""}, {"OrderId", id}, {"Key", ""}});
}

Reply consignmentCreate(Call& call) {
  json* user = call.user();
  if (!user) return Reply::failure(status::kLoginInvalid);
  const json& p = orderParameters(call);
  Purchase purchase = checkPurchase(call, *user, params::text(p, "bizofferId"), p.value("Quantity", json()), 2);
  // The earlier refusal is kept when there is one, so the buyer reads the first reason found and
  // not the last.
  if (purchase.refusal.empty() && params::text(p, "buyerGameRole").empty()) purchase.refusal = "请填写收货角色";
  const long long insurance = params::isTrue(p, "isPostSaleIndemnity") ? insuranceFen(purchase.amount) : 0;
  const auto total = orderTotal(purchase.amount, insurance, 0);
  if (purchase.refusal.empty() && !total) purchase.refusal = "购买数量不正确";
  if (!purchase.refusal.empty()) return Reply::ok({{"ErrMessage", purchase.refusal}, {"ObjectData", nullptr}});
  // The request names these fields differently (buyerGameRole, buyerTelephone, buyerQQ); they are
  // stored under the keys that the other creation methods use, so readers of orders need not know
  // the mode.
  const long long id = addOrder(call, *purchase.offer, *user, 2, purchase.quantity, *total, insurance,
                                {{"BuyerGameRole", params::text(p, "buyerGameRole")},
                                 {"BuyerTel", params::text(p, "buyerTelephone")},
                                 {"BuyerQQ", params::text(p, "buyerQQ")}});
  return Reply::ok({{"ErrMessage", ""}, {"ObjectData", {{"OrderId", id}, {"ServiceType", 2}}}});
}

Reply accountCreate(Call& call) {
  json* user = call.user();
  if (!user) return Reply::failure(status::kLoginInvalid);
  const json& p = orderParameters(call);
  if (params::text(p, "UserId") != params::text(*user, "UserID"))
    return Reply::ok({{"IsSucceed", 0}, {"ErrorMessage", "用户信息不符"}});
  // Null stands for the quantity: an account is sold as one piece, and addOrder below gets the 1
  // directly.
  Purchase purchase = checkPurchase(call, *user, params::text(p, "BizOfferId"), json(), 5);
  if (purchase.refusal.empty() && !validMobile(params::text(p, "BuyerTel"))) purchase.refusal = "请填写正确的手机号码";
  if (purchase.refusal.empty() && params::text(p, "BuyerQQ").empty()) purchase.refusal = "请填写QQ号码";
  // Each service is charged once, however often the request names it. A sum beyond what an
  // amount can be stays beyond it, and the order is refused below.
  long long extrasFen = 0;
  std::set<std::string> charged;
  json chosen = p.value("IncrementItems", json::array());
  if (!chosen.is_array()) chosen = json::array();
  // The price of a service is taken from the offer's own list and the request contributes only the
  // Id, so a price sent along has no effect.
  const json offered = terms::servicesOf(call.state, params::text(p, "BizOfferId"));
  for (const auto& item : chosen) {
    bool known = false;
    for (const auto& service : offered) {
      if (params::text(item, "Id") != params::text(service, "Id")) continue;
      known = true;
      // insert tells whether the id is new. A service of 500 fen named twice adds 500 the first
      // time and nothing the second, but the needed information is checked for both entries.
      if (charged.insert(params::text(service, "Id")).second)
        extrasFen = money::plus(extrasFen, terms::fenOf(service.value("Price", json())).value_or(0)).value_or(money::kLimitUnits);
      const json needs = item.value("NeedInfo", json::array());
      for (const auto& need : needs.is_array() ? needs : json::array())
        if (params::text(need, "Value").empty()) purchase.refusal = "请完善增值服务信息";
    }
    if (!known) purchase.refusal = "增值服务不存在";
  }
  // The insurance covers the goods only, not the services. An account of 500 yuan with 10 yuan of
  // services is insured for 25 yuan and costs 535 in all.
  const long long insurance = params::isTrue(p, "IsBuyerBaoXian") ? insuranceFen(purchase.amount) : 0;
  const auto total = orderTotal(purchase.amount, insurance, extrasFen);
  // The goods amount alone has passed checkPurchase, so a missing total at this point comes from
  // the fees added to it.
  if (purchase.refusal.empty() && !total) purchase.refusal = "商品不存在或已下架";
  if (!purchase.refusal.empty()) return Reply::ok({{"IsSucceed", 0}, {"ErrorMessage", purchase.refusal}});
  // The chosen services are stored as the request sent them, repeated entries included; what was
  // charged for them is contained only in the total.
  const long long id = addOrder(call, *purchase.offer, *user, 5, 1, *total, insurance,
                                {{"BuyerTel", params::text(p, "BuyerTel")},
                                 {"BuyerQQ", params::text(p, "BuyerQQ")},
                                 {"IncrementItems", chosen}});
  return Reply::ok({{"IsSucceed", 1}, {"ErrorMessage", ""}, {"OrderId", id}, {"ServiceType", 5}});
}

}  // namespace

// The names pair up by mode: orderconfig.get with order.create for 1, the two gold methods for 2
// and the two trade.id methods for 5. A change to what a creation demands belongs in its
// configuration as well.
void registerOrderPlaceMethods(Marketplace& marketplace) {
  marketplace.registerMethod("zamet.trade.orderconfig.get", "1.0", guaranteeConfig);
  marketplace.registerMethod("Zamet.trade.order.gold.desc", "2.0", consignmentConfig);
  marketplace.registerMethod("zamet.trade.id.orderconfig.get", "2.0", accountConfig);
  marketplace.registerMethod("zamet.trade.order.create", "1.0", guaranteeCreate);
  marketplace.registerMethod("Zamet.trade.order.gold.post", "2.0", consignmentCreate);
  marketplace.registerMethod("zamet.trade.id.order.create", "1.0", accountCreate);
}

}  // namespace vorn::sim
