#pragma once

#include <functional>
#include <memory>

#include "platform/ui/Action.h"
#include "platform/ui/Forward.h"
#include "platform/ui/ImageView.h"

namespace vorn {

// An image view that calls its target's action, with itself, when tapped. It takes taps only
// once addTarget was called. Main run loop only.
class CustomImageView : public ui::ImageView {
 public:
  using Action = std::function<void(CustomImageView& sender)>;

  explicit CustomImageView(const ui::Rect& frame = {});

  // Not retained; a target owned by a shared pointer that is gone is not called.
  const void* target = nullptr;
  Action action;

  void awakeFromNib() override;
  // Turns touches on and keeps the target and its action.
  void addTarget(const void* target, Action action);
  template <class T>
  void addTarget(T* target, void (T::*method)(CustomImageView&)) {
    addTarget(static_cast<const void*>(target), ui::detail::bindAction<CustomImageView>(target, method));
  }
  // Sends the action when there is a target that answers it.
  void tapGesture(ui::GestureRecognizer& tap);

 private:
  void addTapRecognizer();
  bool hasTapRecognizer_ = false;
};

}  // namespace vorn
