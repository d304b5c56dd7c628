/*
 * Sells point cards from the seeded "pointcards" collection: the buyer's pages walk from the games
 * to a game's face values, then to the offers in stock, then to an offer's order form, and last
 * post the order. The form's Items drive the post, as a field is checked only when the offer names
 * it. A post takes stock from the offer and notes the amount in the order, so that returnHeldStock
 * can undo it. Posts for an offer id not found here pass on to the mobile recharge code, which
 * shares cards::placeOrder and cards::refusal.
 */
#include "sim/methods/PointCardMethods.h"

#include <nlohmann/json.hpp>

#include "sim/Marketplace.h"
#include "sim/MarketplaceState.h"
#include "sim/Method.h"
#include "sim/Signature.h"
#include "sim/methods/MobileRechargeMethods.h"
#include "sim/methods/Money.h"
#include "sim/methods/OrderFollowMethods.h"
#include "sim/methods/Params.h"

namespace vorn::sim {

using nlohmann::json;

namespace cards {

Reply refusal(const std::string& text) { return Reply::ok({{"Status", 1}, {"FeedBackResult", text}}); }

// Needs a logged-in user, as the result of call.user() is dereferenced unchecked; cardOrder tests
// it before any order is built. The id, buyer and trading mode are set here and overwrite whatever
// the caller put under those keys.
Reply placeOrder(Call& call, json order) {
  const json& user = *call.user();
  const long long id = orders::newOrderId(call.state, kFirstOrderId);
  order["OrderId"] = std::to_string(id);
  order["BuyerId"] = params::text(user, "UserID");
  order["BuyerName"] = params::text(user, "UserName");
  // The marketplace sells cards and recharges itself: such an order names no seller.
  order["ServiceType"] = kServiceType;
  orders::add(call.state, std::move(order), call.now);
  // Key is the id as a number, while the stored OrderId is its text: 2026300001 against
  // "2026300001".
  return Reply::ok({{"Status", 0}, {"FeedBackResult", "下单成功"}, {"Key", id}, {"ServiceType", kServiceType}});
}

}  // namespace cards

namespace {

// Turns a collection that is not an object into an empty one, so that callers can index it by
// name.
json& pointCardSeed(MarketplaceState& state) {
  json& data = state.collection("pointcards");
  if (!data.is_object()) data = json::object();
  return data;
}

// The pointer leads into the stored offer, so a change of Stock through it is kept. An empty id
// finds nothing, even if an offer lacks its own id.
json* offerById(MarketplaceState& state, const std::string& offerId) {
  json& offers = pointCardSeed(state)["Offers"];
  if (!offers.is_array() || offerId.empty()) return nullptr;
  for (auto& offer : offers)
    if (params::text(offer, "BizOfferId") == offerId) return &offer;
  return nullptr;
}

// An item of an offer's order-form description, or nullptr.
const json* itemOf(const json& offer, const char* name) {
  const auto items = offer.find("Items");
  if (items == offer.end() || !items->is_array()) return nullptr;
  for (const auto& item : *items)
    if (params::text(item, "ItemName") == name) return &item;
  return nullptr;
}

// Empty both for an item that is absent and for one without a value; callers that must tell these
// apart ask itemOf first.
std::string itemValue(const json& offer, const char* name) {
  const json* item = itemOf(offer, name);
  return item ? params::textOf(item->value("ItemValue", json())) : std::string();
}

// Compares whole entries, so "a" is not found in "ab;c". For "a;b" the entries end at 1 and at 3,
// the size, and start then becomes 4 and ends the loop. An empty list counts as one empty entry.
bool listHas(const std::string& semicolonList, const std::string& choice) {
  std::size_t start = 0;
  while (start <= semicolonList.size()) {
    const std::size_t end = std::min(semicolonList.find(';', start), semicolonList.size());
    if (semicolonList.substr(start, end - start) == choice) return true;
    start = end + 1;
  }
  return false;
}

// The names of a game's area and of a server in it, when both are the game's.
std::optional<std::pair<std::string, std::string>> areaServerNames(MarketplaceState& state, const std::string& gameId,
                                                           const std::string& areaId, const std::string& serverId) {
  // The server has to lie in the named area of the named game; a valid server id under another
  // area gives nothing.
  const json& games = state.collection("games");
  if (!games.is_array()) return std::nullopt;
  for (const auto& game : games) {
    if (params::text(game, "GameId") != gameId) continue;
    for (const auto& area : game.value("Areas", json::array())) {
      if (params::text(area, "Id") != areaId) continue;
      for (const auto& server : area.value("Servers", json::array()))
        if (params::text(server, "Id") == serverId) return std::make_pair(params::text(area, "Name"), params::text(server, "Name"));
    }
  }
  return std::nullopt;
}

// Card numbers and secrets of a card-secret order: fixed by the order and the card's place, so
// that the same run gives the same cards.
json cardsOf(const std::string& orderId, long long count) {
  // For order 2026300001 the last six digits are 300001, so its first card has CardId 30000101 and
  // CardNumber 3012300001101. The order id must have at least six digits, which numbering from
  // kFirstOrderId ensures.
  json cards = json::array();
  for (long long i = 1; i <= count; ++i) {
    const std::string digest = signature::md5Hex(orderId + "-" + std::to_string(i));
    std::string secret;
    for (std::size_t k = 0; k < 12; ++k) {
      if (k > 0 && k % 4 == 0) secret += '-';
      // Each hex digit of the digest becomes a decimal one by its remainder: c is 12 and gives 2.
      // Twelve of them make three groups of four.
      secret += static_cast<char>('0' + std::stoi(digest.substr(k, 1), nullptr, 16) % 10);
    }
    cards.push_back({{"CardId", std::stoll(orderId.substr(orderId.size() - 6)) * 100 + i},
                     {"CardNumber", "3012" + orderId.substr(orderId.size() - 6) + std::to_string(100 + i)},
                     {"Secret", secret},
                     {"ExpireTime", "2027-12-31"}});
  }
  return cards;
}

// ---- handlers

Reply games(Call& call) { return Reply::ok(pointCardSeed(call.state).value("Games", json::array())); }

// A missing gm is a bad request, while a game without face values gets a successful answer with an
// empty list.
Reply faces(Call& call) {
  if (!call.paraInfo.contains("gm")) return Reply::failure(status::kBadField);
  const json& all = pointCardSeed(call.state)["Faces"];
  const std::string game = params::text(call.paraInfo, "gm");
  const json list = all.is_object() && all.contains(game) ? all[game] : json::array();
  return Reply::ok({{"State", 1}, {"ListJson", list}, {"FeedBackResult", ""}});
}

// Both the game and the face value must match. Sold-out offers are left out, as cardOrder would
// refuse them.
Reply methods(Call& call) {
  const std::string game = params::text(call.paraInfo, "gm");
  const std::string face = params::text(call.paraInfo, "subCateId");
  json list = json::array();
  for (const auto& offer : pointCardSeed(call.state).value("Offers", json::array())) {
    if (params::text(offer, "GameId") != game || params::text(offer, "SubCateId") != face) continue;
    if (params::integer(offer, "Stock").value_or(0) <= 0) continue;
    // The offer is const here, so indexing cannot add a missing key: the seed must give each offer
    // these four.
    list.push_back({{"BizOfferId", offer["BizOfferId"]}, {"Name", offer["Name"]}, {"Price", offer["Price"]}, {"Type", offer["Type"]}});
  }
  return Reply::ok(list);
}

// An unknown offer is still a successful call; the inner Status of 1 and the null Items tell the
// client.
Reply description(Call& call) {
  const json* offer = offerById(call.state, params::text(call.paraInfo, "bizofferId"));
  if (!offer) return Reply::ok({{"Status", 1}, {"FeedBackResult", "商品不存在或已下架"}, {"Items", nullptr}});
  return Reply::ok({{"Status", 0}, {"FeedBackResult", ""}, {"Items", offer->value("Items", json::array())}});
}

// A point-card order: the quick charge asks what its description names, the card secrets only
// the quantity and the buyer's mobile number.
Reply pointCardOrder(Call& call, json& offer) {
  const json& para = call.paraInfo;
  // This one type means card secrets; an offer of another type is handled as a quick charge.
  const bool secrets = params::text(offer, "Type") == "CryptoPrice";
  const long long stock = params::integer(offer, "Stock").value_or(0);
  const json* limitItem = itemOf(offer, "BuyNum");
  // Without a BuyNum item, or with an unreadable one, a single card may be bought; a limit of 0 or
  // less means no limit but the stock.
  const long long limit = limitItem ? params::integerOf(limitItem->value("ItemValue", json())).value_or(1) : 1;
  // A post without BuyNum buys one, but a BuyNum that is present and unreadable is refused.
  const auto count = para.contains("BuyNum") ? params::integerOf(para["BuyNum"]) : std::optional<long long>(1);
  if (!count || *count < 1 || (limit > 0 && *count > limit)) return cards::refusal("购买数量有误");
  if (*count > stock) return cards::refusal("库存不足");
  const std::string tel = params::text(para, "Tel");
  if (!params::isMobile(tel)) return cards::refusal("手机号码格式不对");

  json order = {{"BizOfferId", offer["BizOfferId"]}, {"GameId", params::text(offer, "GameId")},
                {"GameName", offer["GameName"]},     {"Name", itemValue(offer, "BizOfferName")},
                {"BasicType", 5},                    {"CardType", secrets ? 2 : 1},
                {"Qty", *count},                     {"BuyerTel", tel}};
  if (!secrets) {
    if (itemOf(offer, "GameAreaServer")) {
      auto place = areaServerNames(call.state, params::text(offer, "GameId"), params::text(para, "AreaId"), params::text(para, "ServerId"));
      if (!place) return cards::refusal("请选择正确的游戏区服");
      order["GameAreaId"] = params::text(para, "AreaId");
      order["AreaName"] = place->first;
      order["GameServerId"] = params::text(para, "ServerId");
      order["ServerName"] = place->second;
    }
    // The choice must be one of the semicolon-separated entries the offer lists for that item.
    for (const char* key : {"ChargeType", "UserType"})
      if (itemOf(offer, key) && !listHas(itemValue(offer, key), params::text(para, key))) return cards::refusal("请选择充值类型和用户类型");
    for (const char* key : {"AccountCard", "GameUserName", "GameTempPwd"})
      if (itemOf(offer, key) && params::text(para, key).empty()) return cards::refusal("请完善信息");
    const std::string account = params::text(para, "AccountCard");
    // With no account given, the charge goes to the buyer's mobile number.
    order["BuyerGameRole"] = account.empty() ? tel : account;
    if (para.contains("GameUserName")) order["RoleName"] = params::text(para, "GameUserName");
  } else {
    order["BuyerGameRole"] = tel;
  }
  // Amounts are counted in fen, so the total is an exact multiple of the unit price.
  const auto unit = money::amount(offer.value("Price", json()), money::kFenPlaces);
  if (!unit) return cards::refusal("商品不存在或已下架");
  const auto total = money::times(*unit, *count);
  if (!total) return cards::refusal("购买数量有误");
  order["OrderPrice"] = money::number(*unit, money::kFenPlaces);
  order["TotalPrice"] = money::yuanText(*total);
  // Every refusal comes before this point, so a refused post leaves the stock as it was. With a
  // stock of 10 and 3 bought, Stock becomes 7 and HeldStock 3.
  offer["Stock"] = stock - *count;
  // The stock stays taken while the order waits for payment; a cancel gives it back.
  order["Private"]["HeldStock"] = *count;
  Reply reply = cards::placeOrder(call, std::move(order));
  if (secrets) {
    // The cards derive from the order id, which exists only once the order is placed, so they are
    // added to the stored order afterwards.
    const std::string orderId = params::textOf(reply.bizResult["Key"]);
    if (json* stored = orders::find(call.state, orderId)) (*stored)["Private"]["Cards"] = cardsOf(orderId, *count);
  }
  return reply;
}

// Login is checked before the fields. A known offer without stock is answered like an unknown one,
// and only an id that is not a point-card offer is tried as a mobile recharge.
Reply cardOrder(Call& call) {
  if (!call.user()) return Reply::failure(status::kLoginInvalid);
  if (!call.paraInfo.is_object()) return Reply::failure(status::kBadField);
  if (json* offer = offerById(call.state, params::text(call.paraInfo, "bizofferId"))) {
    if (params::integer(*offer, "Stock").value_or(0) <= 0) return cards::refusal("商品不存在或已下架");
    return pointCardOrder(call, *offer);
  }
  if (auto reply = mobile::cardOrder(call)) return std::move(*reply);
  return cards::refusal("商品不存在或已下架");
}

}  // namespace

void cards::returnHeldStock(MarketplaceState& state, json& order) {
  const auto hidden = order.find("Private");
  if (hidden == order.end() || !hidden->is_object() || !hidden->contains("HeldStock")) return;
  const auto held = params::integer(*hidden, "HeldStock");
  // Erased before the offer is looked up, so a second call returns early and cannot add the stock
  // twice: 7 plus a held 3 gives 10 once. If the offer is gone, the hold is simply dropped.
  hidden->erase("HeldStock");
  json* offer = offerById(state, params::text(order, "BizOfferId"));
  if (!held || *held <= 0 || !offer) return;
  (*offer)["Stock"] = params::integer(*offer, "Stock").value_or(0) + *held;
}

void registerPointCardMethods(Marketplace& marketplace) {
  marketplace.registerMethod("zamet.lm.game.get", "2.1", games);
  // The category method serves the face values and the fast2 method the offers of one face value,
  // which their names do not tell.
  marketplace.registerMethod("zamet.trade.order.category.get", "1.0", faces);
  marketplace.registerMethod("zamet.trade.order.card.fast2.get", "1.0", methods);
  marketplace.registerMethod("Zamet.trade.order.card.desc", "1.0", description);
  marketplace.registerMethod("Zamet.trade.order.card.post", "1.0", cardOrder);
}

}  // namespace vorn::sim
