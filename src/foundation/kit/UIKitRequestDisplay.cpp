/*
 * Puts request feedback on screen through the platform's overlay, the top bar and the app's shared
 * alert and toast state. The show and hide calls pass straight to those helpers. The suppressing
 * path instead runs a callback and then undoes what it displayed: it records what is on screen,
 * lets the callback run, and compares afterwards. That comparison only works if the snapshots are
 * taken before the callback.
 */
#include "foundation/kit/UIKitRequestDisplay.h"

#include <algorithm>
#include <vector>

#include "foundation/kit/TopAlertView.h"
#include "foundation/kit/UIKitHelper.h"
#include "platform/ui/AlertStack.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/Toast.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace vorn {

void UIKitRequestDisplay::install() { RequestDisplay::install(std::make_shared<UIKitRequestDisplay>()); }

std::shared_ptr<ui::ProgressOverlay> UIKitRequestDisplay::showProgress(const std::shared_ptr<ui::View>& view) {
  auto overlay = ui::ProgressOverlay::showOnView(view, true);
  overlay->setRemoveFromSuperViewOnHide(true);
  return overlay;
}

void UIKitRequestDisplay::hideProgress(const std::shared_ptr<ui::ProgressOverlay>& overlay) {
  if (overlay) overlay->hide(true);
}

void UIKitRequestDisplay::showWarning(const std::string& text, double duration) {
  UIKitHelper::showWarningTopAlertNavViewOfMessage(text, duration);
}

void UIKitRequestDisplay::silently(const std::function<void()>& failure) {
  auto window = ui::Window::keyWindow();
  const auto barsBefore = window ? window->subviews() : std::vector<std::shared_ptr<ui::View>>();
  const auto alertsBefore = ui::AlertStack::shown();
  // Toasts are tracked by one flag, not one by one: if any was showing or waiting beforehand, all
  // are left alone afterwards.
  const bool toastBefore = ui::Toast::isShowingNotification() || ui::Toast::waiting() > 0;
  auto overlay = ui::ProgressOverlay::sharedOverlay();
  const bool overlayBefore = overlay && ui::ProgressOverlay::isVisible();
  // The text is kept because the shared overlay may be reused by the callback, and visibility
  // alone would not reveal that.
  const std::string overlayText = overlayBefore ? overlay->labelText() : std::string();
  failure();
  if (window) {
    // Looping over a local copy keeps the iteration valid while bars are removed from the window.
    const auto views = window->subviews();
    for (const auto& view : views)
      if (std::dynamic_pointer_cast<TopAlertView>(view) &&
          std::find(barsBefore.begin(), barsBefore.end(), view) == barsBefore.end())
        view->removeFromSuperview();
  }
  // Declined, as the old user's alerts are when a login ends.
  for (const auto& alert : ui::AlertStack::shown())
    if (std::find(alertsBefore.begin(), alertsBefore.end(), alert) == alertsBefore.end())
      alert->dismissWithClickedButtonIndex(alert->cancelButtonIndex(), false);
  if (!toastBefore && (ui::Toast::isShowingNotification() || ui::Toast::waiting() > 0)) ui::Toast::dismissNotification(false);
  // A text the overlay took meanwhile ("网络不佳", "提交失败") goes with the overlay.
  overlay = ui::ProgressOverlay::sharedOverlay();
  // An overlay that was already visible stays if its text is unchanged; one newly visible or with
  // another text is dismissed.
  if (overlay && ui::ProgressOverlay::isVisible() && (!overlayBefore || overlay->labelText() != overlayText))
    ui::ProgressOverlay::dismiss();
}

}  // namespace vorn
