#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/ViewController.h"

namespace ui {

class TabBar;
class TabBarController;

// The tab bar controller's delegate; both calls are optional. Only a user's tap asks it.
class TabBarControllerDelegate {
 public:
  virtual ~TabBarControllerDelegate() = default;
  virtual bool shouldSelectViewController(TabBarController& tabBarController, ViewController& viewController) {
    return true;
  }
  virtual void didSelectViewController(TabBarController& tabBarController, ViewController& viewController) {}
};

// Tabs of screens, one shown at a time, with a tab bar. Owns its screens.
class TabBarController : public ViewController {
 public:
  TabBarController();

  std::vector<std::shared_ptr<ViewController>> viewControllers() const { return childViewControllers(); }
  void setViewControllers(const std::vector<std::shared_ptr<ViewController>>& controllers, bool animated = false);

  // Programmatic choice: no delegate calls.
  std::size_t selectedIndex() const { return selected_; }
  void setSelectedIndex(std::size_t index);
  std::shared_ptr<ViewController> selectedViewController() const;
  void setSelectedViewController(const std::shared_ptr<ViewController>& controller);

  // A user's tap on tab `index`: asks the delegate, selects, tells the delegate; a tap on the
  // selected tab that is a navigation controller returns it to its first screen.
  bool tapTab(std::size_t index, std::string* error = nullptr);

  std::shared_ptr<TabBarControllerDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<TabBarControllerDelegate>& delegate) { delegate_ = delegate; }

  std::shared_ptr<TabBar> tabBar();
  // Whether the bar shows: not hidden, and no screen of the selected tab's navigation stack
  // asked to hide it when pushed (TabBar::isShown).
  bool isTabBarShown();
  // Whether a screen above the first of the selected tab's navigation stack asked to hide the
  // tab bar when pushed.
  bool selectedStackHidesTabBar() const;

  void loadView() override;

 protected:
  std::vector<std::shared_ptr<ViewController>> appearanceChildren() const override;
  // The selected child's view: above the tab bar, or under it when the bar is translucent (see
  // ViewController::edgesForExtendedLayout); the whole view when the bar is not shown.
  void layoutChildViews() override;

 private:
  void select(std::size_t index, bool animated);
  void showSelectedView();

  std::weak_ptr<TabBarControllerDelegate> delegate_;
  std::shared_ptr<TabBar> tabBar_;
  std::size_t selected_ = 0;
};

}  // namespace ui
