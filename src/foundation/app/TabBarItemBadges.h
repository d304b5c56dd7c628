#pragma once

namespace vorn {

// The red dots of the root tab bar, as screens below the start-up shell reach them: the tab bar
// the coordinator knows (GlobalCoordinator::MainTabBarController) implements it. Main run loop
// only.
class TabBarItemBadges {
 public:
  virtual ~TabBarItemBadges() = default;
  // Shows or hides the red dot of tab `index`.
  virtual void setBarItemWithIndex(long index, bool IsShowBadge) = 0;
};

}  // namespace vorn
