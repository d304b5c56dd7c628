/*
 * Binds the scene's storyboard and name to its controller class, after the storefront's row nibs
 * are registered.
 */
#include "storefront/goodslist/GoodsListScenes.h"

#include "platform/ui/Storyboard.h"
#include "storefront/StorefrontNibs.h"
#include "storefront/goodslist/CommodityListController.h"

namespace vorn {

void registerGoodsListScenes() {
  registerStorefrontNibs();
  ui::Storyboard::registerScene<CommodityListController>("Main", "CommodityListController");
}

}  // namespace vorn
