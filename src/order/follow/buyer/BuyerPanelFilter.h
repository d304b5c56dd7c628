#pragma once

#include <cstddef>
#include <string>

#include "platform/ui/Forward.h"

namespace vorn {

// The buyer check panels' digit filter (digitCodeChange): a typed or pasted text that holds
// anything but digits is refused with the panel's warning laid over it for a second; no change
// makes the field longer than six characters.
class BuyerPanelFilter {
 public:
  static bool accepts(ui::View& panel, const ui::TextField& field, std::size_t replacedLength, const std::string& inserted,
                      const char* warning);
};

}  // namespace vorn
