#include "order/follow/scenes/OrderFollowScenes.h"

#include "order/follow/detail/OrderDetailViewController.h"
#include "platform/ui/Storyboard.h"

namespace vorn {

void registerOrderFollowScenes() {
  ui::Storyboard::registerScene<OrderDetailViewController>("Order", "OrderDetailViewController");
}

}  // namespace vorn
