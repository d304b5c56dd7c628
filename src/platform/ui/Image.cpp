#include "platform/ui/Image.h"

namespace ui {

std::shared_ptr<Image> Image::imageNamed(const std::string& name) {
  if (name.empty()) return nullptr;
  auto image = std::make_shared<Image>();
  image->name_ = name;
  return image;
}

std::shared_ptr<Image> Image::imageWithColor(const Color& color, Size size, double scale) {
  auto image = std::make_shared<Image>();
  image->fillColor_ = color;
  image->size_ = size;
  image->scale_ = scale;
  return image;
}

std::shared_ptr<Image> Image::emptyImage() { return std::make_shared<Image>(); }

std::shared_ptr<Image> Image::imageWithRenderingMode(ImageRenderingMode mode) const {
  auto copy = std::make_shared<Image>(*this);
  copy->renderingMode_ = mode;
  return copy;
}

std::shared_ptr<Image> Image::withOrientation(ImageOrientation orientation) const {
  auto copy = std::make_shared<Image>(*this);
  copy->orientation_ = orientation;
  return copy;
}

std::shared_ptr<Image> Image::withSize(Size size, double scale) const {
  auto copy = std::make_shared<Image>(*this);
  copy->size_ = size;
  copy->scale_ = scale;
  return copy;
}

std::string Image::description() const {
  if (!name_.empty()) return name_;
  if (fillColor_) return "color" + fillColor_->description().substr(4);
  return "empty";
}

}  // namespace ui
