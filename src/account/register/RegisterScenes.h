#pragma once

namespace vorn {

// Registers the registration scenes of "LoginAndSign": "SignValPhoneController",
// "SignSetUserInfoController", "BondThirdLoginValPhoneViewController" and
// "SetThirdLoginUserInfoViewController".
void registerRegisterScenes();

}  // namespace vorn
