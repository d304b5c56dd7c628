/*
 * Declares a spinner that holds its style, colour and running state, and shows or hides itself as
 * it is started and stopped.
 */
#pragma once

#include <optional>

#include "platform/ui/View.h"

namespace ui {

enum class ActivityIndicatorStyle { WhiteLarge = 0, White = 1, Gray = 2 };

// A spinner. While it hides when stopped (the default), a stopped spinner is hidden.
class ActivityIndicator : public View {
 public:
  // The style given here also sets the size of the frame: 37 points square for WhiteLarge, 20 for
  // the others.
  explicit ActivityIndicator(ActivityIndicatorStyle style = ActivityIndicatorStyle::White);

  ActivityIndicatorStyle style() const { return style_; }
  void setStyle(ActivityIndicatorStyle style) { style_ = style; }
  const std::optional<Color>& color() const { return color_; }
  void setColor(std::optional<Color> color) { color_ = color; }
  bool hidesWhenStopped() const { return hidesWhenStopped_; }
  void setHidesWhenStopped(bool hides);

  void startAnimating();
  void stopAnimating();
  bool isAnimating() const { return animating_; }

  void describe(ViewDescription& d) const override;

 private:
  ActivityIndicatorStyle style_;
  std::optional<Color> color_;
  // This default and animating_ below agree with the constructor, which hides the new spinner.
  bool hidesWhenStopped_ = true;
  bool animating_ = false;
};

}  // namespace ui
