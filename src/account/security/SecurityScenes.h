#pragma once

namespace vorn {

// Registers the account-security scenes: the trade-password screens, the gesture lock with its
// settings ("MyVorn") and the seller's account unlock ("Messages"). Call before the
// coordinator's stand-ins are registered.
void registerSecurityScenes();

}  // namespace vorn
