#pragma once

#include <memory>

namespace vorn {

class DataSearchModel;

// What the search results need of the goods detail screen (scene "CommodityDetailViewController"
// of the storyboard "Main"): it is handed the offer to show before it is pushed. The
// storefront's detail screen implements it; until then a stand-in does (registerSearchScenes).
class CommodityDetailScreen {
 public:
  virtual ~CommodityDetailScreen() = default;
  virtual void setDetailModel(const std::shared_ptr<DataSearchModel>& model) = 0;
};

}  // namespace vorn
