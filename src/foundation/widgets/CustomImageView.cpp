#include "foundation/widgets/CustomImageView.h"

#include "platform/ui/Gesture.h"

namespace vorn {

CustomImageView::CustomImageView(const ui::Rect& frame) : ui::ImageView(frame) { addTapRecognizer(); }

void CustomImageView::awakeFromNib() {
  ui::ImageView::awakeFromNib();
  addTapRecognizer();
}

void CustomImageView::addTapRecognizer() {
  // Made in code and then woken from a nib, the view still has one recogniser only.
  if (hasTapRecognizer_) return;
  hasTapRecognizer_ = true;
  addGestureRecognizer(
      std::make_shared<ui::TapGestureRecognizer>([this](ui::GestureRecognizer& tap) { tapGesture(tap); }));
}

void CustomImageView::addTarget(const void* newTarget, Action newAction) {
  setUserInteractionEnabled(true);
  target = newTarget;
  action = std::move(newAction);
}

void CustomImageView::tapGesture(ui::GestureRecognizer&) {
  if (!target || !action) return;
  auto keep = weak_from_this().lock();
  auto run = action;
  run(*this);
}

}  // namespace vorn
