#pragma once

#include <memory>
#include <string>

#include "platform/ui/ViewController.h"

namespace ui {

class Image;
class ImagePickerController;

// The sources a picker can take pictures from, and the cameras of the device.
enum class ImagePickerSourceType { PhotoLibrary = 0, Camera = 1, SavedPhotosAlbum = 2 };
enum class ImagePickerCameraDevice { Rear = 0, Front = 1 };

// What a picker hands over for a chosen picture: the picture as it is, and the picture the
// user cropped (none when editing is not allowed).
struct ImagePickerInfo {
  std::shared_ptr<Image> originalImage;
  std::shared_ptr<Image> editedImage;
};

// The picker's reports; both optional. The delegate dismisses the picker.
class ImagePickerControllerDelegate {
 public:
  virtual ~ImagePickerControllerDelegate() = default;
  virtual void didFinishPickingMediaWithInfo(ImagePickerController& picker, const ImagePickerInfo& info) {}
  virtual void imagePickerControllerDidCancel(ImagePickerController& picker) {}
};

// The platform's picture picker: what the device offers, and the screen on which the user picks
// a picture. The device here is a phone with both cameras and a photo library until a test or
// `vorn` says otherwise; resetAll() restores that. The album here holds whatever picture files
// the user points at: a test or `vorn` picks one in the picker that shows (pick), or cancels.
// Main run loop only.
class ImagePickerController : public ViewController {
 public:
  static bool isSourceTypeAvailable(ImagePickerSourceType sourceType);
  static bool isCameraDeviceAvailable(ImagePickerCameraDevice cameraDevice);

  // What the device offers (tests, `vorn`).
  static void setSourceTypeAvailable(ImagePickerSourceType sourceType, bool available);
  static void setCameraDeviceAvailable(ImagePickerCameraDevice cameraDevice, bool available);

  ImagePickerSourceType sourceType = ImagePickerSourceType::PhotoLibrary;
  bool allowsEditing = false;
  std::weak_ptr<ImagePickerControllerDelegate> delegate;

  std::string className() const override { return "ImagePickerController"; }
  void viewDidLoad() override;

  // The user chose this picture (with editing allowed, the edited picture is the whole of it).
  void pick(const std::shared_ptr<Image>& image);
  // The user left the picker without a picture.
  void cancel();

  // The picker at the top of the key window's presentations, if one shows.
  static std::shared_ptr<ImagePickerController> shown();
};

}  // namespace ui
