#pragma once

#include "foundation/records/BaseDataModel.h"
#include "platform/core/Value.h"

namespace vorn {

// One offer of the search reply under the server's own keys. The search reads offers into
// DataSearchModel instead; this record is kept for code that wants the reply's shape. Filled by
// key. Main thread only.
class SearchResultListModel : public BaseDataModel {
 public:
  platform::Value GameName;
  platform::Value GameAreaName;
  platform::Value GameServerName;
  platform::Value GameRaceName;
  platform::Value GameAreaRealId;
  platform::Value GameServerRealId;
  platform::Value GameRaceRealId;
  platform::Value GameTypeRealId;
  platform::Value GameSubTypeRealId;
  platform::Value OfferNo;
  platform::Value SellerId;
  platform::Value Title;
  platform::Value UnitName;
  platform::Value DelayTime;
  platform::Value GameRealId;
  platform::Value Quantity;
  platform::Value SellerGrade;
  platform::Value ItemPrice;
  platform::Value UnitOrginalPrice;
  platform::Value UnitPrice;
  platform::Value TradingType;
  platform::Value TradingMethod;
  platform::Value ReceiveTime;
  platform::Value NoStockAssurFee;
  platform::Value IsLightningSendGoods;
  platform::Value HasSaleIcon;
  platform::Value HasLoveIcon;
  platform::Value HasImageIcon;
  platform::Value HasIdCardCheckIcon;
  platform::Value HasHotIcon;
  platform::Value HasDelayTimeAssurIcon;
  platform::Value HasAccountCheckedIcon;
  platform::Value CardType;
  platform::Value CardExpressType;
  platform::Value AccountIsSafe;
  platform::Value AccountComplete;

  static const platform::PropertyTable& staticPropertyTable();
  const platform::PropertyTable& propertyTable() const override { return staticPropertyTable(); }
};

}  // namespace vorn
