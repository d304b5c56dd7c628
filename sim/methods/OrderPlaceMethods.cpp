#include "sim/methods/OrderPlaceMethods.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <regex>
#include <set>
#include <vector>

#include <nlohmann/json.hpp>

#include "sim/Marketplace.h"
#include "sim/MarketplaceState.h"
#include "sim/Method.h"
#include "sim/methods/OrderTerms.h"
#include "sim/methods/OrderFollowMethods.h"
#include "sim/methods/Params.h"
#include "sim/methods/TimeTexts.h"

namespace vorn::sim {

using nlohmann::json;

namespace {

// Insurance terms of every offer: 5 % of the goods amount, at least 1 and at most 100 yuan.
constexpr double kInsuranceRate = 0.05;
constexpr double kInsuranceMin = 1;
constexpr double kInsuranceMax = 100;
// Unpaid orders are cancelled this long after they were created.
constexpr double kPayWindow = 1800;

const json& orderParameters(const Call& call) {
  static const json kNone = json::object();
  return call.paraInfo.is_object() ? call.paraInfo : kNone;
}

// The offer on sale with that number and trading mode, or nullptr.
const json* offerFor(MarketplaceState& state, const std::string& offerNo, int mode) {
  if (offerNo.empty()) return nullptr;
  for (const auto& offer : state.collection("offers")) {
    if (!offer.is_object() || params::text(offer, "OfferNo") != offerNo) continue;
    if (params::integer(offer, "TradingType").value_or(0) != mode || params::isTrue(offer, "IsOffline")) return nullptr;
    return &offer;
  }
  return nullptr;
}

double unitPriceYuan(const json& offer) { return params::integer(offer, "UnitPrice").value_or(0) / 10000.0; }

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
  const char* parameter;
  const char* refusal;
};
const RoleFlag kRoleFlags[] = {
    {"ReceivingRole", "IsSupportRole", "BuyerGameRole", "请填写收货角色"},
    {"BattleNetId", "IsShowPassport", "Passport", "请填写战网通行证"},
    {"BattleNickName", "IsShowNickname", "NickName", "请填写战网昵称"},
    {"RoleReputation", "IsRoleReputation", nullptr, nullptr},
    {"RoleGrade", "IsSupportRoleGrade", "RoleGrade", "请填写角色等级"},
    {"RoleId", "IsSupportRoleId", "RoleNumId", "请填写角色数字ID"},
    {"GameAccount", "IsSupportGameAccount", "Gameaccount", "请填写游戏帐号"},
};

double insuranceFee(double amount) {
  double fee = std::min(std::max(amount * kInsuranceRate, kInsuranceMin), kInsuranceMax);
  return std::ceil(fee * 100 - 1e-6) / 100;
}

std::string money(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

bool validMobile(const std::string& text) {
  static const std::regex mobile("^1[3-9][0-9]{9}$");
  return std::regex_match(text, mobile);
}

// Stores a new order waiting for payment and returns its id.
long long addOrder(Call& call, const json& offer, const json& user, int mode, long long quantity, double total,
                   double insurance, const json& buyerData) {
  const long long id = orders::newOrderId(call.state, 2026100001);
  auto& orders = call.state.collection("orders");
  if (!orders.is_array()) orders = json::array();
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
                {"OrderPrice", unitPriceYuan(offer)},
                {"Qty", quantity},
                {"PostSaleIndemnityFee", insurance},
                {"TotalPrice", money(total)},
                {"CreatedDate", times::messageTime(call.now)},
                {"Private", {{"CancelAt", call.now + kPayWindow}}}};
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
  json reply = {{"IsSucceed", 1},
                    {"ErrorMessage", ""},
                    {"BizOfferName", (*offer)["Title"]},
                    {"GameName", (*offer)["GameName"]},
                    {"GameAreaName", (*offer)["GameAreaName"]},
                    {"GameServerName", (*offer)["GameServerName"]},
                    {"GameRaceName", ""},
                    {"Quantity", (*offer)["Quantity"]},
                    {"BaoXianRate", kInsuranceRate * 100},
                    {"BaoXianMinMoney", kInsuranceMin},
                    {"BaoXianMaxMoney", kInsuranceMax},
                    {"BuyMode", json::object()},
                    {"BuyerGameRoles", json::array()}};
  for (const auto& role : kRoleFlags) reply[role.flag] = asks(fields, role.field) ? 1 : 0;
  return Reply::ok(std::move(reply));
}

Reply consignmentConfig(Call& call) {
  const json& p = orderParameters(call);
  const json* offer = offerFor(call.state, params::text(p, "bizofferId"), 2);
  if (!offer) return Reply::ok({{"ErrMessage", "商品不存在或已下架"}, {"ObjectData", nullptr}});
  std::string game = params::text(*offer, "GameName") + "/" + params::text(*offer, "GameAreaName") + "/" +
                     params::text(*offer, "GameServerName");
  json items = json::array({{{"ItemName", "BizOfferName"}, {"ItemValue", (*offer)["Title"]}, {"ItemTitle", "商品名称"}},
                            {{"ItemName", "UnitPrice"}, {"ItemValue", money(unitPriceYuan(*offer))}, {"ItemTitle", "单价"}},
                            {{"ItemName", "GameInfo"}, {"ItemValue", game}, {"ItemTitle", "游戏区服"}},
                            {{"ItemName", "Quantity"}, {"ItemValue", (*offer)["Quantity"]}, {"ItemTitle", "库存"}},
                            {{"ItemName", "PostSaleIndemnity"}, {"ItemValue", "1"}, {"ItemTitle", "交易保险"}},
                            {{"ItemName", "PostSaleIndemnityRate"}, {"ItemValue", kInsuranceRate}, {"ItemTitle", ""}},
                            {{"ItemName", "MinPostSalePrice"}, {"ItemValue", kInsuranceMin}, {"ItemTitle", ""}},
                            {{"ItemName", "MaxPostSalePrice"}, {"ItemValue", kInsuranceMax}, {"ItemTitle", ""}},
                            {{"ItemName", "ReceivingRole"}, {"ItemValue", ""}, {"ItemTitle", "收货角色"}},
                            {{"ItemName", "RoleGrade"}, {"ItemValue", ""}, {"ItemTitle", asksGrade(*offer) ? "角色等级" : ""}},
                            {{"ItemName", "BuyerQQ"}, {"ItemValue", ""}, {"ItemTitle", "QQ号码"}},
                            {{"ItemName", "BuyerTel"}, {"ItemValue", ""}, {"ItemTitle", "联系电话"}},
                            {{"ItemName", "BuyMode"}, {"ItemValue", "1"}, {"ItemTitle", "购买方式"}}});
  return Reply::ok({{"ErrMessage", ""}, {"ObjectData", {{"Items", items}}}});
}

Reply accountConfig(Call& call) {
  json* user = call.user();
  if (!user) return Reply::failure(status::kLoginInvalid);
  const json& p = orderParameters(call);
  const json* offer = offerFor(call.state, params::text(p, "BizOfferId"), 5);
  if (!offer) return Reply::ok({{"IsSucceed", 0}, {"ErrorMessage", "商品不存在或已下架"}});
  if (params::text(*offer, "SellerId") == params::text(*user, "UserID"))
    return Reply::ok({{"IsSucceed", 0}, {"ErrorMessage", "不能购买自己的商品"}});
  return Reply::ok({{"IsSucceed", 1},
                    {"ErrorMessage", ""},
                    {"BizOfferId", (*offer)["OfferNo"]},
                    {"BizOferName", (*offer)["Title"]},
                    {"GameName", (*offer)["GameName"]},
                    {"GameAreaName", (*offer)["GameAreaName"]},
                    {"GameServerName", (*offer)["GameServerName"]},
                    {"GameRaceName", ""},
                    {"Price", unitPriceYuan(*offer)},
                    {"BaoXianRate", kInsuranceRate * 100},
                    {"BaoXianMinMoney", kInsuranceMin},
                    {"BaoXianMaxMoney", kInsuranceMax},
                    {"IsSupportTel", 1},
                    {"IsSupportQQ", 1},
                    {"IncrementConfigs", terms::servicesOf(call.state, params::text(*offer, "OfferNo"))}});
}

// ---- order creation

struct Purchase {
  const json* offer = nullptr;
  long long quantity = 0;
  std::string refusal;
};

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
  purchase.quantity = quantity.is_null() ? 1 : params::integerOf(quantity).value_or(0);
  if (purchase.quantity < 1 || purchase.quantity > params::integer(*purchase.offer, "Quantity").value_or(1))
    purchase.refusal = "购买数量不正确";
  return purchase;
}

Reply guaranteeCreate(Call& call) {
  json* user = call.user();
  if (!user) return Reply::failure(status::kLoginInvalid);
  const json& p = orderParameters(call);
  if (params::text(p, "UserId") != params::text(*user, "UserID"))
    return Reply::ok({{"IsSucceed", 0}, {"ErrorMessage", "用户信息不符"}});
  Purchase purchase = checkPurchase(call, *user, params::text(p, "BizOfferId"), p.value("Quantity", json()), 1);
  json buyerData = {{"BuyerTel", params::text(p, "BuyerTel")}, {"BuyerQQ", params::text(p, "BuyerQQ")}};
  if (purchase.refusal.empty()) {
    const auto fields = terms::roleFieldsOf(call.state, *purchase.offer);
    for (const auto& role : kRoleFlags) {
      if (!role.parameter || !asks(fields, role.field)) continue;
      const std::string value = params::text(p, role.parameter);
      if (value.empty()) {
        purchase.refusal = role.refusal;
        break;
      }
      buyerData[role.parameter] = value;
    }
  }
  if (!purchase.refusal.empty()) return Reply::ok({{"IsSucceed", 0}, {"ErrorMessage", purchase.refusal}});
  const double amount = unitPriceYuan(*purchase.offer) * purchase.quantity;
  const double insurance = params::isTrue(p, "IsBuyerBaoXian") ? insuranceFee(amount) : 0;
  const long long id = addOrder(call, *purchase.offer, *user, 1, purchase.quantity, amount + insurance, insurance, buyerData);
  return Reply::ok({{"IsSucceed", 1}, {"ErrorMessage", ""}, {"OrderId", id}, {"Key", ""}});
}

Reply consignmentCreate(Call& call) {
  json* user = call.user();
  if (!user) return Reply::failure(status::kLoginInvalid);
  const json& p = orderParameters(call);
  Purchase purchase = checkPurchase(call, *user, params::text(p, "bizofferId"), p.value("Quantity", json()), 2);
  if (purchase.refusal.empty() && params::text(p, "buyerGameRole").empty()) purchase.refusal = "请填写收货角色";
  if (!purchase.refusal.empty()) return Reply::ok({{"ErrMessage", purchase.refusal}, {"ObjectData", nullptr}});
  const double amount = unitPriceYuan(*purchase.offer) * purchase.quantity;
  const double insurance = params::isTrue(p, "isPostSaleIndemnity") ? insuranceFee(amount) : 0;
  const long long id = addOrder(call, *purchase.offer, *user, 2, purchase.quantity, amount + insurance, insurance,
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
  Purchase purchase = checkPurchase(call, *user, params::text(p, "BizOfferId"), json(), 5);
  if (purchase.refusal.empty() && !validMobile(params::text(p, "BuyerTel"))) purchase.refusal = "请填写正确的手机号码";
  if (purchase.refusal.empty() && params::text(p, "BuyerQQ").empty()) purchase.refusal = "请填写QQ号码";
  // Each service is charged once, however often the request names it.
  long long extrasFen = 0;
  std::set<std::string> charged;
  json chosen = p.value("IncrementItems", json::array());
  if (!chosen.is_array()) chosen = json::array();
  const json offered = terms::servicesOf(call.state, params::text(p, "BizOfferId"));
  for (const auto& item : chosen) {
    bool known = false;
    for (const auto& service : offered) {
      if (params::text(item, "Id") != params::text(service, "Id")) continue;
      known = true;
      if (charged.insert(params::text(service, "Id")).second)
        extrasFen += terms::fenOf(service.value("Price", json())).value_or(0);
      const json needs = item.value("NeedInfo", json::array());
      for (const auto& need : needs.is_array() ? needs : json::array())
        if (params::text(need, "Value").empty()) purchase.refusal = "请完善增值服务信息";
    }
    if (!known) purchase.refusal = "增值服务不存在";
  }
  if (!purchase.refusal.empty()) return Reply::ok({{"IsSucceed", 0}, {"ErrorMessage", purchase.refusal}});
  const double amount = unitPriceYuan(*purchase.offer);
  const double insurance = params::isTrue(p, "IsBuyerBaoXian") ? insuranceFee(amount) : 0;
  const double extras = static_cast<double>(extrasFen) / 100;
  const long long id = addOrder(call, *purchase.offer, *user, 5, 1, amount + insurance + extras, insurance,
                                {{"BuyerTel", params::text(p, "BuyerTel")},
                                 {"BuyerQQ", params::text(p, "BuyerQQ")},
                                 {"IncrementItems", chosen}});
  return Reply::ok({{"IsSucceed", 1}, {"ErrorMessage", ""}, {"OrderId", id}, {"ServiceType", 5}});
}

}  // namespace

void registerOrderPlaceMethods(Marketplace& marketplace) {
  marketplace.registerMethod("zamet.trade.orderconfig.get", "1.0", guaranteeConfig);
  marketplace.registerMethod("Zamet.trade.order.gold.desc", "2.0", consignmentConfig);
  marketplace.registerMethod("zamet.trade.id.orderconfig.get", "2.0", accountConfig);
  marketplace.registerMethod("zamet.trade.order.create", "1.0", guaranteeCreate);
  marketplace.registerMethod("Zamet.trade.order.gold.post", "2.0", consignmentCreate);
  marketplace.registerMethod("zamet.trade.id.order.create", "1.0", accountCreate);
}

}  // namespace vorn::sim
