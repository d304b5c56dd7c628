/*
 * Shows a switch for the logged-in user's gesture lock and a row that opens the pattern screen.
 * The stored setting is the master: SwitchConfig copies it to the switch at load and before each
 * appearance, and switchValueChange writes the user's choice back. The check for a stored pattern
 * runs whenever the page has appeared, so coming back from the pattern screen without having set
 * one closes the page as well.
 */
#include "account/gesture/MeGesturePassWordManagerController.h"

#include "account/gesture/GestureLockState.h"
#include "account/gesture/MeSetGesturePassWordController.h"
#include "foundation/app/GlobalCoordinator.h"
#include "foundation/app/HandOver.h"
#include "foundation/kit/UIKitHelper.h"
#include "platform/outside/Analytics.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableViewCell.h"
#include "store/SettingProfileManager.h"

namespace vorn {

MeGesturePassWordManagerController::~MeGesturePassWordManagerController() {
  // Runs when the page is destroyed, not when another screen merely covers it; the opener may have
  // set no block.
  if (reloadTable) reloadTable();
}

void MeGesturePassWordManagerController::viewDidLoad() {
  BaseTableViewController::viewDidLoad();
  navigationItem()->setTitle("手势密码");
  const double width = view()->bounds().size.width;
  auto switchRow = std::make_shared<ui::TableViewCell>(ui::Rect(0, 0, width, 50));
  switchRow->textLabel()->setText("开启手势密码");
  // The switch is 51 wide, so starting 66 from the right edge leaves a margin of 15: at width 375
  // it spans 309 to 360.
  isGesturePassWordOnSwich = std::make_shared<ui::Switch>(ui::Rect(width - 66, 10, 51, 31));
  isGesturePassWordOnSwich->setName("isGesturePassWordOnSwich");
  isGesturePassWordOnSwich->addTarget(this, &MeGesturePassWordManagerController::switchValueChange,
                                      ui::ControlEvent::ValueChanged);
  switchRow->contentView()->addSubview(isGesturePassWordOnSwich);
  // Tapping this row outside the switch does nothing, so it shows no highlight either.
  switchRow->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
  auto changeRow = std::make_shared<ui::TableViewCell>(ui::Rect(0, 0, width, 50));
  changeRow->textLabel()->setText("修改手势密码");
  changeRow->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
  setStaticSections({{{}, {}, 12, ui::kTableViewAutomaticDimension, {switchRow}},
                     {{}, {}, 12, ui::kTableViewAutomaticDimension, {changeRow}}});

  // Has to follow the creation of the switch, which it uses without a check.
  SwitchConfig();
  setUserLoginStatusDelegate(shared(this));
}

void MeGesturePassWordManagerController::SwitchConfig() {
  isGesturePassWordOnSwich->setOn(SettingProfileManager::getIsGesturePassWordOnWithUserId(gesturelock::loginUid()),
                                  true);
}

void MeGesturePassWordManagerController::viewWillAppear(bool animated) {
  BaseTableViewController::viewWillAppear(animated);
  // The setting can change while this page is covered: the lock screen, for one, turns it off when
  // it finds no stored pattern.
  SwitchConfig();
}

void MeGesturePassWordManagerController::viewDidAppear(bool animated) {
  BaseTableViewController::viewDidAppear(animated);
  checkPassWordStatus();
}

void MeGesturePassWordManagerController::checkPassWordStatus() {
  if (gesturelock::storedPattern().empty()) dismissViewControllerAnimated(true);
}

void MeGesturePassWordManagerController::switchValueChange(ui::Control&) {
  const std::string uid = gesturelock::loginUid();
  const bool on = isGesturePassWordOnSwich->isOn();
  if (on) {
    platform::outside::Analytics::shared()->event("GesturePassWordSwichOn");
  } else {
    // With no last lock date, the lock shows at the next activation once it is on again.
    SettingProfileManager::setGesturePassWordDateByUid(uid, std::nullopt);
    platform::outside::Analytics::shared()->event("GesturePassWordSwichOff");
  }
  // The pattern itself is not cleared here, so the lock can be switched on again without drawing a
  // new one.
  SettingProfileManager::setIsGesturePassWordOnWith(on, uid);
}

void MeGesturePassWordManagerController::didSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) {
  tableView.deselectRowAtIndexPath(indexPath, true);
  if (indexPath.section != 1 || indexPath.row != 0) return;
  auto setting = handOverTo<MeSetGesturePassWordController>(
      UIKitHelper::getMyVornStoryBoard()->instantiateViewControllerWithIdentifier("MeSetGesturePassWordController"));
  auto nav = navigationController();
  // Tested before the event is sent, so a screen that could not be made, or a page outside a
  // navigation stack, reports no reset.
  if (!setting || !nav) return;
  // Type 0 goes with a pattern that exists and type 1 with a first one; it is set before the push
  // so that the screen has it when it is shown.
  if (!gesturelock::storedPattern().empty()) {
    platform::outside::Analytics::shared()->event("GesturePassWordReset");
    setting->setType(0);
  } else {
    setting->setType(1);
  }
  nav->pushViewController(setting, true);
}

void MeGesturePassWordManagerController::EventRespondWithUserLoginStatus(unsigned status) {
  if (status != 1) return;
  // The tab is chosen before the dismissal, so that the page uncovers the first tab.
  if (auto tabs = GlobalCoordinator::sharedInstance()->MainTabBarController) tabs->setSelectedIndex(0);
  dismissViewControllerAnimated(true);
}

}  // namespace vorn
