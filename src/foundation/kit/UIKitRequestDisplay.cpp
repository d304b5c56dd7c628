#include "foundation/kit/UIKitRequestDisplay.h"

#include "foundation/kit/UIKitHelper.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/View.h"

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

}  // namespace vorn
