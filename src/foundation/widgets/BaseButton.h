#pragma once

#include <optional>

#include "platform/ui/Button.h"

namespace vorn {

// The app's standard orange action button: white title, corners of radius 4. Screens switch
// it with setButtonEnable as their input becomes complete or incomplete; a disabled button is
// grey and takes no touches. Pressing it keeps it orange. Main run loop only.
class BaseButton : public ui::Button {
 public:
  static ui::Color orangeColor() { return ui::Color::rgb255(255, 102, 0); }
  static ui::Color disabledColor() { return ui::Color::rgb255(154, 154, 154); }

  explicit BaseButton(const ui::Rect& frame = {});

  void awakeFromNib() override;
  void UIConfig();
  // Enabled and orange, or disabled and grey.
  void setButtonEnable(bool enable);
  // Kept for callers: changes nothing, the button's colours are only the two above.
  void setBackgroundColor(const ui::Color& color, const ui::Color& touchDownColor, const ui::Color& touchUpInColor,
                          const ui::Color& touchUpOut) {}
  using ui::View::setBackgroundColor;

  void touchDow();
  void touchUpIn();
  void touchUpOut();
};

}  // namespace vorn
