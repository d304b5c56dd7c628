#include "search/records/DataSearchModel.h"

#include <cstdio>

#include "foundation/Money.h"

namespace vorn {

namespace {

// Prices in the search reply are in 1/10000 yuan.
constexpr double kPriceUnit = 10000.0;

bool present(const platform::Value& value) { return !value.isNilOrNull(); }

std::string twoDecimals(double value) {
  const int size = std::snprintf(nullptr, 0, "%.2f", value);
  if (size <= 0) return "0.00";
  std::string text(static_cast<std::size_t>(size) + 1, '\0');
  std::snprintf(text.data(), text.size(), "%.2f", value);
  text.resize(static_cast<std::size_t>(size));
  return text;
}

std::string perYuan(double amount, const platform::Value& unitName) {
  return "1元=" + twoDecimals(amount) + unitName.stringValue();
}

}  // namespace

void DataSearchModel::setValueWithSearchResultDictionary(const platform::Value& dict) {
  if (!dict.isObject()) return;
  auto take = [&dict](platform::Value& field, const char* key) {
    platform::Value value = dict[key];
    if (present(value)) field = std::move(value);
  };
  take(Name, "Title");
  take(ImgIco, "HasImageIcon");
  Price = PriceWithDict(dict);
  if (auto describe = PriceDescribeWithDict(dict)) PriceDescribe = *describe;
  else PriceDescribe = platform::Value();
  take(GameName, "GameName");
  take(AreaName, "GameAreaName");
  take(ServerName, "GameServerName");
  take(RaceName, "GameRaceName");
  take(ServiceType, "TradingType");
  take(Id, "OfferNo");
  take(GameId, "GameRealId");
  take(AreaId, "GameAreaRealId");
  take(ServerId, "GameServerRealId");
  take(RaceId, "GameRaceRealId");
}

// The price in whole 1/10000 yuan, shown to the nearest fen without a binary fraction between.
std::string DataSearchModel::PriceWithDict(const platform::Value& dict) const {
  const Money unitPrice = Money::fromUnits(dict["UnitPrice"].intValue());
  const Money price = unitPrice > Money() ? unitPrice : Money::fromUnits(dict["UnitOrginalPrice"].intValue());
  return price.roundedToFen().text();
}

std::optional<std::string> DataSearchModel::PriceDescribeWithDict(const platform::Value& dict) const {
  if (!present(dict["GameMoneyAmount"]) || !present(dict["UnitPrice"])) return std::nullopt;
  const double price = dict["UnitPrice"].doubleValue() / kPriceUnit;
  const double amount = dict["GameMoneyAmount"].doubleValue();
  if (price > 0 && amount > 0) return perYuan(amount / price, dict["UnitName"]);
  if (present(dict["ItemPrice"]) && dict["ItemPrice"].doubleValue() / kPriceUnit > 0)
    return perYuan(dict["ItemPrice"].doubleValue() / kPriceUnit, dict["UnitName"]);
  return std::nullopt;
}

const platform::PropertyTable& DataSearchModel::staticPropertyTable() {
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
