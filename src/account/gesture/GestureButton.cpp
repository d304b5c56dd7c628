/*
 * Swaps the picture of one grid point and keeps isActivie in step with it; the grid reads that
 * flag to tell whether the finger has already taken the point.
 */
#include "account/gesture/GestureButton.h"

#include "platform/ui/Image.h"

namespace vorn {

GestureButton::GestureButton(const ui::Rect& frame) : ui::ImageView(frame) {
  setUserInteractionEnabled(true);
  setImage(ui::Image::imageNamed("GestureButton_Normal"));
}

void GestureButton::Active() {
  if (isActivie) return;
  isActivie = true;
  setImage(ui::Image::imageNamed("GestureButton_active"));
}

void GestureButton::disActive() {
  isActivie = false;
  setImage(ui::Image::imageNamed("GestureButton_Normal"));
}

void GestureButton::showError() {
  isActivie = false;
  setImage(ui::Image::imageNamed("GestureButton_error"));
}

}  // namespace vorn
