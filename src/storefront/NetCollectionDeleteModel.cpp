#include "storefront/NetCollectionDeleteModel.h"

#include "platform/core/Json.h"

namespace vorn {

void NetCollectionDeleteModel::configMutablePamas() {
  method = "zamet.mobileservice.collection.delete";
  changesState = true;
  vers = "1.0";
}

platform::Value NetCollectionDeleteModel::getPamaInfoWithIdsArr(const std::vector<platform::Value>& ids,
                                                                const std::string& uid) {
  platform::Json list = platform::Json::array();
  for (const auto& id : ids) list.push_back(id.json());
  return platform::Value(platform::Json{{"Ids", std::move(list)}, {"UId", uid}});
}

}  // namespace vorn
