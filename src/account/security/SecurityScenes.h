#pragma once

namespace vorn {

// Registers the account-security scenes: the trade-password screens, the gesture lock with its
// settings ("MyVorn") and the seller's account unlock ("Messages").
void registerSecurityScenes();

}  // namespace vorn
