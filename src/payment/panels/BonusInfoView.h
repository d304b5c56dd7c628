#pragma once

#include "platform/ui/View.h"

namespace vorn {

// A divider line at y 160 across the screen's width with a small notch at its middle; purely
// decorative. Main run loop only.
class BonusInfoView : public ui::View {
 public:
  using ui::View::View;
  void drawRect(const ui::Rect& rect, ui::GraphicsContext& context) override;
};

}  // namespace vorn
