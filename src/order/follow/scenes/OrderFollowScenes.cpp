#include "order/follow/scenes/OrderFollowScenes.h"

#include "order/follow/detail/OrderDetailViewController.h"
#include "order/follow/list/OrderBgView.h"
#include "order/follow/list/OrderListCell.h"
#include "order/follow/list/OrderViewController.h"
#include "platform/ui/Storyboard.h"

namespace vorn {

void registerOrderFollowScenes() {
  ui::Storyboard::registerScene<OrderDetailViewController>("Order", "OrderDetailViewController");
  ui::Storyboard::registerScene<OrderViewController>("Order", "OrderViewController");
  OrderListCell::registerNib();
  OrderBgView::registerNib();
}

}  // namespace vorn
