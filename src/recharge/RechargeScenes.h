#pragma once

namespace vorn {

// Registers the recharge scenes of "Main": the point-card recharge page, its order form and
// card-secret page, and the list and game choosers.
void registerRechargeScenes();

}  // namespace vorn
