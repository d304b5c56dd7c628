#pragma once

#include <memory>

#include "platform/ui/Forward.h"

namespace vorn {

// Image helpers (the image category of the app).
class ImageUtility {
 public:
  // The image drawn into a new one `scale` times its size, at drawing scale 1; none for none.
  static std::shared_ptr<ui::Image> scaleImage(const std::shared_ptr<ui::Image>& image, double scale);
};

}  // namespace vorn
