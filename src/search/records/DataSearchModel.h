#pragma once

#include <optional>
#include <string>

#include "foundation/records/BaseDataModel.h"
#include "platform/core/Value.h"

namespace vorn {

// One offer, as the search reply, the goods list, the goods detail, favourites and footprints
// hand it around. Every field is optional; filled by key, keys without a property are ignored.
// Main thread only.
class DataSearchModel : public BaseDataModel {
 public:
  // the offer number
  platform::Value Id;
  // the offer's title
  platform::Value Name;
  // trading mode 1, 2 or 5
  platform::Value ServiceType;
  platform::Value BizofferBasicType;
  platform::Value GameId;
  platform::Value AreaId;
  platform::Value ServerId;
  platform::Value RaceId;
  platform::Value GameName;
  platform::Value AreaName;
  platform::Value ServerName;
  platform::Value RaceName;
  // unit price in yuan, two decimals
  platform::Value Price;
  // the "1元=..." line
  platform::Value PriceDescribe;
  platform::Value UnitName;
  platform::Value Quantity;
  platform::Value ImgIco;
  platform::Value RetrieveIco;
  platform::Value ChangeIco;
  platform::Value IdCardIco;
  platform::Value DescribeIcon;
  platform::Value IsUserOnline;
  platform::Value LightGoods;
  platform::Value LoveIcon;
  platform::Value hotIcon;
  platform::Value Sign;
  platform::Value SubCateName;
  platform::Value CateName;
  platform::Value RealItemPrice;
  platform::Value OfferUrl;
  platform::Value Flag;
  platform::Value NakedIco;
  platform::Value OverTime;
  platform::Value SellerCreditGrade;
  // height of an equipment row's title label
  platform::Value equipmentTitleH;

  // Fills the record from one offer of the search reply: Title, HasImageIcon, the names, the
  // trading mode, the offer number and the ids onto their fields, and the derived Price and
  // PriceDescribe. Missing (or null) keys leave their fields as they are.
  void setValueWithSearchResultDictionary(const platform::Value& dict);
  // The unit price in yuan with two decimals: UnitPrice / 10000 when above 0, else
  // UnitOrginalPrice / 10000 ("0.00" without prices).
  std::string PriceWithDict(const platform::Value& dict) const;
  // "1元=<game money one yuan buys><unit>" from GameMoneyAmount over the yuan price, or with
  // ItemPrice / 10000 when that cannot be worked out; none without GameMoneyAmount and
  // UnitPrice, or when neither gives a positive amount.
  std::optional<std::string> PriceDescribeWithDict(const platform::Value& dict) const;

  static const platform::PropertyTable& staticPropertyTable();
  const platform::PropertyTable& propertyTable() const override { return staticPropertyTable(); }
};

}  // namespace vorn
