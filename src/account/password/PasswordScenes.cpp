/*
 * Ties the scene names of the "LoginAndSign" storyboard to the controller classes of the password
 * screens, so that a screen can be opened by name.
 */
#include "account/password/PasswordScenes.h"

#include "account/password/MeFindPassWordCheckUserNameController.h"
#include "account/password/MeFindPassWordController.h"
#include "account/password/MeSetNewPassWordController.h"
#include "account/password/MeSetPassWordController.h"
#include "account/password/PhoneBindedShowController.h"
#include "platform/ui/Storyboard.h"

namespace vorn {

// Needs to run before one of these scenes is opened by name.
void registerPasswordScenes() {
  ui::Storyboard::registerScene<MeFindPassWordCheckUserNameController>("LoginAndSign",
                                                                       "MeFindPassWordCheckUserNameController");
  ui::Storyboard::registerScene<MeFindPassWordController>("LoginAndSign", "MeFindPassWordController");
  ui::Storyboard::registerScene<MeSetPassWordController>("LoginAndSign", "MeSetPassWordController");
  // The one scene here whose name differs from its class: openers must ask for "phoneBindedShow".
  ui::Storyboard::registerScene<PhoneBindedShowController>("LoginAndSign", "phoneBindedShow");
  ui::Storyboard::registerScene<MeSetNewPassWordController>("LoginAndSign", "MeSetNewPassWordController");
}

}  // namespace vorn
