#pragma once

#include <memory>
#include <string>

#include "foundation/widgets/BaseProgressView.h"
#include "platform/ui/Forward.h"
#include "platform/ui/Gesture.h"
#include "platform/ui/ScrollView.h"

namespace vorn {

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

  void didMoveToSuperview() override;
  void describe(ui::ViewDescription& d) const override;

  std::shared_ptr<ui::ImageView> imageView() const { return imageView_; }
  // The progress ring while the picture loads; none once it is done.
  std::shared_ptr<BaseProgressView> progressView() const {
    auto ring = progressView_.lock();
    return ring && ring->progress < 1 ? ring : nullptr;
  }

 private:
  // Subviews join once the page is owned (a view's subviews link back to it through it).
  void attachParts();
  bool partsAttached_ = false;
  std::shared_ptr<BaseProgressView> ring_;
  std::shared_ptr<ui::ImageView> imageView_;
  std::weak_ptr<BaseProgressView> progressView_;
};

}  // namespace vorn
