#include "sim/methods/OrderPlaceMethods.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <regex>

#include <nlohmann/json.hpp>

#include "sim/Marketplace.h"
#include "sim/MarketplaceState.h"
#include "sim/Method.h"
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

const json& parameters(const Call& call) {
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

double yuan(const json& offer) { return params::integer(offer, "UnitPrice").value_or(0) / 10000.0; }

// Guarantee trades ask the role's level in games of odd id, and the role's id in games whose id
// ends in 5; every trade asks the role's name.
bool asksGrade(const json& offer) { return params::integer(offer, "GameRealId").value_or(0) % 2 == 1; }
bool asksRoleId(const json& offer) { return params::integer(offer, "GameRealId").value_or(0) % 10 == 5; }

double insuranceFee(double amount) {
  double fee = std::min(std::max(amount * kInsuranceRate, kInsuranceMin), kInsuranceMax);
  return std::ceil(fee * 100 - 1e-6) / 100;
}

json services() {
  return json::array(
      {{{"Id", "1"},
        {"Name", "角色分离"},
        {"Price", "20"},
        {"BuyerExplain", "<p>把帐号里的一个角色<b>分离</b>到您自己的帐号。</p>"},
        {"PageHint", "<p>请填写要分离的角色</p>"},
        {"NeedInfo", json::array({{{"Key", "角色名"}}, {{"Key", "接收帐号"}}})}},
       {{"Id", "2"},
        {"Name", "修改战网"},
        {"Price", "10"},
        {"BuyerExplain", "交易完成后为您修改战网通行证"},
        {"PageHint", "客服将在一个工作日内完成"},
        {"NeedInfo", json::array({{{"Key", "新战网通行证"}}})}}});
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

// The next numeric id of a collection's key, starting at `first`.
long long nextId(const json& list, const char* key, long long first) {
  long long next = first;
  for (const auto& entry : list)
    if (entry.is_object()) next = std::max(next, params::integer(entry, key).value_or(0) + 1);
  return next;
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
                {"OrderPrice", yuan(offer)},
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
  const json& p = parameters(call);
  const json* offer = offerFor(call.state, params::text(p, "BizOfferId"), 1);
  if (!offer) return Reply::ok({{"IsSucceed", 0}, {"ErrorMessage", "商品不存在或已下架"}});
  return Reply::ok({{"IsSucceed", 1},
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
                    {"IsSupportRole", 1},
                    {"IsShowPassport", 0},
                    {"IsShowNickname", 0},
                    {"IsRoleReputation", 0},
                    {"IsSupportRoleGrade", asksGrade(*offer) ? 1 : 0},
                    {"IsSupportRoleId", asksRoleId(*offer) ? 1 : 0},
                    {"IsSupportGameAccount", 0},
                    {"BuyMode", json::object()},
                    {"BuyerGameRoles", json::array()}});
}

Reply consignmentConfig(Call& call) {
  const json& p = parameters(call);
  const json* offer = offerFor(call.state, params::text(p, "bizofferId"), 2);
  if (!offer) return Reply::ok({{"ErrMessage", "商品不存在或已下架"}, {"ObjectData", nullptr}});
  std::string game = params::text(*offer, "GameName") + "/" + params::text(*offer, "GameAreaName") + "/" +
                     params::text(*offer, "GameServerName");
  json items = json::array({{{"ItemName", "BizOfferName"}, {"ItemValue", (*offer)["Title"]}, {"ItemTitle", "商品名称"}},
                            {{"ItemName", "UnitPrice"}, {"ItemValue", money(yuan(*offer))}, {"ItemTitle", "单价"}},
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
  const json& p = parameters(call);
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
                    {"Price", yuan(*offer)},
                    {"BaoXianRate", kInsuranceRate * 100},
                    {"BaoXianMinMoney", kInsuranceMin},
                    {"BaoXianMaxMoney", kInsuranceMax},
                    {"IsSupportTel", 1},
                    {"IsSupportQQ", 1},
                    {"IncrementConfigs", services()}});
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
  const json& p = parameters(call);
  if (params::text(p, "UserId") != params::text(*user, "UserID"))
    return Reply::ok({{"IsSucceed", 0}, {"ErrorMessage", "用户信息不符"}});
  Purchase purchase = checkPurchase(call, *user, params::text(p, "BizOfferId"), p.value("Quantity", json()), 1);
  if (purchase.refusal.empty() && params::text(p, "BuyerGameRole").empty()) purchase.refusal = "请填写收货角色";
  if (purchase.refusal.empty() && asksGrade(*purchase.offer) && params::text(p, "RoleGrade").empty())
    purchase.refusal = "请填写角色等级";
  if (!purchase.refusal.empty()) return Reply::ok({{"IsSucceed", 0}, {"ErrorMessage", purchase.refusal}});
  const double amount = yuan(*purchase.offer) * purchase.quantity;
  const double insurance = params::isTrue(p, "IsBuyerBaoXian") ? insuranceFee(amount) : 0;
  const long long id = addOrder(call, *purchase.offer, *user, 1, purchase.quantity, amount + insurance, insurance,
                                {{"BuyerGameRole", params::text(p, "BuyerGameRole")},
                                 {"BuyerTel", params::text(p, "BuyerTel")},
                                 {"BuyerQQ", params::text(p, "BuyerQQ")}});
  return Reply::ok({{"IsSucceed", 1}, {"ErrorMessage", ""}, {"OrderId", id}, {"Key", ""}});
}

Reply consignmentCreate(Call& call) {
  json* user = call.user();
  if (!user) return Reply::failure(status::kLoginInvalid);
  const json& p = parameters(call);
  Purchase purchase = checkPurchase(call, *user, params::text(p, "bizofferId"), p.value("Quantity", json()), 2);
  if (purchase.refusal.empty() && params::text(p, "buyerGameRole").empty()) purchase.refusal = "请填写收货角色";
  if (!purchase.refusal.empty()) return Reply::ok({{"ErrMessage", purchase.refusal}, {"ObjectData", nullptr}});
  const double amount = yuan(*purchase.offer) * purchase.quantity;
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
  const json& p = parameters(call);
  if (params::text(p, "UserId") != params::text(*user, "UserID"))
    return Reply::ok({{"IsSucceed", 0}, {"ErrorMessage", "用户信息不符"}});
  Purchase purchase = checkPurchase(call, *user, params::text(p, "BizOfferId"), json(), 5);
  if (purchase.refusal.empty() && !validMobile(params::text(p, "BuyerTel"))) purchase.refusal = "请填写正确的手机号码";
  if (purchase.refusal.empty() && params::text(p, "BuyerQQ").empty()) purchase.refusal = "请填写QQ号码";
  double extras = 0;
  json chosen = p.value("IncrementItems", json::array());
  if (!chosen.is_array()) chosen = json::array();
  for (const auto& item : chosen) {
    bool known = false;
    for (const auto& service : services()) {
      if (params::text(item, "Id") != params::text(service, "Id")) continue;
      known = true;
      extras += params::numberOf(service["Price"]).value_or(0);
      const json needs = item.value("NeedInfo", json::array());
      for (const auto& need : needs.is_array() ? needs : json::array())
        if (params::text(need, "Value").empty()) purchase.refusal = "请完善增值服务信息";
    }
    if (!known) purchase.refusal = "增值服务不存在";
  }
  if (!purchase.refusal.empty()) return Reply::ok({{"IsSucceed", 0}, {"ErrorMessage", purchase.refusal}});
  const double amount = yuan(*purchase.offer);
  const double insurance = params::isTrue(p, "IsBuyerBaoXian") ? insuranceFee(amount) : 0;
  const long long id = addOrder(call, *purchase.offer, *user, 5, 1, amount + insurance + extras, insurance,
                                {{"BuyerTel", params::text(p, "BuyerTel")},
                                 {"BuyerQQ", params::text(p, "BuyerQQ")},
                                 {"IncrementItems", chosen}});
  return Reply::ok({{"IsSucceed", 1}, {"ErrorMessage", ""}, {"OrderId", id}, {"ServiceType", 5}});
}

// ---- receiving roles

const char* const kRoleFields[] = {"ReceivingRole", "RoleGrade",  "BuyerTel", "BuyerQQ",       "GameAccount",
                                   "BattleNetId",   "RoleId",     "RoleReputation", "BattleNickName"};

json& roles(MarketplaceState& state) {
  auto& list = state.collection("receiverinfos");
  if (!list.is_array()) list = json::array();
  return list;
}

json* ownRole(Call& call, const json& user, const std::string& id) {
  for (auto& role : roles(call.state))
    if (params::text(role, "Id") == id && !id.empty()) return params::text(role, "UserId") == params::text(user, "UserID") ? &role : nullptr;
  return nullptr;
}

void writeRole(json& role, const json& p) {
  for (const char* key : {"GameId", "AreaId", "ServiceId"})
    if (p.contains(key)) role[key] = params::text(p, key);
  for (const char* key : kRoleFields)
    if (p.contains(key)) role[key] = params::text(p, key);
}

Reply roleReply(int code, const std::string& message, json response) {
  return Reply::ok({{"code", code}, {"message", message}, {"Response", std::move(response)}});
}

Reply rolesOfUser(Call& call) {
  json* user = call.user();
  if (!user) return Reply::failure(status::kLoginInvalid);
  json groups = json::array();
  std::map<std::string, std::size_t> groupOfGame;
  for (const auto& role : roles(call.state)) {
    if (params::text(role, "UserId") != params::text(*user, "UserID")) continue;
    const std::string game = params::text(role, "GameId");
    auto [it, added] = groupOfGame.emplace(game, groups.size());
    if (added) groups.push_back(json::array());
    groups[it->second].push_back(role);
  }
  return roleReply(0, "", std::move(groups));
}

Reply rolesOfPlace(Call& call) {
  json* user = call.user();
  if (!user) return Reply::failure(status::kLoginInvalid);
  const json& p = parameters(call);
  json list = json::array();
  for (const auto& role : roles(call.state)) {
    if (params::text(role, "UserId") != params::text(*user, "UserID")) continue;
    if (params::text(role, "GameId") != params::text(p, "GameId") || params::text(role, "AreaId") != params::text(p, "AreaId") ||
        params::text(role, "ServiceId") != params::text(p, "ServiceId"))
      continue;
    list.push_back(role);
  }
  return roleReply(0, "", std::move(list));
}

Reply createRole(Call& call) {
  json* user = call.user();
  if (!user) return Reply::failure(status::kLoginInvalid);
  const json& p = parameters(call);
  if (params::text(p, "GameId").empty()) return roleReply(1, "请选择游戏", json::object());
  json role = {{"Id", std::to_string(nextId(roles(call.state), "Id", 1))}, {"UserId", params::text(*user, "UserID")}};
  writeRole(role, p);
  roles(call.state).push_back(role);
  return roleReply(0, "", {{"Id", role["Id"]}, {"UserId", role["UserId"]}});
}

Reply updateRole(Call& call) {
  json* user = call.user();
  if (!user) return Reply::failure(status::kLoginInvalid);
  const json& p = parameters(call);
  json* role = ownRole(call, *user, params::text(p, "Id"));
  if (!role) return roleReply(1, "收货信息不存在", 0);
  writeRole(*role, p);
  return roleReply(0, "", 1);
}

Reply deleteRole(Call& call) {
  json* user = call.user();
  if (!user) return Reply::failure(status::kLoginInvalid);
  const json& p = parameters(call);
  json* role = ownRole(call, *user, params::text(p, "Id"));
  if (!role) return roleReply(1, "收货信息不存在", 0);
  auto& list = roles(call.state);
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (&*it == role) {
      list.erase(it);
      break;
    }
  }
  return roleReply(0, "", 1);
}

}  // namespace

void registerOrderPlaceMethods(Marketplace& marketplace) {
  marketplace.registerMethod("zamet.trade.orderconfig.get", "1.0", guaranteeConfig);
  marketplace.registerMethod("Zamet.trade.order.gold.desc", "2.0", consignmentConfig);
  marketplace.registerMethod("zamet.trade.id.orderconfig.get", "2.0", accountConfig);
  marketplace.registerMethod("zamet.trade.order.create", "1.0", guaranteeCreate);
  marketplace.registerMethod("Zamet.trade.order.gold.post", "2.0", consignmentCreate);
  marketplace.registerMethod("zamet.trade.id.order.create", "1.0", accountCreate);
  marketplace.registerMethod("zamet.mobileservice.receiverinfo.user.get", "1.0", rolesOfUser);
  marketplace.registerMethod("zamet.mobileservice.receiverinfo.info.get", "1.0", rolesOfPlace);
  marketplace.registerMethod("zamet.mobileservice.receiverinfo.create", "1.0", createRole);
  marketplace.registerMethod("zamet.mobileservice.receiverinfo.update", "1.0", updateRole);
  marketplace.registerMethod("zamet.mobileservice.receiverinfo.delete", "1.0", deleteRole);
}

}  // namespace vorn::sim
