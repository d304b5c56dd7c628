#pragma once

namespace vorn {

// Registers the login flow's scenes: the password login ("loginController" of "Main", in place
// of its stand-in), the SMS quick login, and the verification screens of a held-back login
// ("LoginSenSMS", "loginBindPhone" of "LoginAndSign"; "LoginCheckMobileController",
// "LoginValQuestionController", "LoginValZhifuPwdController" of "Main").
void registerLoginScenes();

}  // namespace vorn
