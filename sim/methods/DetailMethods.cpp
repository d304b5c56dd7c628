/*
 * Answers the three offer detail calls by joining a record of "offers" with the "offerdetails"
 * record of the same OfferNo, if there is one. Guarantee and consignment offers share one builder
 * and differ by trading type; account offers get a reply of their own shape. Each handler finds
 * the offer first, then its extras, and builds a new JSON reply, so the records themselves stay
 * unchanged. The one writer here is setPictures, whose list the next guarantee or consignment
 * detail picks up.
 */
#include "sim/methods/DetailMethods.h"

#include <nlohmann/json.hpp>

#include "sim/Marketplace.h"
#include "sim/MarketplaceState.h"
#include "sim/Method.h"
#include "sim/methods/GoodsMethods.h"
#include "sim/methods/Money.h"
#include "sim/methods/Params.h"

namespace vorn::sim {
namespace {

using nlohmann::json;

constexpr const char* kNotFound = "商品不存在或已下架";

// Sign types the guarantee and consignment details name, with the explanation sent along.
const char* signExplanation(long long type) {
  switch (type) {
    case 2: return "卖家将商品寄存在平台，付款后由平台自动发货。";
    case 3: return "买家付款后由平台担保，确认收货后才付给卖家。";
    case 8: return "卖家无货时按约定金额赔付买家。";
    case 9: return "卖家超时未发货时按约定金额赔付买家。";
    case 10: return "交易过程由平台投保，损失可获理赔。";
    default: return "平台提供的服务保障。";
  }
}

// Number and trading type must both fit, so an offer asked for through the call of another trading
// mode counts as not found. The pointer leads into the state's own array and holds only while that
// array is not changed.
const json* findOffer(MarketplaceState& state, const std::string& offerNo, int tradingType) {
  for (const auto& offer : state.collection("offers")) {
    if (params::text(offer, "OfferNo") == offerNo && params::integer(offer, "TradingType") == tradingType)
      return &offer;
  }
  return nullptr;
}

// Gives a copy, and an empty object when the offer has no entry, so callers can read every field
// with a default and need no null check.
json extrasOf(MarketplaceState& state, const std::string& offerNo) {
  for (const auto& extra : state.collection("offerdetails")) {
    if (params::text(extra, "OfferNo") == offerNo) return extra;
  }
  return json::object();
}



// "3星" -> 3: the seller's grade level as the grade icons draw it (stars 1-5).
long long gradeLevel(const json& offer) {
  const std::string grade = params::text(offer, "SellerCreditGrade");
  // atoll stops at the first character that is no digit, so a grade that does not begin with a
  // number gives 0, like an empty one.
  return grade.empty() ? 0 : std::atoll(grade.c_str());
}

json picture(const std::string& origin, const std::string& name) {
  // The name "offer-1" becomes <origin>/images/offer-1.png and <origin>/images/offer-1-small.png;
  // both thumbnail keys carry the same small picture.
  return {{"OriginalUrl", origin + "/images/" + name + ".png"},
          {"ThumbnailUrl", origin + "/images/" + name + "-small.png"},
          {"ThumbnailsUrl", origin + "/images/" + name + "-small.png"},
          {"Name", name}};
}

json pictures(const Call& call, const json& extras, const json& offer) {
  json list = json::array();
  // A "Pictures" list decides alone, even an empty one: the reply then shows no picture although
  // HasImageIcon is 1. Only without that key does the icon flag bring in the one stock picture.
  if (extras.contains("Pictures")) {
    for (const auto& name : extras["Pictures"]) list.push_back(picture(call.origin, name.get<std::string>()));
  } else if (params::integer(offer, "HasImageIcon") == 1) {
    list.push_back(picture(call.origin, "offer-1"));
  }
  return list;
}

// The offer's price in 1/10000 yuan (0 when it holds none).
long long detailUnits(const json& offer) { return money::units(offer.value("UnitPrice", json())).value_or(0); }

// Why an offer cannot be bought: 3 (stopped) for an offer taken off sale, else 0.
int notBuyStatus(const json& offer) { return params::integer(offer, "IsOffline") == 1 ? 3 : 0; }

// The guarantee and consignment shape.
Reply tradeDetail(Call& call, int tradingType) {
  const std::string offerNo = params::text(call.paraInfo, "BizOfferId");
  // An empty id is not searched for, since it could match an offer whose own number reads as
  // empty.
  const json* offer = offerNo.empty() ? nullptr : findOffer(call.state, offerNo, tradingType);
  // A missing offer is still an ok reply, with a null body and the reason under FeedBackResult;
  // accountDetail reports the same case inside its body instead.
  if (!offer) return Reply::ok(nullptr).with("FeedBackResult", kNotFound);
  const json extras = extrasOf(call.state, offerNo);

  json signs = json::array();
  json types = extras.value("Signs", json::array());
  // With no signs listed, or an empty list, the offer gets the sign of its own trading mode: 3
  // (guarantee) for type 1, 2 (deposited goods) for type 2.
  if (types.empty()) types.push_back(tradingType == 1 ? 3 : 2);
  for (const auto& type : types) {
    // A sign that is no whole number becomes id 0 and so gets the general explanation.
    const long long id = type.is_number_integer() ? type.get<long long>() : 0;
    signs.push_back({{"Id", id}, {"Value", signExplanation(id)}});
  }
  // Missing fields fall back to a default of the type given here. GameId and TransQty go out in
  // whatever JSON type the records hold, while the area, server and seller ids are turned into
  // numbers, 0 when they cannot be read.
  json biz = {{"BizOfferId", offerNo},
              {"Price", goods::priceText(call.state, detailUnits(*offer))},
              {"Title", offer->value("Title", "")},
              {"GameName", offer->value("GameName", "")},
              {"AreaName", offer->value("GameAreaName", "")},
              {"ServerName", offer->value("GameServerName", "")},
              {"GameId", offer->value("GameRealId", json())},
              {"AreaId", params::integer(*offer, "GameAreaRealId").value_or(0)},
              {"ServerId", params::integer(*offer, "GameServerRealId").value_or(0)},
              {"BasicType", offer->value("BizofferBasicType", 0)},
              {"CreditValue", gradeLevel(*offer)},
              {"NotBuyStatus", notBuyStatus(*offer)},
              {"TransQty", extras.value("SaleNum", json("0"))},
              {"PostUserId", params::integer(*offer, "SellerId").value_or(0)},
              {"Content", extras.value("Content", "")},
              {"Signs", signs},
              {"TCImagePaths", pictures(call, extras, *offer)}};
  // The race keys are left out altogether for an offer without a race name, rather than sent
  // empty.
  if (offer->contains("GameRaceName")) {
    biz["GameRaceName"] = (*offer)["GameRaceName"];
    biz["GameRaceId"] = params::integer(*offer, "GameRaceRealId").value_or(0);
  }
  // An offer off sale still gets its full detail; NotBuyStatus 3 and this text tell that it cannot
  // be bought.
  if (notBuyStatus(*offer) != 0) biz["GameRestoreInfo"] = "该商品已下架";
  return Reply::ok(std::move(biz));
}

// The number is the TradingType the offer must have, and it also picks the default sign.
Reply guaranteeDetail(Call& call) { return tradeDetail(call, 1); }
Reply consignmentDetail(Call& call) { return tradeDetail(call, 2); }

// The account shape: the game ids and names under their account keys, grade objects and
// screenshot groups.
Reply accountDetail(Call& call) {
  const std::string offerNo = params::text(call.paraInfo, "BizOfferId");
  const json* offer = offerNo.empty() ? nullptr : findOffer(call.state, offerNo, 5);
  if (!offer) return Reply::ok({{"IsSucceed", 0}, {"ErrorMessage", "商品不存在"}});
  const json extras = extrasOf(call.state, offerNo);

  json groups = json::array();
  // Each group keeps its own picture list; a group without "Pictures" is still sent, with an empty
  // ImagePaths.
  for (const auto& group : extras.value("ScreenshotGroups", json::array())) {
    json paths = json::array();
    for (const auto& name : group.value("Pictures", json::array())) paths.push_back(picture(call.origin, name));
    groups.push_back({{"TypeName", group.value("TypeName", "")}, {"ImagePaths", paths}});
  }
  // Price is built from the units directly, so the PriceDigits setting, which goods::priceText
  // reads, has no effect here. TCImagePaths is asked for with empty extras: it depends on
  // HasImageIcon alone, and the entry's own screenshots travel in the groups above.
  json biz = {{"IsSucceed", 1},
              {"BasicType", offer->value("BizofferBasicType", 2)},
              {"GameId", offer->value("GameRealId", json())},
              {"GameAreaId", params::integer(*offer, "GameAreaRealId").value_or(0)},
              {"GameServerId", params::integer(*offer, "GameServerRealId").value_or(0)},
              {"GameName", offer->value("GameName", "")},
              {"GameAreaName", offer->value("GameAreaName", "")},
              {"GameServerName", offer->value("GameServerName", "")},
              {"BizOfferName", offer->value("Title", "")},
              {"Price", money::number(detailUnits(*offer), money::kUnitPlaces)},
              {"SaleNum", extras.value("SaleNum", json(0))},
              {"PostUserId", params::integer(*offer, "SellerId").value_or(0)},
              {"PostUserName", offer->value("SellerName", "")},
              {"NotBuyStatus", notBuyStatus(*offer)},
              {"TradeCount", extras.value("TradeCount", 0)},
              {"Content", extras.value("Content", "")},
              {"SellerGrade", {{"Value", gradeLevel(*offer)}}},
              {"QualifyType", {{"Value", extras.value("QualifyType", 5)}}},
              {"Signs", extras.value("Signs", json::array({{{"Id", "找回包赔"}, {"Value", "帐号被找回时全额赔付"}}}))},
              {"Property", extras.value("Property", json::array())},
              {"TCImagePaths", pictures(call, json::object(), *offer)},
              {"TCScreenshotShowInfos", groups},
              {"IncrementItems", json::array()}};
  if (offer->contains("GameRaceName")) {
    biz["GameRaceName"] = (*offer)["GameRaceName"];
    biz["GameRaceId"] = params::integer(*offer, "GameRaceRealId").value_or(0);
  }
  if (notBuyStatus(*offer) != 0) biz["GameRestoreInfo"] = "该商品已下架";
  return Reply::ok(std::move(biz));
}

}  // namespace

void registerDetailMethods(Marketplace& marketplace) {
  marketplace.registerMethod("zamet.trade.db.bizoffer.get", "1.0", guaranteeDetail);
  marketplace.registerMethod("Zamet.trade.bizoffer.detail.get", "4.0", consignmentDetail);
  marketplace.registerMethod("zamet.trade.id.gooddetail.get", "1.0", accountDetail);
}

namespace detail {

void setPictures(MarketplaceState& state, const std::string& offerNo, const std::vector<std::string>& names) {
  auto& extras = state.collection("offerdetails");
  for (auto& extra : extras) {
    if (params::text(extra, "OfferNo") != offerNo) continue;
    // Replaces the whole list and leaves the entry's other fields alone. Stopping at the first
    // entry fits extrasOf, which reads the first one too.
    extra["Pictures"] = names;
    return;
  }
  // The new entry holds pictures only; signs, content and the rest keep their defaults in the
  // replies.
  extras.push_back({{"OfferNo", offerNo}, {"Pictures", names}});
}

}  // namespace detail

}  // namespace vorn::sim
