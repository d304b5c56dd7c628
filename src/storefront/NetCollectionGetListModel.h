#pragma once

#include <memory>
#include <string>
#include <vector>

#include "net/NetRestDoBaseModel.h"
#include "search/records/DataSearchModel.h"
#include "storefront/records/CollectionModel.h"

namespace vorn {

// One page of the logged-in user's favourites (zamet.mobileservice.collection.infolist.get,
// version 2.0). The reply's code, message and Response land on the request and, for a
// Status-0 reply, the page's cursor (signtime) and elements (list) too. Main run loop only.
class NetCollectionGetListModel : public NetRestDoBaseModel {
 public:
  platform::Value code;
  platform::Value message;
  platform::Value Response;
  // The cursor of the next page.
  platform::Value signtime;
  platform::Value list;

  void configMutablePamas() override;
  void downFinishConfigDataWith(const platform::Value& reply) override;

  // {"UId", "PS", "SearchType" (1 first page, 2 next page), "CategoryIds", "Signtime"}.
  static platform::Value getPamaInfoWithUId(const std::string& uid, long long searchType,
                                            const std::vector<long long>& categoryIds, const std::string& signTime,
                                            long long ps);
  // Appends one record per element of list, in reply order: offers (categories 4, 6, 8) get a
  // detailModel through the favourite's offer keys, any other a listModel filled from the
  // content. Elements that are not objects are skipped; content that is no JSON object decodes
  // to an empty model.
  void loadDataWithDataArr(std::vector<std::shared_ptr<CollectionModel>>& dataArr) const;
  // The offer of a favourite's content: "productid" Id, "proprice" Price, "servertype"
  // ServiceType, "title" Name, "areaserver" GameName, "gm" GameId, "ga" AreaId, "gs" ServerId,
  // "protype" BizofferBasicType.
  static void configSearchModel(DataSearchModel& model, const platform::Value& dict);

  const platform::PropertyTable& propertyTable() const override;
};

}  // namespace vorn
