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

// What is on the screen now, as a user sees it: the current screen of the app's window (the top
// of what is presented, the top of a navigation stack, the selected tab), the bars around it,
// the views containers put over it, and the views put straight onto the windows above.
struct CurrentScreen {
  std::shared_ptr<Window> window;
  std::shared_ptr<ViewController> controller;        // the current screen, or none
  std::shared_ptr<NavigationController> navigation;  // when its bar shows
  std::shared_ptr<TabBarController> tabs;            // when its bar shows
  // The screen's view, then views its containers added over it, bottom to top.
  std::vector<std::shared_ptr<View>> screenViews;
  // What lies over the current screen of the views put straight onto the windows that are not
  // screens (warning bars, locks, browsers, the first-run guide), bottom to top: on the app's
  // window those laid above its top screen (one laid before a screen was presented over it lies
  // under that screen, unseen and untouched), and those of the windows over the app's window. The
  // one list that `show`, its JSON, the names on `shot` and the finger's rule read.
  std::vector<std::shared_ptr<View>> overViews;

  // Of the app's window; where no window of the app holds a screen, of the highest window that does.
  static CurrentScreen capture();
  // The window the app's screens lie in: the key window where it holds a screen, else the first
  // that does (a popover's window made key holds none); never a window laid over the alerts (the
  // lock), which lies over the app's screens rather than being one. None when no such window shows.
  static std::shared_ptr<Window> appWindow();
  // The current screen of that window: the top of what is presented over its root, of a navigation
  // stack, of the selected tab.
  static std::shared_ptr<ViewController> screenOf(const Window& window);
  // The bar items that show: left, then right, of the current screen's navigation item.
  std::vector<std::shared_ptr<BarButtonItem>> barItems() const;
};

}  // namespace ui
