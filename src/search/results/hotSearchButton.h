#pragma once

#include <string>

#include "platform/ui/Button.h"

namespace vorn {

// A hot-word button of the search screens: setting its title also styles it (grey 245
// background, 13-point title insets on both sides, a rounded 1-point border in 199,199,204,
// system font 12, title grey 106). Main run loop only.
class hotSearchButton : public ui::Button {
 public:
  using ui::Button::Button;

  void setTitle(const std::string& title, ui::ControlState state = ui::ControlStates::Normal);
};

}  // namespace vorn
