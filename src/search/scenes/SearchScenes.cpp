#include "search/scenes/SearchScenes.h"

#include "platform/ui/Storyboard.h"
#include "search/chooser/ChooseGoodsViewController.h"
#include "search/results/SearchController.h"
#include "search/results/SearchDetailViewController.h"
#include "search/filters/SearchNibs.h"
#include "search/records/DataSearchModel.h"

namespace vorn {

void CommodityDetailPlaceholder::setDetailModel(const std::shared_ptr<DataSearchModel>& model) {
  detailModel = model;
  setValue("detailModel", model ? model->exportDictionary() : platform::Value());
}

void registerSearchScenes() {
  registerSearchNibs();
  ui::Storyboard::registerScene<SearchController>("Search", "SearchController");
  ui::Storyboard::registerScene<SearchDetailViewController>("Search", "SearchDetailViewController");
  ui::Storyboard::registerScene<ChooseGoodsViewController>("Main", "ChooseGoodsViewController");
  if (!ui::Storyboard::hasScene("Main", "CommodityDetailViewController"))
    ui::Storyboard::registerScene<CommodityDetailPlaceholder>("Main", "CommodityDetailViewController");
  if (!ui::Storyboard::hasScene("Main", "CommodityListController")) {
    ui::Storyboard::registerScene("Main", "CommodityListController", [] {
      return std::make_shared<HandOverPlaceholder<CommodityListScreen>>("CommodityListController");
    });
  }
}

}  // namespace vorn
