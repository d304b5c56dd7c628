#pragma once

#include "platform/ui/View.h"

namespace vorn {

// The popover bubble: a rounded dark box (black at 80 %) with an arrow on its top edge pointing
// up at the anchor; the content sits inside it. Main run loop only.
class WPPopoverShowView : public ui::View {
 public:
  explicit WPPopoverShowView(const ui::Rect& frame = {});
  void drawRect(const ui::Rect& rect, ui::GraphicsContext& context) override;
};

}  // namespace vorn
