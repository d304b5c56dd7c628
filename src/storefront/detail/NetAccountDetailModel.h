#pragma once

#include <memory>

#include "net/NetRestDoBaseModel.h"
#include "storefront/records/DataCommodityDetailModel.h"

namespace vorn {

// The detail of an account offer (zamet.trade.id.gooddetail.get). The keys of BizResult land
// on the fields below; when IsSucceed is 1 they are mapped into `commodityModel`, otherwise
// ErrorMessage holds the reason and `commodityModel` stays unset. Main run loop only.
class NetAccountDetailModel : public NetRestDoBaseModel {
 public:
  // numbers
  platform::Value BasicType, CancelNumBySeller, GameAreaId, GameId, GameRaceId, GameServerId, IsScreenShotBizoffer,
      IsSucceed, NotBuyStatus, PostUserId, Price, SaleNum, TradeCount;
  // texts
  platform::Value BizOfferName, ErrorMessage, GameAreaName, GameName, GameOperatorName, GameRaceName, GameRestoreInfo,
      GameServerName, MobileIconUrl, PostUserName, ScreenShotDateTime, Content;
  // lists
  platform::Value IncrementItems, Property, Signs, TCImagePaths, TCScreenshotShowInfos;
  // objects
  platform::Value QualifyType, SellerGrade;

  std::shared_ptr<DataCommodityDetailModel> commodityModel;

  void configMutablePamas() override;
  // {"BizOfferId": offer id}
  platform::Value getAccountDeatilWithBizId(const platform::Value& bizOfferId) const;
  void downFinishConfigDataWith(const platform::Value& reply) override;

  // The record of the offer from the fields above.
  std::shared_ptr<DataCommodityDetailModel> analysisAccountCommodityData() const;
  // Signs named by the reply's "Id" and explained by its "Value"; none for an empty list.
  DataSignsModel::List getSignsArray() const;
  // The pictures: every screenshot group's pictures with the group's name, group by group;
  // else the plain pictures; else none.
  DataTCImagePathModel::List getTCScreenshot() const;
  DataAccountPropertyModel::List getAccountPropertys() const;

  const platform::PropertyTable& propertyTable() const override;
};

}  // namespace vorn
