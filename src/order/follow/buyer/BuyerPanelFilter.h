#pragma once

#include <string>

#include "platform/ui/Forward.h"

namespace vorn {

// The buyer check panels' digit filter: a change whose first inserted character is not a digit
// is refused with the panel's warning laid over it for a second; a full field (six characters)
// takes deletions only.
class BuyerPanelFilter {
 public:
  static bool accepts(ui::View& panel, const ui::TextField& field, const std::string& inserted, const char* warning);
};

}  // namespace vorn
