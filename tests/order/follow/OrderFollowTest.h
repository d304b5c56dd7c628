#pragma once

#include <memory>
#include <string>

#include "foundation/app/BaseNavigationController.h"
#include "foundation/widgets/WidgetNibs.h"
#include "session/NetCenter.h"
#include "order/follow/scenes/OrderFollowScenes.h"
#include "platform/ui/Animation.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "sim/MarketplaceState.h"
#include "support/ScreenTest.h"
#include "support/StandInScreens.h"

namespace vorn::test {

// The local marketplace, the order scenes, and a window whose root is a plain screen from which
// the order screens are shown in a navigation container, as the app shows them.
class OrderFollowTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    registerWidgetNibs();
    registerOrderFollowScenes();
    registerStandInScenes();  // the payment and the login, which this program does not link
  }
};

}  // namespace vorn::test
