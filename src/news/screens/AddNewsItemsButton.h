#pragma once

#include "platform/ui/Button.h"

namespace vorn {

// The entry button of the channel chooser: it carries an orange dot while a channel is new.
// Main run loop only.
class AddNewsItemsButton : public ui::Button {
 public:
  static constexpr long kDotTag = 1002;

  using ui::Button::Button;

  bool isNewItem = false;

  // YES adds the dot once (9 x 9, centred 12 points from the right edge and 9 from the top, in
  // front of the title) and shows it; NO hides it.
  void setIsNewItem(bool newItem);
};

}  // namespace vorn
