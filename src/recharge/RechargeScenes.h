#pragma once

namespace vorn {

// Registers the recharge scenes of "Main": the point-card recharge page, its order form and
// card-secret page, the list and game choosers, the mobile recharge screen with its phone-credit
// and mobile-data pages, and the QQ page; and the nib of the mobile-data page's choice panel.
void registerRechargeScenes();

}  // namespace vorn
