#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/Image.h"
#include "platform/ui/View.h"

namespace ui {

// Shows an image. A remote image is asked for by address with a placeholder shown meanwhile;
// the loader that fetches it is installed by whoever provides remote images (none: the
// placeholder stays).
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

  // Shows `placeholder` and asks the remote loader for `url`; the image replaces the
  // placeholder when it arrives, unless another address was asked for meanwhile.
  void setImageWithURL(const std::string& url, const std::shared_ptr<Image>& placeholder = nullptr);
  const std::string& imageURL() const { return url_; }
  static void setRemoteLoader(RemoteLoader loader);

  void describe(ViewDescription& d) const override;

 private:
  std::shared_ptr<Image> image_;
  std::shared_ptr<Image> highlightedImage_;
  bool highlighted_ = false;
  std::string url_;
};


}  // namespace ui
