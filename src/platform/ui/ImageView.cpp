/*
 * Shows an image that is set directly, fetched for an address, or described as an animation. An
 * address goes to the replaceable loader when one is set, otherwise to RemoteImages, and either
 * answer may come after the view has moved on. Callbacks therefore hold the view weakly and
 * compare addresses before touching its image. The animation is only a flag with a timer that
 * clears it; no frames are stepped here.
 */
#include "platform/ui/ImageView.h"

namespace ui {

namespace {
ImageView::RemoteLoader& remoteLoader() {
  static ImageView::RemoteLoader loader;
  return loader;
}
}  // namespace

ImageView::ImageView(const Rect& frame) : View(frame) { setUserInteractionEnabled(false); }

ImageView::ImageView(const std::shared_ptr<Image>& image) : ImageView(Rect{{0, 0}, image ? image->size() : Size{}}) {
  image_ = image;
}

void ImageView::setRemoteLoader(RemoteLoader loader) { remoteLoader() = std::move(loader); }

void ImageView::setImageWithURL(const std::string& url, const std::shared_ptr<Image>& placeholder) {
  setImageWithURL(url, placeholder, nullptr, nullptr);
}

void ImageView::cancelCurrentImageLoad() {
  if (loadId_) RemoteImages::cancel(loadId_);
  loadId_ = 0;
}

// The old load is cancelled and the new address and placeholder stored before loading starts,
// since an answer can arrive during the call and is checked against url_. A null placeholder
// clears the previous picture.
void ImageView::setImageWithURL(const std::string& url, const std::shared_ptr<Image>& placeholder,
                                RemoteImages::Progress progress, RemoteImages::Completion completed) {
  cancelCurrentImageLoad();
  url_ = url;
  image_ = placeholder;
  auto& loader = remoteLoader();
  if (!loader) {
    loadRemote(std::move(progress), std::move(completed));
    return;
  }
  if (url.empty()) return;
  std::weak_ptr<View> weak = weak_from_this();
  loader(url, [weak, url](std::shared_ptr<Image> image) {
    auto self = std::static_pointer_cast<ImageView>(weak.lock());
    // If the view was asked for A and then B, a late answer for A is dropped here. A null image
    // leaves the placeholder showing.
    if (!self || self->url_ != url || !image) return;
    self->image_ = std::move(image);
  });
}

void ImageView::loadRemote(RemoteImages::Progress progress, RemoteImages::Completion completed) {
  std::weak_ptr<View> weak = weak_from_this();
  // A picture the memory cache let go of while this view lay off the screen is asked for again
  // when it comes on it, while the view still shows that picture; the caller's part is done.
  auto showAgain = [weak] {
    auto self = std::static_pointer_cast<ImageView>(weak.lock());
    if (self && self->image_ && self->image_->isLetGo()) self->loadRemote(nullptr, nullptr);
  };
  // A picture in the memory cache comes before the load returns: that load is over.
  auto ended = std::make_shared<bool>(false);
  const std::uint64_t id = RemoteImages::load(
      url_, std::move(progress),
      [weak, ended, completed = std::move(completed)](std::shared_ptr<Image> image, const std::string& error,
                                                      ImageCacheType type, const std::string& address) {
        *ended = true;
        auto shown = std::static_pointer_cast<ImageView>(weak.lock());
        // Once the view is gone the caller's completion is not called either.
        if (!shown) return;
        shown->loadId_ = 0;
        if (image && shown->url_ == address) shown->image_ = image;
        if (completed) completed(image, error, type, address);
      },
      weak.lock(), showAgain);
  // When the callback has already run it set loadId_ to 0; storing the id now would mark a
  // finished load as still under way.
  if (!*ended) loadId_ = id;
}

void ImageView::startAnimating() {
  if (animationImages_.empty()) return;
  // Drops the timer of an earlier run, which would otherwise end this one too soon.
  stopAnimating();
  animating_ = true;
  // A repeat count of zero or less runs until stopAnimating, so it needs no timer.
  if (animationRepeatCount_ <= 0) return;
  // Without a duration, each image counts for a thirtieth of a second: 15 images take 0.5 seconds,
  // and 3 repeats end after 1.5.
  const double cycle = animationDuration_ > 0 ? animationDuration_ : static_cast<double>(animationImages_.size()) / 30.0;
  std::weak_ptr<View> weak = weak_from_this();
  animationEnd_ = platform::RunLoop::main().post_delayed(cycle * static_cast<double>(animationRepeatCount_), [weak] {
    if (auto self = std::static_pointer_cast<ImageView>(weak.lock())) self->animating_ = false;
  });
}

void ImageView::stopAnimating() {
  animating_ = false;
  if (animationEnd_) animationEnd_->invalidate();
  animationEnd_.reset();
}

void ImageView::describe(ViewDescription& d) const {
  View::describe(d);
  d.kind = "ImageView";
  if (animating_) d.flags.push_back("animating");
  // The highlighted image counts only when the view is highlighted and has one; otherwise the
  // normal image is described.
  auto shown = highlighted_ && highlightedImage_ ? highlightedImage_ : image_;
  if (shown) d.details.push_back("image " + quoted(shown->description()));
  // Its bytes went with the memory cache's room: it draws as missing.
  if (shown && shown->isLetGo()) d.flags.push_back("missing");
  if (!url_.empty()) d.details.push_back("url " + quoted(url_));
}

}  // namespace ui
