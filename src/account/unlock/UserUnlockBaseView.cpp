/*
 * Passes a panel's answer to its screen, or drops it once the screen is gone.
 */
#include "account/unlock/UserUnlockBaseView.h"

namespace vorn {

void UserUnlockBaseView::answer(unsigned long long type, const std::optional<std::string>& code) {
  if (auto screen = delegate.lock()) screen->unlockEventRespondType(type, code);
}

}  // namespace vorn
