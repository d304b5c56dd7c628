#pragma once

#include <memory>

#include "foundation/app/TabBarItemBadges.h"
#include "platform/ui/TabBarController.h"

namespace platform {
struct Notification;
}

namespace vorn {

// The root of the window, made from the initial scene of the storyboard "Main": four tabs of
// equal width, the home page first and the message centre (in a navigation controller) third.
// It gives the tabs their icons and the orange tint, registers itself with the global
// coordinator, keeps the red dots for unread messages, sends an analytics event per tab chosen
// by the user, and shows the gesture lock each time the app becomes active when it is on and
// was last shown a minute or more before. It is its own delegate. Main run loop only.
class MainTabBarController : public ui::TabBarController,
                             public ui::TabBarControllerDelegate,
                             public TabBarItemBadges {
 public:
  static constexpr double kGestureLockInterval = 60;
  static constexpr const char* kTabEventPrefix = "kUMTabelBarIndex";

  ~MainTabBarController() override;

  void awakeFromNib() override;
  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;

  bool shouldSelectViewController(ui::TabBarController& tabBarController, ui::ViewController& viewController) override;

  // Shows (creating it once) or hides the red dot of a tab.
  void setBarItemWithIndex(long index, bool IsShowBadge) override;

  void applicationEnterForeground(const platform::Notification& notification);
  void showGesturePassWord();

  std::string className() const override { return "MainTabBarController"; }
};

}  // namespace vorn
