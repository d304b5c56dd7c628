#include "platform/render/ImageContext.h"

#include <algorithm>
#include <utility>

#include "platform/render/DrawingLibraries.h"
#include "platform/render/ViewPainting.h"
#include "platform/ui/Image.h"
#include "platform/ui/View.h"

namespace ui {

ImageContext::ImageContext(Size size, double scale)
    : size_{std::max(0.0, size.width), std::max(0.0, size.height)},
      scale_(scale > 0 ? scale : 1),
      picture_(painting::pixels(size_.width, scale_), painting::pixels(size_.height, scale_)) {}

// Without the drawing libraries nothing is drawn, and there is no image to give.
bool ImageContext::canDraw() { return painting::drawingLibrariesProblem().empty(); }

void ImageContext::renderView(View& view, Point origin) {
  if (canDraw()) picture_ = painting::paintViewOnto(std::move(picture_), scale_, view, origin);
}

std::shared_ptr<Image> ImageContext::image() const {
  if (!canDraw()) return nullptr;
  auto image = Image::imageWithData(picture_.pngData(), scale_);
  // The pixels round the size up to whole ones; the image keeps the size asked for.
  return image ? image->withSize(size_, scale_) : nullptr;
}

}  // namespace ui
