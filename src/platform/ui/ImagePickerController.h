#pragma once

namespace ui {

// The sources a picker can take pictures from, and the cameras of the device.
enum class ImagePickerSourceType { PhotoLibrary = 0, Camera = 1, SavedPhotosAlbum = 2 };
enum class ImagePickerCameraDevice { Rear = 0, Front = 1 };

// The platform's picture picker, as far as screens ask it what the device offers. The device
// here is a phone with both cameras and a photo library until a test or `vorn` says otherwise;
// resetAll() restores that. Main run loop only.
class ImagePickerController {
 public:
  static bool isSourceTypeAvailable(ImagePickerSourceType sourceType);
  static bool isCameraDeviceAvailable(ImagePickerCameraDevice cameraDevice);

  // What the device offers (tests, `vorn`).
  static void setSourceTypeAvailable(ImagePickerSourceType sourceType, bool available);
  static void setCameraDeviceAvailable(ImagePickerCameraDevice cameraDevice, bool available);
};

}  // namespace ui
