#pragma once

#include <memory>

#include "net/NetRestDoBaseModel.h"
#include "search/SearchResultModel.h"
#include "search/records/DataSearchModel.h"
#include "search/records/SearchDataModel.h"
#include "foundation/widgets/CommodityListCellConfig.h"

namespace vorn {

// The offer search (zamet.mobileservice.search.post): one request per search, its body built
// once from the criteria, its reply read into resultModel before the success callback. Main
// run loop only.
class NetSearchModel : public NetRestDoBaseModel {
 public:
  // The reply read; none unless the reply's Status is 0 and its BizResult an object.
  std::shared_ptr<SearchResultModel> resultModel;

  void configMutablePamas() override;
  // The body (RequestTemplate::requestWithSearchModel) as the parameter dictionary; an empty
  // dictionary without criteria.
  static platform::Value getParaInfoWithSearchModel(const std::shared_ptr<SearchDataModel>& model);
  // Reads the reply into resultModel in place of the base's reading.
  void downFinishConfigDataWith(const platform::Value& reply) override;
  // The row of one offer; sets its equipmentTitleH.
  std::shared_ptr<CommodityListCellConfig> getCellConfigWithmodel(const std::shared_ptr<DataSearchModel>& model) const;
};

}  // namespace vorn
