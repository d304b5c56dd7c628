#include "storefront/NetCollectionGetListModel.h"

#include "foundation/records/RecordLists.h"
#include "platform/core/Json.h"

namespace vorn {

void NetCollectionGetListModel::configMutablePamas() {
  method = "zamet.mobileservice.collection.infolist.get";
  vers = "2.0";
}

void NetCollectionGetListModel::downFinishConfigDataWith(const platform::Value& reply) {
  NetRestDoBaseModel::downFinishConfigDataWith(reply);
  const platform::Value bizResult = reply["BizResult"];
  if (bizResult.isNilOrNull()) return;
  setValuesForKeysWithDictionary(bizResult);
  if (OpenAPIStatus.isNumber() && OpenAPIStatus.intValue() == 0 && Response.isObject())
    setValuesForKeysWithDictionary(Response);
}

platform::Value NetCollectionGetListModel::getPamaInfoWithUId(const std::string& uid, long long searchType,
                                                              const std::vector<long long>& categoryIds,
                                                              const std::string& signTime, long long ps) {
  return platform::Value(platform::Json{{"UId", uid},
                                        {"PS", ps},
                                        {"SearchType", searchType},
                                        {"CategoryIds", categoryIds},
                                        {"Signtime", signTime}});
}

void NetCollectionGetListModel::loadDataWithDataArr(std::vector<std::shared_ptr<CollectionModel>>& dataArr) const {
  for (auto& record : recordsFromArray<CollectionModel>(list, NonDictionary::Skip)) {
    const platform::Value content = record->contentObject();
    if (CollectionModel::isOfferFavourite(record->CategoryId)) {
      record->detailModel = std::make_shared<DataSearchModel>();
      configSearchModel(*record->detailModel, content);
    } else {
      record->listModel = std::make_shared<DataGameListModel>();
      record->listModel->setValuesForKeysWithDictionary(content);
    }
    dataArr.push_back(std::move(record));
  }
}

void NetCollectionGetListModel::configSearchModel(DataSearchModel& model, const platform::Value& dict) {
  model.Id = dict["productid"];
  model.Price = dict["proprice"];
  model.ServiceType = dict["servertype"];
  model.Name = dict["title"];
  model.GameName = dict["areaserver"];
  model.GameId = dict["gm"];
  model.AreaId = dict["ga"];
  model.ServerId = dict["gs"];
  model.BizofferBasicType = dict["protype"];
}

const platform::PropertyTable& NetCollectionGetListModel::propertyTable() const {
  static const platform::PropertyTable table = platform::PropertyTable::of<NetCollectionGetListModel>()
                                                   .inherit(NetRestDoBaseModel::staticPropertyTable())
                                                   .add("code", &NetCollectionGetListModel::code)
                                                   .add("message", &NetCollectionGetListModel::message)
                                                   .add("Response", &NetCollectionGetListModel::Response)
                                                   .add("signtime", &NetCollectionGetListModel::signtime)
                                                   .add("list", &NetCollectionGetListModel::list);
  return table;
}

}  // namespace vorn
