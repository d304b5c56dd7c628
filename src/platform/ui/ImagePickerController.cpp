#include "platform/ui/ImagePickerController.h"

#include <array>

#include "platform/core/Reset.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace ui {

namespace {

struct DeviceMedia {
  std::array<bool, 3> sources{true, true, true};
  std::array<bool, 2> cameras{true, true};
};

std::shared_ptr<DeviceMedia> media() { return platform::sharedInstance<DeviceMedia>(); }

}  // namespace

bool ImagePickerController::isSourceTypeAvailable(ImagePickerSourceType sourceType) {
  return media()->sources.at(static_cast<std::size_t>(sourceType));
}

bool ImagePickerController::isCameraDeviceAvailable(ImagePickerCameraDevice cameraDevice) {
  return media()->cameras.at(static_cast<std::size_t>(cameraDevice));
}

void ImagePickerController::setSourceTypeAvailable(ImagePickerSourceType sourceType, bool available) {
  media()->sources.at(static_cast<std::size_t>(sourceType)) = available;
}

void ImagePickerController::setCameraDeviceAvailable(ImagePickerCameraDevice cameraDevice, bool available) {
  media()->cameras.at(static_cast<std::size_t>(cameraDevice)) = available;
}

void ImagePickerController::viewDidLoad() {
  ViewController::viewDidLoad();
  view()->setBackgroundColor(Color::whiteColor());
  setTitle(sourceType == ImagePickerSourceType::Camera ? "拍照" : "照片");
}

void ImagePickerController::pick(const std::shared_ptr<Image>& image) {
  auto target = delegate.lock();
  if (!target) return;
  ImagePickerInfo info;
  info.originalImage = image;
  if (allowsEditing) info.editedImage = image;
  target->didFinishPickingMediaWithInfo(*this, info);
}

void ImagePickerController::cancel() {
  if (auto target = delegate.lock()) target->imagePickerControllerDidCancel(*this);
}

std::shared_ptr<ImagePickerController> ImagePickerController::shown() {
  auto window = Window::keyWindow();
  auto screen = window ? window->rootViewController() : nullptr;
  while (screen && screen->presentedViewController()) screen = screen->presentedViewController();
  return std::dynamic_pointer_cast<ImagePickerController>(screen);
}

}  // namespace ui
