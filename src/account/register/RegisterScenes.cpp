/*
 * Ties four screen classes to their names in the "LoginAndSign" storyboard, so that a scene can be
 * asked for by name.
 */
#include "account/register/RegisterScenes.h"

#include "account/register/BondThirdLoginValPhoneViewController.h"
#include "account/register/SetThirdLoginUserInfoViewController.h"
#include "account/register/SignSetUserInfoController.h"
#include "account/register/SignValPhoneController.h"
#include "platform/ui/Storyboard.h"

namespace vorn {

// Must run before one of these scenes is asked for. The names are plain strings: renaming a class
// does not rename its scene, and a lookup has to use the string given here.
void registerRegisterScenes() {
  ui::Storyboard::registerScene<SignValPhoneController>("LoginAndSign", "SignValPhoneController");
  ui::Storyboard::registerScene<SignSetUserInfoController>("LoginAndSign", "SignSetUserInfoController");
  ui::Storyboard::registerScene<BondThirdLoginValPhoneViewController>("LoginAndSign",
                                                                      "BondThirdLoginValPhoneViewController");
  ui::Storyboard::registerScene<SetThirdLoginUserInfoViewController>("LoginAndSign",
                                                                     "SetThirdLoginUserInfoViewController");
}

}  // namespace vorn
