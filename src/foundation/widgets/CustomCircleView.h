#pragma once

#include "platform/ui/View.h"

namespace vorn {

// A thin red circle as large as the view is wide. Main run loop only.
class CustomCircleView : public ui::View {
 public:
  explicit CustomCircleView(const ui::Rect& frame = {});
  void drawRect(const ui::Rect& rect, ui::GraphicsContext& context) override;
};

}  // namespace vorn
