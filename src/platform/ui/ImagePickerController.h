#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

namespace ui {

class Image;
class ImagePickerController;

// The sources a picker can take pictures from, and the cameras of the device.
enum class ImagePickerSourceType { PhotoLibrary = 0, Camera = 1, SavedPhotosAlbum = 2 };
enum class ImagePickerCameraDevice { Rear = 0, Front = 1 };

// What a picker hands back: the picture as taken or chosen, and the edited one (none: no editing).
struct ImagePickerMediaInfo {
  std::shared_ptr<Image> originalImage;
  std::shared_ptr<Image> editedImage;
  std::string mediaType = "public.image";
};
using ImagePickerInfo = ImagePickerMediaInfo;

// The picker's delegate, which dismisses the picker; every call is optional.
class ImagePickerControllerDelegate {
 public:
  virtual ~ImagePickerControllerDelegate() = default;
  virtual void didFinishPickingMediaWithInfo(ImagePickerController& picker, const ImagePickerMediaInfo& info) {}
  virtual void imagePickerControllerDidCancel(ImagePickerController& picker) {}
};

// The platform's picture picker, presented modally. From the photo library (or the saved
// photos) it lists the album's pictures as the rows of its table "photos" (select one to pick
// it); from the camera it shows the shutter button "拍照", which takes what the camera sees
// (setCameraFrame; none: nothing to take, the shutter is disabled). "取消" cancels. The choice
// goes to the delegate. What the device offers is a phone with both cameras and a photo library
// until a test or `vorn` says otherwise; resetAll() restores that. Main run loop only.
class ImagePickerController : public ViewController, public TableViewDataSource, public TableViewDelegate {
 public:
  static bool isSourceTypeAvailable(ImagePickerSourceType sourceType);
  static bool isCameraDeviceAvailable(ImagePickerCameraDevice cameraDevice);

  // What the device offers (tests, `vorn`).
  static void setSourceTypeAvailable(ImagePickerSourceType sourceType, bool available);
  static void setCameraDeviceAvailable(ImagePickerCameraDevice cameraDevice, bool available);
  // What the camera sees, from now on (a camera picker that shows too).
  static void setCameraFrame(const std::shared_ptr<Image>& frame);

  ImagePickerSourceType sourceType = ImagePickerSourceType::PhotoLibrary;
  std::vector<std::string> mediaTypes{"public.image"};
  bool allowsEditing = false;
  std::weak_ptr<ImagePickerControllerDelegate> delegate;

  void loadView() override;
  void viewDidLoad() override;
  std::string className() const override { return "ImagePickerController"; }

  // The shutter: what the camera sees goes to the delegate.
  void takePicture();
  void cancel();
  // The user chose this picture (a file pointed at by a test or `vorn`, as from the album).
  void pick(const std::shared_ptr<Image>& image) { picked(image); }
  // The picker at the top of the key window's presentations, if one shows.
  static std::shared_ptr<ImagePickerController> shown();

  long numberOfRowsInSection(TableView& tableView, long section) override;
  std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& tableView, IndexPath indexPath) override;
  void didSelectRowAtIndexPath(TableView& tableView, IndexPath indexPath) override;

 private:
  void picked(const std::shared_ptr<Image>& image);
  std::vector<std::shared_ptr<Image>> photos_;
};

}  // namespace ui
