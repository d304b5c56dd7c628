/*
 * Runs a modal picture picker: a table of album pictures or a camera shutter, with both ways of
 * choosing ending in one call to the delegate. What the device offers and what its camera sees
 * live in one shared record, not in a picker, so the static setters work whether or not a picker
 * shows. loadView builds the controls for the source type, then viewDidLoad fills the table if
 * there is one. The picker does not dismiss itself; that is left to the delegate.
 */
#include "platform/ui/ImagePickerController.h"

#include <array>
#include <cmath>

#include "platform/core/Reset.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/PhotoLibrary.h"
#include "platform/ui/Window.h"

namespace ui {

namespace {

// The arrays are indexed by the numeric values of ImagePickerSourceType and
// ImagePickerCameraDevice. A new enumerator needs a longer array here, since at() throws for an
// index past the end.
struct DeviceMedia {
  std::array<bool, 3> sources{true, true, true};
  std::array<bool, 2> cameras{true, true};
  std::shared_ptr<Image> cameraFrame;
};

std::shared_ptr<DeviceMedia> media() { return platform::sharedInstance<DeviceMedia>(); }

std::string sizeText(const Image& image) {
  return std::to_string(std::lround(image.size().width)) + "×" + std::to_string(std::lround(image.size().height));
}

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

void ImagePickerController::setCameraFrame(const std::shared_ptr<Image>& frame) {
  media()->cameraFrame = frame;
  // A camera that shows now sees it at once: its shutter can take it.
  auto picker = shown();
  // A picker whose view is not loaded needs no update, because loadView reads the stored frame
  // itself.
  if (!picker || picker->sourceType != ImagePickerSourceType::Camera || !picker->isViewLoaded()) return;
  if (auto shutter = picker->view()->find<Button>("shutterButton"))
    shutter->setEnabled(frame != nullptr && isSourceTypeAvailable(ImagePickerSourceType::Camera));
}

// sourceType is read here to choose between shutter and table, so it has to be set before the view
// loads; a later change does not swap the controls.
void ImagePickerController::loadView() {
  ViewController::loadView();
  view()->setBackgroundColor(Color::whiteColor());
  auto cancelButton = Button::buttonWithType(ButtonType::System);
  cancelButton->setName("cancelButton");
  cancelButton->setTitle("取消");
  cancelButton->setFrame(Rect{view()->bounds().width() - 70, 20, 60, 44});
  cancelButton->addTarget(this, &ImagePickerController::cancel, ControlEvent::TouchUpInside);
  if (sourceType == ImagePickerSourceType::Camera) {
    auto shutter = Button::buttonWithType(ButtonType::System);
    shutter->setName("shutterButton");
    shutter->setTitle("拍照");
    // Centred, with 20 points left below: in a view of 320 by 480 the button sits at x 125, y 390
    // and ends at 460.
    shutter->setFrame(Rect{view()->bounds().width() / 2 - 35, view()->bounds().height() - 90, 70, 70});
    shutter->setEnabled(media()->cameraFrame != nullptr && isSourceTypeAvailable(ImagePickerSourceType::Camera));
    shutter->addTarget(this, &ImagePickerController::takePicture, ControlEvent::TouchUpInside);
    view()->addSubview(shutter);
  } else {
    // The table starts at 64, exactly where the cancel button ends (20 + 44).
    auto table = std::make_shared<TableView>(Rect{0, 64, view()->bounds().width(), view()->bounds().height() - 64});
    table->setName("photos");
    view()->addSubview(table);
  }
  view()->addSubview(cancelButton);
}

void ImagePickerController::viewDidLoad() {
  ViewController::viewDidLoad();
  // The picker keeps its own list, so row numbers keep matching the same pictures while it is
  // open. It must be filled before reloadData asks for the rows.
  photos_ = PhotoLibrary::photos();
  if (auto table = view()->find<TableView>("photos")) {
    auto self = shared(this);
    table->setDataSource(self);
    table->setDelegate(self);
    table->reloadData();
  }
}

long ImagePickerController::numberOfRowsInSection(TableView&, long) { return static_cast<long>(photos_.size()); }

std::shared_ptr<TableViewCell> ImagePickerController::cellForRowAtIndexPath(TableView& tableView, IndexPath indexPath) {
  auto cell = tableView.dequeueReusableCellWithIdentifier("photo");
  if (!cell) cell = std::make_shared<TableViewCell>(TableViewCellStyle::Default, "photo");
  // For a row outside the list the cell goes back with its text untouched.
  if (indexPath.row >= 0 && indexPath.row < static_cast<long>(photos_.size())) {
    const auto& photo = *photos_[static_cast<std::size_t>(indexPath.row)];
    cell->textLabel()->setText(photo.description() + " " + sizeText(photo));
  }
  return cell;
}

void ImagePickerController::didSelectRowAtIndexPath(TableView&, IndexPath indexPath) {
  if (indexPath.row < 0 || indexPath.row >= static_cast<long>(photos_.size())) return;
  picked(photos_[static_cast<std::size_t>(indexPath.row)]);
}

void ImagePickerController::takePicture() {
  if (auto frame = media()->cameraFrame) picked(frame);
}

// The delegate is expected to dismiss the picker during the call, which may drop the last other
// hold on it; keep holds it until the method returns. With allowsEditing on, the edited image is
// the very same picture, as no editing step exists here.
void ImagePickerController::picked(const std::shared_ptr<Image>& image) {
  auto keep = shared(this);
  ImagePickerMediaInfo info;
  info.originalImage = image;
  if (allowsEditing) info.editedImage = image;
  if (auto d = delegate.lock()) d->didFinishPickingMediaWithInfo(*this, info);
}

void ImagePickerController::cancel() {
  auto keep = shared(this);
  if (auto d = delegate.lock()) d->imagePickerControllerDidCancel(*this);
}

// Follows the presentations to the topmost screen and tests only that one: a picker with something
// presented over it gives null, as does having no key window.
std::shared_ptr<ImagePickerController> ImagePickerController::shown() {
  auto window = Window::keyWindow();
  auto screen = window ? window->rootViewController() : nullptr;
  while (screen && screen->presentedViewController()) screen = screen->presentedViewController();
  return std::dynamic_pointer_cast<ImagePickerController>(screen);
}

}  // namespace ui
