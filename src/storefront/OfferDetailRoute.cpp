/*
 * Builds the goods detail scene from the main storyboard, gives it the offer and pushes it.
 */
#include "storefront/OfferDetailRoute.h"

#include "foundation/app/HandOver.h"
#include "foundation/app/RoutedScreens.h"
#include "foundation/kit/UIKitHelper.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"

namespace vorn {

void pushCommodityDetail(ui::ViewController& screen, const std::shared_ptr<DataSearchModel>& offer) {
  auto nav = screen.navigationController();
  // A screen outside a navigation stack has nowhere to push to, so no scene is built.
  if (!nav) return;
  auto detail = UIKitHelper::getMainStoryBoard()->instantiateViewControllerWithIdentifier("CommodityDetailViewController");
  if (!detail) return;
  // The offer goes in before the push, so the detail already holds it when it is shown.
  if (auto receiver = handOverTo<CommodityDetailScreen>(detail)) receiver->setDetailModel(offer);
  nav->pushViewController(detail, true);
}

}  // namespace vorn
