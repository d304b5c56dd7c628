#pragma once

namespace vorn {

// Registers the login flow's scenes: the password login ("loginController" of "Main"), the SMS
// quick login, and the verification screens of a held-back login
// ("LoginSenSMS", "loginBindPhone" of "LoginAndSign"; "LoginCheckMobileController",
// "LoginValQuestionController", "LoginValZhifuPwdController" of "Main").
void registerLoginScenes();

}  // namespace vorn
