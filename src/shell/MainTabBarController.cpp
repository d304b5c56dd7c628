/*
 * Sets up the tab bar and reacts to two kinds of events. A tab about to be selected is reported to
 * analytics and loses its red dot, through the same setBarItemWithIndex that others call to show
 * one. An activation of the app runs through the observer made in viewDidLoad to
 * showGesturePassWord, which weighs the login, the password, the time since the last lock and the
 * setting, then has the global coordinator present the lock. The coordinator also holds this
 * controller, from awakeFromNib on.
 */
#include "shell/MainTabBarController.h"

#include <string>

#include "foundation/app/GlobalCoordinator.h"
#include "shell/TabBarBadge.h"
#include "net/records/LoginUser.h"
#include "session/NetCenter.h"
#include "platform/core/Application.h"
#include "platform/core/Date.h"
#include "platform/core/NotificationCenter.h"
#include "platform/outside/Analytics.h"
#include "platform/ui/Image.h"
#include "platform/ui/TabBar.h"
#include "store/SettingProfileManager.h"

namespace vorn {

// Pairs with addObserver in viewDidLoad, which registers under this same pointer.
MainTabBarController::~MainTabBarController() { platform::NotificationCenter::defaultCenter().removeObserver(this); }

// Registers here rather than in viewDidLoad, so that the coordinator knows the tab bar without
// waiting for its view. shared_from_this needs the object to be owned by a shared_ptr already.
void MainTabBarController::awakeFromNib() {
  ui::TabBarController::awakeFromNib();
  auto self = std::static_pointer_cast<MainTabBarController>(shared_from_this());
  auto coordinator = GlobalCoordinator::sharedInstance();
  coordinator->MainTabBarController = self;
  coordinator->setCurrentController(self);
}

void MainTabBarController::viewDidLoad() {
  ui::TabBarController::viewDidLoad();
  setDelegate(shared(this));
  tabBar()->setTintColor(ui::Color::rgba(1.0, 0.4, 0.0, 1.0));
  const auto controllers = viewControllers();
  for (std::size_t i = 0; i < controllers.size(); ++i) {
    // Picture names count from 1: the tab at index 0 uses "tab_icon1" and "tab_icon1_pressed".
    const std::string number = std::to_string(i + 1);
    auto item = controllers[i]->tabBarItem();
    // Drawn in the pictures' own colours, not tinted.
    item->setImage(
        ui::Image::imageNamed("tab_icon" + number)->imageWithRenderingMode(ui::ImageRenderingMode::AlwaysOriginal));
    item->setSelectedImage(ui::Image::imageNamed("tab_icon" + number + "_pressed")
                               ->imageWithRenderingMode(ui::ImageRenderingMode::AlwaysOriginal));
  }
  // The notification centre keeps the closure. A strong pointer in it would keep this controller
  // alive, and the destructor that removes the observer would never run.
  std::weak_ptr<MainTabBarController> weakSelf = std::static_pointer_cast<MainTabBarController>(shared_from_this());
  platform::NotificationCenter::defaultCenter().addObserver(this, platform::kApplicationDidBecomeActiveNotification,
                                                            [weakSelf](const platform::Notification& notification) {
                                                              if (auto self = weakSelf.lock())
                                                                self->applicationEnterForeground(notification);
                                                            });
}

// Done at each appearance, so the status bar and the coordinator's current controller are put
// right again after another screen has changed them.
void MainTabBarController::viewDidAppear(bool animated) {
  ui::TabBarController::viewDidAppear(animated);
  platform::Application::shared()->setStatusBarHidden(false);
  GlobalCoordinator::sharedInstance()->setCurrentController(shared_from_this());
}

// Never refuses a tab; the question is used as the moment to act. The event number counts from 0,
// so the first tab sends "kUMTabelBarIndex0". A controller that is not among the tabs is allowed
// without an event.
bool MainTabBarController::shouldSelectViewController(ui::TabBarController&, ui::ViewController& viewController) {
  const auto controllers = viewControllers();
  for (std::size_t i = 0; i < controllers.size(); ++i) {
    if (controllers[i].get() != &viewController) continue;
    platform::outside::Analytics::shared()->event(std::string(kTabEventPrefix) + std::to_string(i));
    setBarItemWithIndex(static_cast<long>(i), false);
    break;
  }
  return true;
}

// A dot is found by its tag, kTagBase plus the index, and is hidden rather than removed, so the
// next show reuses it. Hiding a tab that never had a dot does nothing.
void MainTabBarController::setBarItemWithIndex(long index, bool IsShowBadge) {
  auto bar = tabBar();
  auto dot = bar->viewWithTag(TabBarBadge::kTagBase + index);
  if (dot == bar) dot = nullptr;  // the bar itself never carries a dot's tag
  if (IsShowBadge) {
    if (!dot) {
      TabBarBadge::showBadgeOnItemIndex(*bar, index);
    } else {
      dot->setHidden(false);
    }
  } else if (dot) {
    dot->setHidden(true);
  }
}

void MainTabBarController::applicationEnterForeground(const platform::Notification&) { showGesturePassWord(); }

// The lock needs a logged-in user, a non-empty password, the setting switched on and enough time
// since the last date. With a date 59 seconds old it stays away, with one 60 seconds old it is
// shown, and without a date the time is no obstacle. The date is only read here, not renewed.
void MainTabBarController::showGesturePassWord() {
  auto user = NetCenter::defaultCenter()->loginUser();
  // Without a user the lookups run with an empty id, but the check of user below returns before
  // their results matter.
  const std::string uid = user ? user->UserID : std::string();
  const bool lockOn = SettingProfileManager::getIsGesturePassWordOnWithUserId(uid);
  const auto password = SettingProfileManager::getGesturePassWordWith(uid);
  const auto lastDate = SettingProfileManager::getGesturePassWordLastDateByUid(uid);
  if (!password || password->empty() || !user || !user->isLogin) return;
  if (lastDate &&
      platform::Date::now().timeIntervalSince1970() - lastDate->timeIntervalSince1970() < kGestureLockInterval) {
    return;
  }
  if (!lockOn) return;
  GlobalCoordinator::sharedInstance()->presentGestureViewController();
}

}  // namespace vorn
