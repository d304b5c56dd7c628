#pragma once

#include <memory>

#include "platform/ui/NavigationController.h"

namespace vorn {

// The navigation container of every modally shown flow (login prompt, home actions over the tab
// bar, search, the user centre's screens). Made in code with initWithRootViewController or from
// a storyboard, where it also drops the bar's hairline and shows the status bar.
class BaseNavigationController : public ui::NavigationController {
 public:
  // A new container with that first screen.
  static std::shared_ptr<BaseNavigationController> withRoot(const std::shared_ptr<ui::ViewController>& root);

  void awakeFromNib() override;
};

}  // namespace vorn
