#pragma once

namespace vorn {

// Registers the login-password scenes of "LoginAndSign": finding and resetting a forgotten
// password ("MeFindPassWordCheckUserNameController", "MeFindPassWordController",
// "MeSetPassWordController", the page "phoneBindedShow") and changing it
// ("MeSetNewPassWordController").
void registerPasswordScenes();

}  // namespace vorn
