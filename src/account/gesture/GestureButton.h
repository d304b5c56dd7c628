#pragma once

#include <string>

#include "platform/ui/ImageView.h"

namespace vorn {

// One point of the gesture grid: idle ("GestureButton_Normal"), active while part of the trail
// ("GestureButton_active"), or in error after a rejected pattern ("GestureButton_error", which
// counts as inactive). Main run loop only.
class GestureButton : public ui::ImageView {
 public:
  explicit GestureButton(const ui::Rect& frame = {});

  bool isActivie = false;
  void setIsActivie(bool active) { isActivie = active; }

  void Active();
  void disActive();
  void showError();

  std::string className() const override { return "GestureButton"; }
};

}  // namespace vorn
