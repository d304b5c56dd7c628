#pragma once

#include <memory>
#include <string>

#include "platform/ui/Gesture.h"
#include "platform/ui/ScrollView.h"

namespace ui {
class ImageView;
}

namespace vorn {

class BaseProgressView;

// One page of the picture header: a remote picture filling the page, with a ring showing the
// download's progress until the picture arrives (or fails: the page stays empty). Main run
// loop only.
class TransformScrollView : public ui::ScrollView {
 public:
  // initWithFrame:withUrl:
  TransformScrollView(const ui::Rect& frame, const std::string& url);

  // Kept for callers; the page itself uses neither.
  const void* target = nullptr;
  ui::GestureRecognizer::Action action;

  void UIConfigWithUrl(const std::string& url);
  // A tap on the page calls the target's method with the recogniser.
  template <class T>
  void addTapClickTarget(T* target, void (T::*method)(ui::GestureRecognizer&)) {
    auto tap = std::make_shared<ui::TapGestureRecognizer>();
    tap->addTarget(target, method);
    addGestureRecognizer(tap);
  }

  std::shared_ptr<ui::ImageView> imageView() const { return imageView_; }
  // The progress ring while the picture loads; none once it is done.
  std::shared_ptr<BaseProgressView> progressView() const { return progressView_.lock(); }

 private:
  std::shared_ptr<ui::ImageView> imageView_;
  std::weak_ptr<BaseProgressView> progressView_;
};

}  // namespace vorn
