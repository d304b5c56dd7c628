#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/RunLoop.h"

#include "platform/ui/Image.h"
#include "platform/ui/RemoteImage.h"
#include "platform/ui/View.h"

namespace ui {

// Shows an image. A remote image is asked for by address with a placeholder shown meanwhile,
// through the remote-image facility (RemoteImages), or through a loader installed in its place.
class ImageView : public View {
 public:
  // Fetches `url` and calls `done` on the main run loop with the image (none on failure).
  using RemoteLoader = std::function<void(const std::string& url, std::function<void(std::shared_ptr<Image>)> done)>;

  explicit ImageView(const Rect& frame = {});
  explicit ImageView(const std::shared_ptr<Image>& image);

  const std::shared_ptr<Image>& image() const { return image_; }
  void setImage(const std::shared_ptr<Image>& image) { image_ = image; }
  const std::shared_ptr<Image>& highlightedImage() const { return highlightedImage_; }
  void setHighlightedImage(const std::shared_ptr<Image>& image) { highlightedImage_ = image; }
  bool isHighlighted() const { return highlighted_; }
  void setHighlighted(bool highlighted) { highlighted_ = highlighted; }

  // Shows `placeholder` and asks for `url`; the image replaces the placeholder when it arrives,
  // unless another address was asked for meanwhile (that load is cancelled). `completed` runs
  // either way (with no image and the reason on failure), `progress` as bytes arrive.
  void setImageWithURL(const std::string& url, const std::shared_ptr<Image>& placeholder = nullptr);
  void setImageWithURL(const std::string& url, const std::shared_ptr<Image>& placeholder,
                       RemoteImages::Progress progress, RemoteImages::Completion completed);
  void cancelCurrentImageLoad();
  const std::string& imageURL() const { return url_; }
  static void setRemoteLoader(RemoteLoader loader);

  // Frame animation: the images in turn, one cycle every animationDuration seconds (0: a
  // thirtieth of a second a frame), animationRepeatCount times (0: until stopped); it stops by
  // itself after the last cycle, by the app's clock.
  const std::vector<std::shared_ptr<Image>>& animationImages() const { return animationImages_; }
  void setAnimationImages(std::vector<std::shared_ptr<Image>> images) { animationImages_ = std::move(images); }
  double animationDuration() const { return animationDuration_; }
  void setAnimationDuration(double seconds) { animationDuration_ = seconds; }
  long animationRepeatCount() const { return animationRepeatCount_; }
  void setAnimationRepeatCount(long count) { animationRepeatCount_ = count; }
  void startAnimating();
  void stopAnimating();
  bool isAnimating() const { return animating_; }

  void describe(ViewDescription& d) const override;

 private:
  // Asks the remote-image facility for url_ as the picture this view shows.
  void loadRemote(RemoteImages::Progress progress, RemoteImages::Completion completed);

  std::vector<std::shared_ptr<Image>> animationImages_;
  double animationDuration_ = 0;
  long animationRepeatCount_ = 0;
  bool animating_ = false;
  platform::TimerHandle animationEnd_;
  std::shared_ptr<Image> image_;
  std::shared_ptr<Image> highlightedImage_;
  bool highlighted_ = false;
  std::string url_;
  std::uint64_t loadId_ = 0;
};


}  // namespace ui
