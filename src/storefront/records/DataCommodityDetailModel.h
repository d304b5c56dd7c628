#pragma once

#include <optional>
#include <string>

#include "foundation/records/BaseDataModel.h"
#include "platform/core/Value.h"
#include "storefront/records/DataAccountPropertyModel.h"
#include "storefront/records/DataSignsModel.h"
#include "storefront/records/DataTCImagePathModel.h"

namespace vorn {

// One offer as the goods detail shows it, whatever trading mode it was fetched for. Every
// field keeps its kind: a number that comes for a text field is kept as its decimal text, a
// text that comes for a number field is read by its leading digits, and a null leaves the field
// unset. The lists are filled from arrays of dictionaries; an unset list is an empty one.
// Main thread only.
class DataCommodityDetailModel : public BaseDataModel {
 public:
  std::optional<long long> ServiceType;
  std::optional<long long> BasicType;
  // Identifiers are texts, whatever kind the reply gives them in.
  std::optional<std::string> GameId;
  std::optional<std::string> AreaId;
  std::optional<std::string> ServerId;
  std::optional<std::string> GameRaceId;
  std::optional<long long> CreditValue;
  std::optional<long long> NotBuyStatus;
  // the account's security score, ten for a full bar
  std::optional<double> QualifyType;
  std::optional<long long> TradeCount;
  DataSignsModel::List Signs;
  DataTCImagePathModel::List TCImagePaths;
  DataAccountPropertyModel::List Propertys;
  std::optional<std::string> BizOfferId;
  std::optional<std::string> Price;
  std::optional<std::string> Title;
  std::optional<std::string> GameName;
  std::optional<std::string> AreaName;
  std::optional<std::string> ServerName;
  std::optional<std::string> GameRaceName;
  std::optional<std::string> TransQty;
  std::optional<std::string> PostUserId;
  std::optional<std::string> GameRestoreInfo;
  std::optional<std::string> Content;

  // The offer as a favourite's content: "productid", "proprice", "servertype", "title",
  // "areaserver" (game, area and server names joined by "/"), "gm", "ga", "gs", "sigh" (each
  // sign's type followed by ";") and "protype"; an unset field leaves its key out. An id that is a
  // plain whole number goes in as that number, as it always has: the content's digest names the
  // favourite on the server.
  platform::Value getDetailCollectionParaInfo() const;
  // The offer as a footprint's content, in the keys of an offer record: "Id", "ServiceType",
  // "BizofferBasicType", "Name", "Price", "GameName", "AreaName", "ServerName".
  platform::Value getDetailZuJiParaInfo() const;

  static const platform::PropertyTable& staticPropertyTable();
  const platform::PropertyTable& propertyTable() const override { return staticPropertyTable(); }
};

}  // namespace vorn
