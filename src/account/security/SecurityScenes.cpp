/*
 * Ties scene identifiers to controller classes, so that a storyboard lookup by name can build the
 * matching screen. The trade-password scenes come from their own function and the rest are
 * registered directly. This has to run before any of these scenes is instantiated.
 */
#include "account/security/SecurityScenes.h"

#include "account/gesture/MeGesturePassWordManagerController.h"
#include "account/gesture/MeGusturePassWordLoginController.h"
#include "account/gesture/MeSetGesturePassWordController.h"
#include "account/tradepassword/TradePassWordScenes.h"
#include "account/unlock/MessageUserUnlockViewController.h"
#include "platform/ui/Storyboard.h"

namespace vorn {

void registerSecurityScenes() {
  registerTradePassWordScenes();
  ui::Storyboard::registerScene<MeGusturePassWordLoginController>("MyVorn", "MeGusturePassWordLoginController");
  ui::Storyboard::registerScene<MeGesturePassWordManagerController>("MyVorn", "MeGesturePassWordManagerController");
  ui::Storyboard::registerScene<MeSetGesturePassWordController>("MyVorn", "MeSetGesturePassWordController");
  ui::Storyboard::registerScene<MessageUserUnlockViewController>("Messages", "MessageUserUnlockViewController");
}

}  // namespace vorn
