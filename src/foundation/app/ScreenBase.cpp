/*
 * Supplies screens with their bar looks, page logging, current-screen reporting and login
 * observation through functions that keep no state of their own. The caller keeps the line label
 * that makeNavigationBarline returns and passes it back to the styling functions, which put it on
 * the navigation bar for the light look. Colours go through setStyleWithIsDefaultBackGround, which
 * does nothing without a navigation controller. Login observers are filed under an owner pointer,
 * so the same pointer must be given to remove them.
 */
#include "foundation/app/ScreenBase.h"

#include "foundation/app/GlobalCoordinator.h"
#include "foundation/app/UserInterfaceNotificationOperation.h"
#include "foundation/kit/UIKitHelper.h"
#include "platform/core/NotificationCenter.h"
#include "platform/outside/Analytics.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBarController.h"

namespace vorn::screenbase {

namespace {

const ui::Color kRootBar = ui::Color::rgb255(255, 121, 32);
const ui::Color kPushedBar = ui::Color::rgb255(246, 246, 246);

std::shared_ptr<ui::BarButtonItem> imageItem(const std::string& image, std::function<void()> action) {
  return ui::BarButtonItem::withImage(ui::Image::imageNamed(image), ui::BarButtonItemStyle::Plain,
                                      [action = std::move(action)](ui::BarButtonItem&) {
                                        // An empty action is allowed: the button shows, and a tap
                                        // does nothing.
                                        if (action) action();
                                      });
}

}  // namespace

std::shared_ptr<ui::Label> makeNavigationBarline(ui::ViewController& screen) {
  double y = ui::NavigationBar::kHeight;
  if (auto nav = screen.navigationController()) y = nav->navigationBar()->bounds().height();
  // Covers a bar that has no height yet, where the line would land on the bar's top edge. With a
  // bar 44 points high the line runs from 44 to 44.5, directly under the bar's bounds.
  if (y <= 0) y = ui::NavigationBar::kHeight;
  auto line = std::make_shared<ui::Label>(ui::Rect{0, y, ui::screenWidth(), 0.5});
  line->setBackgroundColor(ui::Color::rgb255(215, 217, 215));
  line->setName("navigationBarline");
  return line;
}

void setUpBarItems(ui::ViewController& screen, std::function<void()> close) {
  screen.navigationItem()->setBackBarButtonItem(UIKitHelper::backButtonItem());
  auto nav = screen.navigationController();
  if (!nav || nav->tabBarController()) return;
  const auto stack = nav->viewControllers();
  // The single screen on the stack must be this very one; a screen that merely reaches the same
  // navigation controller gets no close button.
  if (stack.size() != 1 || stack.front().get() != &screen) return;
  screen.navigationItem()->setLeftBarButtonItem(imageItem("Button_CloseBold", std::move(close)));
}

void stylePushed(ui::ViewController& screen, const std::shared_ptr<ui::Label>& line) {
  setStyleWithIsDefaultBackGround(screen, false, kPushedBar, std::nullopt);
  if (auto nav = screen.navigationController()) nav->navigationBar()->addSubview(line);
}

void styleBarByDepth(ui::ViewController& screen, const std::shared_ptr<ui::Label>& line) {
  auto nav = screen.navigationController();
  // A stack of one gets the orange look, a stack of two or more the light one. Without a
  // navigation controller the else branch runs, and both of its steps do nothing.
  if (nav && nav->viewControllers().size() == 1) {
    setStyleWithIsDefaultBackGround(screen, true, kRootBar, std::nullopt);
  } else {
    stylePushed(screen, line);
  }
}

void styleCustomPush(ui::ViewController& screen, const std::shared_ptr<ui::Label>& line, std::function<void()> close) {
  stylePushed(screen, line);
  screen.navigationItem()->setLeftBarButtonItem(imageItem("backImage", std::move(close)));
}

void beginPage(ui::ViewController& screen) {
  platform::outside::Analytics::shared()->beginLogPageView(screen.className());
}

void endPage(ui::ViewController& screen) { platform::outside::Analytics::shared()->endLogPageView(screen.className()); }

void becomeCurrent(ui::ViewController& screen) {
  // The lock gives null when no shared pointer owns the screen or it is already being destroyed;
  // the coordinator then keeps the current screen it had.
  if (auto self = screen.weak_from_this().lock()) GlobalCoordinator::sharedInstance()->setCurrentController(self);
}

void endActivityOfLeavingScreen(ui::ViewController& screen) {
  bool leaving = screen.isMovingFromParentViewController();
  // Climbs from the screen through its parents, because when a whole flow is dismissed the mark
  // can sit on the navigation controller rather than on the screen inside it. If none is marked,
  // as when another screen is merely pushed on top, the overlay stays.
  for (auto* c = &screen; c && !leaving; c = c->parentViewController().get())
    leaving = c->isBeingDismissed() || c->isMovingFromParentViewController();
  if (!leaving) return;
  auto shared = ui::ProgressOverlay::sharedOverlay();
  if (shared && shared->sharedState() == ui::ProgressOverlay::SharedState::Progress) ui::ProgressOverlay::dismiss();
}

void observeLoginStatus(const void* owner, std::function<void(unsigned status)> respond) {
  auto& center = platform::NotificationCenter::defaultCenter();
  // Asked twice, a screen would hear every login twice.
  stopObservingLoginStatus(owner);
  // Both observers hold their own copy of `respond`, so a shared pointer captured in it stays
  // alive until they are removed.
  center.addObserver(owner, "Notification_Net_LoginIn", [respond](const platform::Notification&) { respond(0); });
  center.addObserver(owner, "Notification_Net_LoginOut", [respond](const platform::Notification&) { respond(1); });
}

void stopObservingLoginStatus(const void* owner) {
  auto& center = platform::NotificationCenter::defaultCenter();
  // Removes by name, so whatever else the owner observes stays in place.
  center.removeObserver(owner, "Notification_Net_LoginIn");
  center.removeObserver(owner, "Notification_Net_LoginOut");
}

}  // namespace vorn::screenbase
