/*
 * Multiplies both sides by one factor, keeping the proportions: 200 by 100 at 0.5 becomes 100 by
 * 50.
 */
#include "foundation/widgets/ImageUtility.h"

#include "platform/ui/Image.h"

namespace vorn {

std::shared_ptr<ui::Image> ImageUtility::scaleImage(const std::shared_ptr<ui::Image>& image, double scale) {
  if (!image) return nullptr;
  const ui::Size size = image->size();
  return image->withSize({size.width * scale, size.height * scale}, 1.0);
}

}  // namespace vorn
