#include "order/follow/buyer/BuyerPanelFilter.h"

#include "foundation/kit/UIKitHelper.h"
#include "platform/core/Text.h"
#include "platform/ui/TextField.h"

namespace vorn {

bool BuyerPanelFilter::accepts(ui::View& panel, const ui::TextField& field, const std::string& inserted,
                               const char* warning) {
  if (!inserted.empty() && (inserted[0] < '0' || inserted[0] > '9')) {
    UIKitHelper::showVeilHubMessage(warning, panel.shared_from_this(), 1);
    return false;
  }
  return inserted.empty() || platform::text::length(field.text()) < 6;
}

}  // namespace vorn
