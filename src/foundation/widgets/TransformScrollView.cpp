/*
 * Loads one remote picture and shows a progress ring until the load is over. The constructor
 * starts loading at once, before the page can take subviews, so imageView_ and ring_ hold the
 * parts until attachParts can add them. The load callbacks know the ring only weakly and do not
 * touch the page.
 */
#include "foundation/widgets/TransformScrollView.h"

#include "foundation/widgets/BaseProgressView.h"
#include "platform/ui/ImageView.h"

namespace vorn {

TransformScrollView::TransformScrollView(const ui::Rect& frame, const std::string& url) : ui::ScrollView(frame) {
  UIConfigWithUrl(url);
}

void TransformScrollView::UIConfigWithUrl(const std::string& url) {
  auto progress = std::make_shared<BaseProgressView>(ui::Rect{0, 0, 50, 50}, BaseProgressView::kRing);
  progress->setCenter(bounds().center());
  progressView_ = progress;

  imageView_ = std::make_shared<ui::ImageView>(bounds());
  imageView_->setUserInteractionEnabled(true);
  imageView_->setAutoresizingMask(ui::Autoresizing::FlexibleSize | ui::Autoresizing::FlexibleLeftMargin |
                                 ui::Autoresizing::FlexibleRightMargin | ui::Autoresizing::FlexibleTopMargin |
                                 ui::Autoresizing::FlexibleBottomMargin);
  imageView_->setContentMode(ui::ContentMode::ScaleAspectFill);
  // The callbacks may run after the page and its ring are gone; they then find nothing to lock and
  // do nothing.
  std::weak_ptr<BaseProgressView> weakProgress = progress;
  imageView_->setImageWithURL(
      url, nullptr,
      [weakProgress](long long received, long long expected) {
        auto ring = weakProgress.lock();
        // A reply that does not say its size gives no fraction to show.
        if (!ring || expected <= 0) return;
        // With 50 of 200 bytes received the ring shows 0.25.
        ring->setProgress(static_cast<double>(received) / static_cast<double>(expected));
      },
      [weakProgress](std::shared_ptr<ui::Image>, const std::string&, ui::ImageCacheType, const std::string&) {
        if (auto ring = weakProgress.lock()) ring->dismiss();
      });
  ring_ = progress;
  partsAttached_ = false;
  // From the constructor this returns without adding anything, as no shared_ptr owns the page yet;
  // didMoveToSuperview tries again.
  attachParts();
}

void TransformScrollView::didMoveToSuperview() {
  ui::ScrollView::didMoveToSuperview();
  attachParts();
}

void TransformScrollView::attachParts() {
  if (partsAttached_ || weak_from_this().expired() || !imageView_) return;
  partsAttached_ = true;
  addSubview(imageView_);
  // A picture that came before the page was shown leaves no ring to show.
  if (ring_ && ring_->progress < 1) addSubview(ring_);
  // ring_ only had to keep the ring alive until this point. From here the view tree holds it, so
  // progressView can tell when it has gone.
  ring_.reset();
}

void TransformScrollView::describe(ui::ViewDescription& d) const {
  ui::View::describe(d);
  d.kind = "TransformScrollView";
}

}  // namespace vorn
