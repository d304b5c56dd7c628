#pragma once

#include "platform/ui/Forward.h"

namespace vorn {

// The red dots for unread messages on the tab bar: a 9 x 9 point orange-red dot, child of the
// bar, tagged 3000 + the tab's index, over the right part of the tab's icon. Class methods only;
// main run loop only.
class TabBarBadge {
 public:
  static constexpr long kTagBase = 3000;

  // Replaces the tab's dot by a new one: x = ceil(bar width x (index + 0.6) / 4) on phones,
  // (index + 0.35) on pads; y = ceil(bar height x 0.1) (single precision, as drawn).
  static void showBadgeOnItemIndex(ui::TabBar& tabBar, long index);
  static void hideBadgeOnItemIndex(ui::TabBar& tabBar, long index);
  // Removes every child of the bar with the tab's tag.
  static void removeBadgeOnItemIndex(ui::TabBar& tabBar, long index);
};

}  // namespace vorn
