#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "platform/core/RunLoop.h"
#include "platform/ui/Color.h"
#include "platform/ui/View.h"

namespace ui {
class Label;
}

namespace vorn {

// The scanner's overlay: the screen darkened around a clear scan square with a white outline, a
// fine grid and orange corner marks, a hint under the square, and an orange scan line that
// sweeps the square down and up, its bright edge leading. The static parts are drawn; the line
// moves one step per screen refresh while the display link runs. Main run loop only.
class QRView : public ui::View {
 public:
  static constexpr double kLineHeight = 40;
  static constexpr double kStep = 4;
  static constexpr double kGridSpacing = 20;
  static constexpr double kRefreshInterval = 1.0 / 60;

  explicit QRView(const ui::Rect& frame = {});
  ~QRView() override;
  std::string className() const override { return "QRView"; }

  ui::Size transparentArea{220, 220};
  double qrLineY = -kLineHeight;
  bool isUp = false;
  // The line's colours, top then bottom (alpha 0 and 0.9 while it moves down).
  std::pair<ui::Color, ui::Color> lineColors;

  // The square in the view's coordinates.
  ui::Rect scanRect() const;
  // The offsets of the grid's lines from the square's left and top edge.
  std::vector<double> gridLineOffsets() const;
  std::shared_ptr<ui::View> lineLayer();
  std::shared_ptr<ui::Label> iconLabel();

  void drawRect(const ui::Rect& rect, ui::GraphicsContext& context) override;
  void layoutSubviews() override;
  void didMoveToSuperview() override;

  // One step of the line.
  void refreshScreen();
  // The display link: paused while scanning is suspended, ended for good when the scanner goes.
  void setDisplayLinkPaused(bool paused);
  bool isDisplayLinkRunning() const;
  void stopDisplayLink();

 private:
  void setLineGoingDown(bool down);

  std::shared_ptr<ui::View> squareLayer_;
  std::shared_ptr<ui::View> lineLayer_;
  std::shared_ptr<ui::Label> iconLabel_;
  platform::TimerHandle displayLink_;
  bool paused_ = false;
};

}  // namespace vorn
