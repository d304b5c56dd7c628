#pragma once

#include <memory>
#include <optional>
#include <string>

#include "catalogue/records/DataGameListModel.h"
#include "net/NetRestDoBaseModel.h"
#include "search/records/SearchDataModel.h"

namespace vorn {

// Adds a favourite for the logged-in user (zamet.mobileservice.collection.create). The records
// of a game built here are also what a footprint of the game stores. The reply's code (0: saved)
// and message land on the request. Main run loop only.
class NetCollectionCreatInfoModel : public NetRestDoBaseModel {
 public:
  platform::Value code;
  platform::Value message;
  platform::Value Response;
  platform::Value isSuccess;

  void configMutablePamas() override;
  // Sends the record under that category for the logged-in user: {"CategoryId": category,
  // "Content": the record's JSON text, "UID": the user's id, "Name": the MD5 of that text}, with
  // the user's token. Without a category "CategoryId" is left out. Read code and message after
  // the reply: code 0 means added; otherwise a non-empty message is the reason and an empty one
  // means the record was already a favourite.
  void getDataWithParaInfo(const platform::Value& record, std::optional<long long> categoryId, CallBack success,
                           CallBack failure);
  // After a reply: whether its code says the favourite was added.
  bool isSaved() const;
  // What the warning bar tells of a reply: "收藏成功" when added, else the server's message, else
  // `keptAlready` (the screen's own words for a record that was a favourite already).
  std::string replyNote(const std::string& keptAlready) const;
  const platform::PropertyTable& propertyTable() const override;

  // The favourite record of a goods list: "gm", "ga", "gs", "raceid", "cate", "gameName",
  // "areaName", "serverName", "campName", "ts" and "basictype" from the selection's properties
  // of those names; a property that holds none is left out.
  static platform::Value getCollectionParaInfo(const std::shared_ptr<DataGameListModel>& model);
  // The record of a game from search criteria: "gm" (GameId), "ga" (GameAreaId), "gs"
  // (GameServerId), "raceid" (GameCampId), "cate", "gameName" (GameName), "areaName"
  // (GameAreaName), "serverName" (GameServerName), "campName" (GameCampName), "ts"
  // (tradingType) and "basictype" (BasicType); a key whose value is none is left out.
  static platform::Value getCollectionParaInfoWithSearchModel(const std::shared_ptr<SearchDataModel>& model);
};

}  // namespace vorn
