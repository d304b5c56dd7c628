/*
 * Decides whether an edit to a digit code field may go ahead, with digitCodeChange doing the
 * judging.
 */
#include "order/follow/buyer/BuyerPanelFilter.h"

#include "foundation/DigitCode.h"
#include "foundation/kit/UIKitHelper.h"
#include "platform/ui/TextField.h"

namespace vorn {

bool BuyerPanelFilter::accepts(ui::View& panel, const ui::TextField& field, std::size_t replacedLength,
                               const std::string& inserted, const char* warning) {
  switch (digitCodeChange(field.text(), replacedLength, inserted)) {
    case DigitCodeChange::kTaken: return true;
    // Only a wrong character brings up the caller's warning; an overlong code is refused silently.
    case DigitCodeChange::kNotADigit: UIKitHelper::showVeilHubMessage(warning, panel.shared_from_this(), 1); return false;
    case DigitCodeChange::kTooLong: return false;
  }
  return false;
}

}  // namespace vorn
