#pragma once

#include <memory>

#include "foundation/app/PlaceholderScreen.h"
#include "search/results/CommodityDetailScreen.h"

namespace vorn {

// Registers the scenes of the search screens: "SearchController" and
// "SearchDetailViewController" of the storyboard "Search", and "ChooseGoodsViewController" of
// "Main"; and, where no screen of their own is registered yet, stand-ins for the storefront's
// scenes the search screens open: "CommodityDetailViewController" and "CommodityListController"
// of "Main". Also registers the filter pages' nibs. Safe to call more than once; start-up calls it.
void registerSearchScenes();

// The goods detail's stand-in: it keeps the offer it is handed, and its dictionary form as the
// property "detailModel".
class CommodityDetailPlaceholder : public PlaceholderScreen, public CommodityDetailScreen {
 public:
  CommodityDetailPlaceholder() : PlaceholderScreen("CommodityDetailViewController") {}

  void setDetailModel(const std::shared_ptr<DataSearchModel>& model) override;
};

}  // namespace vorn
