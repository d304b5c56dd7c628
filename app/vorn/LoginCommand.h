#pragma once

namespace vorn::cli {

// Adds the command `login`: the login screen presented over the screen shown, as the
// coordinator presents it when a screen needs a logged-in user (without animation). It stands
// in for the user centre's login row until the user centre is built.
void registerLoginCommand();

}  // namespace vorn::cli
