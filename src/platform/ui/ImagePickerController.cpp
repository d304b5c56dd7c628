#include "platform/ui/ImagePickerController.h"

#include <array>

#include "platform/core/Reset.h"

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

}  // namespace ui
