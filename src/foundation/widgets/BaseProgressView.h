#pragma once

#include <string>

#include "platform/ui/View.h"

namespace vorn {

// The drawn progress of a download: a white ring (type 1) or a ball that fills like a glass
// (type 2), each with the percentage in its middle; other types draw nothing. It takes itself
// off its view when the progress reaches 1. Main run loop only.
class BaseProgressView : public ui::View {
 public:
  static constexpr unsigned long kRing = 1;
  static constexpr unsigned long kBall = 2;

  BaseProgressView(const ui::Rect& frame, unsigned long type);

  unsigned long type = 0;
  double progress = 0;

  // At 1 or more the view leaves its superview, otherwise it is drawn again.
  void setProgress(double value);
  // setProgress(1).
  void dismiss();

  void drawRect(const ui::Rect& rect, ui::GraphicsContext& context) override;
  void loopProgressViewWithRect(const ui::Rect& rect, ui::GraphicsContext& context);
  void ballProgressViewWithRect(const ui::Rect& rect, ui::GraphicsContext& context);
  // Draws the text centred in the view's size, in the font and colour given.
  void setCenterProgressText(const std::string& text, const ui::Font& font, const ui::Color& color,
                             ui::GraphicsContext& context);
  // "42%"
  std::string progressText() const;

  void describe(ui::ViewDescription& d) const override;
};

}  // namespace vorn
