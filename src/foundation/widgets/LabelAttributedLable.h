#pragma once

#include <string>

#include "platform/ui/Color.h"
#include "platform/ui/Forward.h"

namespace vorn {

// Coloured text appended to a label (the label category of the app).
class LabelAttributedLable {
 public:
  // Appends the text, in the system font of 14 points and the colour, to the label's
  // attributed text.
  static void appendText(ui::Label& label, const std::string& text, const ui::Color& textColor);
};

}  // namespace vorn
