#pragma once

#include "platform/ui/View.h"

namespace vorn {

// A search-item view: draws a fixed text of digits in the system font of 14 points and the image
// "search_item" (13 by 13) at the end of the text's last line. Main run loop only.
class SearchItemMiddleContentView : public ui::View {
 public:
  static constexpr const char* kText = "0123456789012345678901234567890123456789";
  static constexpr double kImageSide = 13;

  using ui::View::View;

  void drawRect(const ui::Rect& rect, ui::GraphicsContext& context) override;
};

}  // namespace vorn
