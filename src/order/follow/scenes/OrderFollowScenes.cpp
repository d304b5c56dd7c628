/*
 * Makes the order follow-up's screens and nib-backed views known by name, in one call and with no
 * state kept here.
 */
#include "order/follow/scenes/OrderFollowScenes.h"

#include "order/follow/buyer/OrderCheckBuyerInfoController.h"
#include "order/follow/buyer/OrderCheckBuyerSecretView.h"
#include "order/follow/buyer/OrderCheckBuyerSmsView.h"
#include "order/follow/buyer/OrderExtractAccountInfoController.h"
#include "order/follow/detail/OrderDetailViewController.h"
#include "order/follow/list/OrderBgView.h"
#include "order/follow/list/OrderListCell.h"
#include "order/follow/list/OrderViewController.h"
#include "platform/ui/Storyboard.h"

namespace vorn {

// Must run before anything asks the storyboard "Order" for one of these scenes. Each controller is
// entered under its own class name as identifier, while the list cell and the views register their
// nibs through their own registerNib.
void registerOrderFollowScenes() {
  ui::Storyboard::registerScene<OrderDetailViewController>("Order", "OrderDetailViewController");
  ui::Storyboard::registerScene<OrderViewController>("Order", "OrderViewController");
  OrderListCell::registerNib();
  ui::Storyboard::registerScene<OrderCheckBuyerInfoController>("Order", "OrderCheckBuyerInfoController");
  ui::Storyboard::registerScene<OrderExtractAccountInfoController>("Order", "OrderExtractAccountInfoController");
  OrderCheckBuyerSmsView::registerNib();
  OrderCheckBuyerSecretView::registerNib();
  OrderBgView::registerNib();
}

}  // namespace vorn
