#pragma once

#include <memory>
#include <vector>

namespace ui {

class BarButtonItem;
class NavigationController;
class TabBarController;
class View;
class ViewController;
class Window;

// What is on the screen now, as a user sees it: the key window's current screen (the top of
// what is presented, the top of a navigation stack, the selected tab), the bars around it,
// the views containers put over it, and the views put straight onto the windows above.
struct CurrentScreen {
  std::shared_ptr<Window> window;
  std::shared_ptr<ViewController> controller;        // the current screen, or none
  std::shared_ptr<NavigationController> navigation;  // when its bar shows
  std::shared_ptr<TabBarController> tabs;            // when its bar shows
  // The screen's view, then views its containers added over it, bottom to top.
  std::vector<std::shared_ptr<View>> screenViews;
  // Views on the windows that are not screens (warning bars, locks, browsers), bottom to top.
  std::vector<std::shared_ptr<View>> overViews;

  static CurrentScreen capture();
  // The bar items that show: left, then right, of the current screen's navigation item.
  std::vector<std::shared_ptr<BarButtonItem>> barItems() const;
};

}  // namespace ui
