/*
 * Makes the goods detail loadable by name; it must run before the storyboard is asked for that
 * scene.
 */
#include "storefront/detail/DetailScenes.h"

#include "platform/ui/Storyboard.h"
#include "storefront/detail/CommodityDetailViewController.h"
#include "foundation/widgets/TotalPriceView.h"

namespace vorn {

void registerDetailScenes() {
  registerTotalPriceViewNib();
  ui::Storyboard::registerScene<CommodityDetailViewController>("Main", "CommodityDetailViewController");
}

}  // namespace vorn
