#include "storefront/NetCollectionCreatInfoModel.h"

#include <utility>

#include "platform/core/Json.h"

namespace vorn {

namespace {

using Field = std::pair<const char*, const platform::Value*>;

platform::Value recordOf(std::initializer_list<Field> fields) {
  platform::Json record = platform::Json::object();
  for (const auto& [key, value] : fields)
    if (!value->isNilOrNull()) record[key] = value->json();
  return record;
}

}  // namespace

void NetCollectionCreatInfoModel::configMutablePamas() {
  method = "zamet.mobileservice.collection.create";
  vers = "1.0";
}

platform::Value NetCollectionCreatInfoModel::getCollectionParaInfo(const std::shared_ptr<DataGameListModel>& model) {
  if (!model) return platform::Value(platform::Json::object());
  return recordOf({{"gm", &model->gm},
                   {"ga", &model->ga},
                   {"gs", &model->gs},
                   {"raceid", &model->raceid},
                   {"cate", &model->cate},
                   {"gameName", &model->gameName},
                   {"areaName", &model->areaName},
                   {"serverName", &model->serverName},
                   {"campName", &model->campName},
                   {"ts", &model->ts},
                   {"basictype", &model->basictype}});
}

platform::Value NetCollectionCreatInfoModel::getCollectionParaInfoWithSearchModel(
    const std::shared_ptr<SearchDataModel>& model) {
  if (!model) return platform::Value(platform::Json::object());
  return recordOf({{"gm", &model->GameId},
                   {"ga", &model->GameAreaId},
                   {"gs", &model->GameServerId},
                   {"raceid", &model->GameCampId},
                   {"cate", &model->cate},
                   {"gameName", &model->GameName},
                   {"areaName", &model->GameAreaName},
                   {"serverName", &model->GameServerName},
                   {"campName", &model->GameCampName},
                   {"ts", &model->tradingType},
                   {"basictype", &model->BasicType}});
}

}  // namespace vorn
