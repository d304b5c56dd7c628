/*
 * Lets commands stand in for the phone's camera and photo album. Both commands decode a picture
 * file first and hand it to the platform's camera or to the photo picker that shows. They report
 * failure through the error text, so the interpreter prints the reason and counts the command as
 * failed.
 */
#include "vorn/CameraCommand.h"

#include "platform/media/Capture.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImagePickerController.h"
#include "vorn/Interpreter.h"

namespace vorn::cli {

namespace {

// Null means the file did not decode, and the error is then set already, so callers just return
// false.
std::shared_ptr<ui::Image> picture(const std::string& path, std::string& error) {
  auto image = ui::Image::imageWithContentsOfFile(path);
  if (!image) error = "not a picture: " + path;
  return image;
}

// Switches the source type and the rear device together, so the app gets one consistent answer
// whichever of the two it asks about.
void setCamera(bool available) {
  ui::ImagePickerController::setSourceTypeAvailable(ui::ImagePickerSourceType::Camera, available);
  ui::ImagePickerController::setCameraDeviceAvailable(ui::ImagePickerCameraDevice::Rear, available);
}

}  // namespace

void registerCameraCommands() {
  Interpreter::registerCommand("camera", [](Interpreter& interpreter, const Interpreter::Call& call, std::string& error) {
    // The words none and on are taken before any file of that name; a picture called none is still
    // reached as ./none.
    const std::string& what = call.words[0];
    if (what == "none" || what == "on") {
      setCamera(what == "on");
      return true;
    }
    auto image = picture(interpreter.file(what).string(), error);
    if (!image) return false;
    // Counts who saw the picture: the running cameras first, then a picker in camera mode as one
    // more. Zero means nobody looked, which is reported as a failure.
    std::size_t seen = platform::Camera::showPicture(image);
    // The camera of a photo picker that shows (the chat's 相机) sees it too: its shutter takes it.
    auto picker = ui::ImagePickerController::shown();
    if (picker && picker->sourceType == ui::ImagePickerSourceType::Camera) {
      ui::ImagePickerController::setCameraFrame(image);
      ++seen;
    }
    if (seen == 0) {
      error = "no camera is running";
      return false;
    }
    return true;
  }, {"camera FILE|none|on",
      "Holds the picture in FILE (PNG, JPEG or GIF) before the running camera: a scanner reads the\n"
      "codes in it, a photo picker's shutter (拍照, shutterButton) takes it. none: the phone has no\n"
      "usable camera; on: it has one again. In a script, FILE is relative to the script's folder."},
      false, Interpreter::exactly(1, "camera FILE | none | on"));
  Interpreter::registerCommand("album", [](Interpreter& interpreter, const Interpreter::Call& call, std::string& error) {
    // The picker is looked up before the file is read, so without one the command fails for that
    // reason even when the file is bad too.
    auto picker = ui::ImagePickerController::shown();
    if (!picker) {
      error = "no photo picker is shown";
      return false;
    }
    auto image = picture(interpreter.file(call.words[0]).string(), error);
    if (!image) return false;
    picker->pick(image);
    return true;
  }, {"album FILE", "Picks the picture in FILE (PNG, JPEG or GIF) in the photo picker that shows (in a script, relative to its folder)."},
     false, Interpreter::exactly(1, "album FILE"), Interpreter::touchesScreen());
}

}  // namespace vorn::cli
