/*
 * Turns one offer of a search reply into the record the goods screens hand around: some values are
 * carried over under other names, and two display texts are worked out from the prices. The fill
 * fetches the keys it needs together into an array indexed by Key, derives the price texts from
 * it, then moves the remaining values onto their properties. The two methods that take a
 * dictionary look up the same keys by name and end in the same helpers, so for the same offer
 * their texts agree with the filled record's. The property table serves filling by key, a separate
 * path that derives nothing.
 */
#include "search/records/DataSearchModel.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "foundation/Money.h"
#include "foundation/TwoDecimals.h"

namespace vorn {

namespace {

// Prices in the search reply are in 1/10000 yuan.
constexpr double kPriceUnit = 10000.0;

// The keys of a search reply's offer that the record reads, in ascending order, so that one walk
// along the offer finds them all.
enum Key {
  // Each enumerator is the position of its key in kKeys and of the fetched value in the array v of
  // the fill, so a new key must go in at the same place in both lists.
  kGameAreaName,
  kGameAreaRealId,
  kGameMoneyAmount,
  kGameName,
  kGameRaceName,
  kGameRaceRealId,
  kGameRealId,
  kGameServerName,
  kGameServerRealId,
  kHasImageIcon,
  kItemPrice,
  kOfferNo,
  kTitle,
  kTradingType,
  kUnitName,
  kUnitOrginalPrice,
  kUnitPrice,
  kKeyCount
};
// The order is by character code: "UnitOrginalPrice" stands before "UnitPrice" because O comes
// before P. The strings are the lookup keys themselves, so their spelling has to stay as it is.
constexpr std::array<std::string_view, kKeyCount> kKeys = {
    "GameAreaName", "GameAreaRealId", "GameMoneyAmount", "GameName",     "GameRaceName",     "GameRaceRealId",
    "GameRealId",   "GameServerName", "GameServerRealId", "HasImageIcon", "ItemPrice",        "OfferNo",
    "Title",        "TradingType",    "UnitName",         "UnitOrginalPrice", "UnitPrice"};
// This stops the build when a key is added out of order. It also catches a string left out, since
// the array would then end in an empty view, which sorts before the others. It does not notice
// enumerators that are swapped among themselves.
static_assert(std::ranges::is_sorted(kKeys));

// A key that is missing and a key that holds null are treated alike.
bool present(const platform::Value& value) { return !value.isNilOrNull(); }

// An amount of 200 gives "1元=200.00" followed directly by the unit's name.
std::string perYuan(double amount, const platform::Value& unitName) {
  return "1元=" + twoDecimals(amount) + unitName.stringValue();
}

// The unit price as the server prints it and the offer's other screens show it: two decimals
// of units / 10000 as a binary fraction (twoDecimals). That fraction is not always the price:
// 1.005 yuan is held as 1.00499…, so half a fen mostly shows rounded down, and a half the
// fraction holds exactly (0.125) goes to the even fen. The price itself is read as whole units
// (one beyond what an amount can be is no price); only this text, which is shown and never
// added or sent, passes through the fraction.
std::string priceText(const platform::Value& unitPrice, const platform::Value& orginalPrice) {
  const Money price = Money::fromUnitsValue(unitPrice).value_or(Money());
  // The original price steps in when the unit price is missing, unreadable, zero or negative. With
  // UnitPrice 12500 the text is "1.25"; with UnitPrice 0 and UnitOrginalPrice 30000 it is "3.00".
  const Money shown = price > Money() ? price : Money::fromUnitsValue(orginalPrice).value_or(Money());
  return twoDecimals(static_cast<double>(shown.units()) / kPriceUnit);
}

std::optional<std::string> priceDescribe(const platform::Value& gameMoneyAmount, const platform::Value& unitPrice,
                                         const platform::Value& unitName, const platform::Value& itemPrice) {
  // Both keys are required even for the ItemPrice fallback below: an offer without GameMoneyAmount
  // gets no line, whatever its ItemPrice.
  if (!present(gameMoneyAmount) || !present(unitPrice)) return std::nullopt;
  const double price = unitPrice.doubleValue() / kPriceUnit;
  const double amount = gameMoneyAmount.doubleValue();
  // For 1000 units of game money at UnitPrice 50000, the price is 5 yuan and the line shows 1000 /
  // 5 = 200.00. Testing both for above 0 keeps the division from meeting a zero price.
  // UnitOrginalPrice plays no part here, unlike in priceText().
  if (price > 0 && amount > 0) return perYuan(amount / price, unitName);
  if (present(itemPrice) && itemPrice.doubleValue() / kPriceUnit > 0)
    return perYuan(itemPrice.doubleValue() / kPriceUnit, unitName);
  return std::nullopt;
}

}  // namespace

void DataSearchModel::setValueWithSearchResultDictionary(const platform::Value& dict) {
  // Anything but an object leaves the whole record untouched, the derived texts included.
  if (!dict.isObject()) return;
  std::array<platform::Value, kKeyCount> v;
  dict.valuesForKeys(kKeys, v);
  // The value is moved out of its slot in v, so a slot must be read for a derived text before it
  // is taken. None of the slots taken below feeds Price or PriceDescribe.
  auto take = [](platform::Value& field, platform::Value& value) {
    if (present(value)) field = std::move(value);
  };
  // Unlike the taken fields, Price is written on each fill: an offer without prices sets it to
  // "0.00" rather than keeping the earlier text.
  Price = priceText(v[kUnitPrice], v[kUnitOrginalPrice]);
  // When no line can be worked out the property is cleared, so a record filled a second time does
  // not show the previous offer's rate beside the new price.
  if (auto describe = priceDescribe(v[kGameMoneyAmount], v[kUnitPrice], v[kUnitName], v[kItemPrice]))
    PriceDescribe = std::move(*describe);
  else
    PriceDescribe = platform::Value();
  // A reused record keeps its former value wherever the new offer lacks the key. UnitName is
  // fetched for the rate line alone and is not stored in the property of that name.
  take(Name, v[kTitle]);
  take(ImgIco, v[kHasImageIcon]);
  take(GameName, v[kGameName]);
  take(AreaName, v[kGameAreaName]);
  take(ServerName, v[kGameServerName]);
  take(RaceName, v[kGameRaceName]);
  take(ServiceType, v[kTradingType]);
  take(Id, v[kOfferNo]);
  take(GameId, v[kGameRealId]);
  take(AreaId, v[kGameAreaRealId]);
  take(ServerId, v[kGameServerRealId]);
  take(RaceId, v[kGameRaceRealId]);
}

// Works from the given dictionary alone and does not read or change this record's Price.
std::string DataSearchModel::PriceWithDict(const platform::Value& dict) const {
  return priceText(dict["UnitPrice"], dict["UnitOrginalPrice"]);
}

// An empty result here corresponds to the cleared PriceDescribe of the fill.
std::optional<std::string> DataSearchModel::PriceDescribeWithDict(const platform::Value& dict) const {
  return priceDescribe(dict["GameMoneyAmount"], dict["UnitPrice"], dict["UnitName"], dict["ItemPrice"]);
}

const platform::PropertyTable& DataSearchModel::staticPropertyTable() {
  // Built on the first call and shared by all records afterwards. These names are the record's
  // own, so a reply's "Title" or "OfferNo" matches none of them; such keys reach Name and Id
  // through setValueWithSearchResultDictionary().
  static const platform::PropertyTable table = RecordProperties<DataSearchModel>()
                                                   .inherit(BaseDataModel::staticPropertyTable())
                                                   .add("Id", &DataSearchModel::Id)
                                                   .add("Name", &DataSearchModel::Name)
                                                   .add("ServiceType", &DataSearchModel::ServiceType)
                                                   .add("BizofferBasicType", &DataSearchModel::BizofferBasicType)
                                                   .add("GameId", &DataSearchModel::GameId)
                                                   .add("AreaId", &DataSearchModel::AreaId)
                                                   .add("ServerId", &DataSearchModel::ServerId)
                                                   .add("RaceId", &DataSearchModel::RaceId)
                                                   .add("GameName", &DataSearchModel::GameName)
                                                   .add("AreaName", &DataSearchModel::AreaName)
                                                   .add("ServerName", &DataSearchModel::ServerName)
                                                   .add("RaceName", &DataSearchModel::RaceName)
                                                   .add("Price", &DataSearchModel::Price)
                                                   .add("PriceDescribe", &DataSearchModel::PriceDescribe)
                                                   .add("UnitName", &DataSearchModel::UnitName)
                                                   .add("Quantity", &DataSearchModel::Quantity)
                                                   .add("ImgIco", &DataSearchModel::ImgIco)
                                                   .add("RetrieveIco", &DataSearchModel::RetrieveIco)
                                                   .add("ChangeIco", &DataSearchModel::ChangeIco)
                                                   .add("IdCardIco", &DataSearchModel::IdCardIco)
                                                   .add("DescribeIcon", &DataSearchModel::DescribeIcon)
                                                   .add("IsUserOnline", &DataSearchModel::IsUserOnline)
                                                   .add("LightGoods", &DataSearchModel::LightGoods)
                                                   .add("LoveIcon", &DataSearchModel::LoveIcon)
                                                   .add("hotIcon", &DataSearchModel::hotIcon)
                                                   .add("Sign", &DataSearchModel::Sign)
                                                   .add("SubCateName", &DataSearchModel::SubCateName)
                                                   .add("CateName", &DataSearchModel::CateName)
                                                   .add("RealItemPrice", &DataSearchModel::RealItemPrice)
                                                   .add("OfferUrl", &DataSearchModel::OfferUrl)
                                                   .add("Flag", &DataSearchModel::Flag)
                                                   .add("NakedIco", &DataSearchModel::NakedIco)
                                                   .add("OverTime", &DataSearchModel::OverTime)
                                                   .add("SellerCreditGrade", &DataSearchModel::SellerCreditGrade)
                                                   .add("equipmentTitleH", &DataSearchModel::equipmentTitleH);
  return table;
}

}  // namespace vorn
