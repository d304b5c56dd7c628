#pragma once

namespace vorn::cli {

// Adds the recharge commands:
// - `categories`: the game chooser (CategoryChooseController) pushed over the screen shown,
//   with the games that sell point cards and that screen as its delegate, as a caller of the
//   chooser would push it; the screen shown must take a chosen game (the point-card recharge
//   page does).
void registerRechargeCommands();

}  // namespace vorn::cli
