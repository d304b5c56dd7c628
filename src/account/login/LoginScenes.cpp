/*
 * Ties storyboard and scene names of the login flow to the controller classes that stand behind
 * them, so that a screen can be made from the two names alone. MeLoginController makes its next
 * screens that way, so a name changed here must change there too.
 */
#include "account/login/LoginScenes.h"

#include "account/login/LoginQuickValPhoneController.h"
#include "account/login/MeLoginController.h"
#include "account/verify/LoginBindPhoneController.h"
#include "account/verify/LoginCheckMobileController.h"
#include "account/verify/LoginValPhoneController.h"
#include "account/verify/LoginValQuestionController.h"
#include "account/verify/LoginValZhifuPwdController.h"
#include "platform/ui/Storyboard.h"

namespace vorn {

void registerLoginScenes() {
  ui::Storyboard::registerScene<MeLoginController>("Main", "loginController");
  ui::Storyboard::registerScene<LoginQuickValPhoneController>("LoginAndSign", "LoginQuickValPhoneController");
  // The scene name differs from the class name; MeLoginController asks for it as "LoginSenSMS".
  ui::Storyboard::registerScene<LoginValPhoneController>("LoginAndSign", "LoginSenSMS");
  ui::Storyboard::registerScene<LoginCheckMobileController>("Main", "LoginCheckMobileController");
  ui::Storyboard::registerScene<LoginValQuestionController>("Main", "LoginValQuestionController");
  ui::Storyboard::registerScene<LoginValZhifuPwdController>("Main", "LoginValZhifuPwdController");
  ui::Storyboard::registerScene<LoginBindPhoneController>("LoginAndSign", "loginBindPhone");
}

}  // namespace vorn
