#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Forward.h"
#include "platform/ui/View.h"

namespace vorn {

// A loading animation laid over a view: 40 frames from the bundle ("0.png" to "39.png") played
// in 1.1-second cycles over a grey text. At most one per view through the class operations; it
// stays until stopped. Main run loop only.
class XWAnimationIndicator : public ui::View {
 public:
  static constexpr int kFrameCount = 40;
  static constexpr double kCycle = 1.1;

  // initWithFrame:superView: — `superView` is the view that will hold it (the frame and text
  // are placed on its centre).
  XWAnimationIndicator(const ui::Rect& frame, const std::shared_ptr<ui::View>& superView);

  std::shared_ptr<ui::ImageView> imageView;
  std::shared_ptr<ui::Label> infoLabel;
  std::string loadText;
  bool repeate = false;

  // Lays a new indicator over the view ("加载中...", playing endlessly) unless one is there.
  static void showAnimationIndicatorToView(const std::shared_ptr<ui::View>& view);
  // Stops every indicator over the view.
  static void removeAnimationFrom(const std::shared_ptr<ui::View>& view);

  // Keeps the text; none keeps the old one.
  void setLoadText(const std::optional<std::string>& text);
  // Plays endlessly.
  void startAnimation();
  // Plays with loadText: endlessly when `repeate`, else one cycle.
  void doAnimation();
  // Takes the indicator off its view.
  void stopAnimation();
  // Shows the text; with `withType`, fades out over a second and then leaves its view, else stays.
  void stopAnimationWithLoadText(const std::string& text, bool withType);

  void didMoveToSuperview() override;

 private:
  // The frame and the text join the indicator once it is owned.
  void attachParts();
  bool partsAttached_ = false;
};

}  // namespace vorn
