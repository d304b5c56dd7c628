#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Value.h"
#include "search/records/DataSearchModel.h"
#include "search/records/SearchResultFacetModel.h"
#include "foundation/widgets/CommodityListCellConfig.h"

namespace vorn {

// The offer search's reply: the facet of games and one page of offers as ready-made list rows.
// Built once per reply and handed on by reference. Main thread only.
class SearchResultModel {
 public:
  using Rows = std::vector<std::shared_ptr<CommodityListCellConfig>>;

  // None when the reply has no facet object.
  std::shared_ptr<SearchResultFacetModel> facetModel;
  // None when the reply has no list.
  std::optional<Rows> list;

  // The reply read: none unless its Status is 0 and its BizResult an object. A facet or list of
  // the wrong type is skipped on its own, and so is an element that is no object.
  static std::shared_ptr<SearchResultModel> resultModelWithReply(const platform::Value& reply);

  // The row of one offer, sized for the screen's width. Sets the offer's equipmentTitleH (42
  // for a title longer than a line, else 22). Account offers (trading mode 5) get the account
  // row, 100 high; offers with pictures the equipment row, 101 or 81 high by their title;
  // others the money row, 93 high.
  static std::shared_ptr<CommodityListCellConfig> cellConfigWithModel(const std::shared_ptr<DataSearchModel>& model);
};

}  // namespace vorn
