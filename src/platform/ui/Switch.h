#pragma once

#include <optional>

#include "platform/ui/Control.h"

namespace ui {

// An on/off switch; a user's tap flips it and sends ValueChanged (setting it in code sends
// nothing).
class Switch : public Control {
 public:
  explicit Switch(const Rect& frame = {});

  bool isOn() const { return on_; }
  void setOn(bool on, bool animated = false) { on_ = on; }
  const std::optional<Color>& onTintColor() const { return onTint_; }
  void setOnTintColor(std::optional<Color> color) { onTint_ = color; }

  void touchesEnded(const std::vector<Touch>& touches) override;
  void describe(ViewDescription& d) const override;

 private:
  bool on_ = false;
  std::optional<Color> onTint_;
};

}  // namespace ui
