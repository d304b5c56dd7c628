#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/Geometry.h"

namespace ui {
class Image;
class View;
}

namespace platform {

// The camera as the platform offers it to a scanner: the user's permission, the device, a
// capture session with its input and a metadata output that reports the codes it sees, and the
// view its picture shows in. There is no lens here: a test or `vorn` holds a picture before the
// camera (Camera::showPicture), and every running session whose output looks for QR codes reports
// the codes in that picture on a later turn of the run loop, on the main run loop as the scanner
// asks. A screen under a cover acts on nothing it sees: while a cover (the gesture lock) lies over
// the window a session's picture shows in (over the app's windows, for one that names no view), its
// outputs report nothing, and the picture still held before the camera is reported once the cover
// goes. Main run loop only.

enum class CameraAuthorization { NotDetermined = 0, Restricted = 1, Denied = 2, Authorized = 3 };

// One code an output found: its type and its text.
struct MetadataObject {
  std::string type;
  std::string stringValue;
};

inline constexpr const char* kMetadataObjectTypeQRCode = "org.iso.QRCode";
inline constexpr const char* kCaptureSessionPresetHigh = "AVCaptureSessionPresetHigh";

class CaptureMetadataOutput;

// Told of the codes a running session found in a picture (only when it found one).
class CaptureMetadataOutputObjectsDelegate {
 public:
  virtual ~CaptureMetadataOutputObjectsDelegate() = default;
  virtual void didOutputMetadataObjects(CaptureMetadataOutput& output, const std::vector<MetadataObject>& objects) = 0;
};

// The camera of the device. There is one while the rear camera is available (ui's
// ImagePickerController says which cameras the device has).
class CaptureDevice {
 public:
  static std::shared_ptr<CaptureDevice> defaultVideoDevice();
  // The user's answer to the camera permission; not yet asked until a test or `vorn` sets it.
  static CameraAuthorization authorizationStatus();
  static void setAuthorizationStatus(CameraAuthorization status);
};

// The input from a device; none when there is no device or the permission is refused.
class CaptureDeviceInput {
 public:
  static std::shared_ptr<CaptureDeviceInput> deviceInputWithDevice(const std::shared_ptr<CaptureDevice>& device);
};

class CaptureMetadataOutput {
 public:
  // The types it can report once a session holds it: QR codes.
  std::vector<std::string> availableMetadataObjectTypes() const;
  void setMetadataObjectTypes(std::vector<std::string> types);
  const std::vector<std::string>& metadataObjectTypes() const { return types_; }
  void setMetadataObjectsDelegate(const std::shared_ptr<CaptureMetadataOutputObjectsDelegate>& delegate);
  // The part of the picture it looks at, in its unit coordinates (the whole by default).
  ui::Rect rectOfInterest{0, 0, 1, 1};

 private:
  friend class CaptureSession;
  friend class Camera;
  bool attached_ = false;
  std::vector<std::string> types_;
  std::weak_ptr<CaptureMetadataOutputObjectsDelegate> delegate_;
};

class CaptureSession : public std::enable_shared_from_this<CaptureSession> {
 public:
  ~CaptureSession();

  std::string sessionPreset;
  bool canAddInput(const std::shared_ptr<CaptureDeviceInput>& input) const;
  void addInput(const std::shared_ptr<CaptureDeviceInput>& input);
  bool canAddOutput(const std::shared_ptr<CaptureMetadataOutput>& output) const;
  void addOutput(const std::shared_ptr<CaptureMetadataOutput>& output);

  void startRunning();
  void stopRunning();
  bool isRunning() const { return running_; }
  // The view its picture shows in (the phone's preview layer laid on it): what tells whether the
  // screen that shows it is covered.
  void setPreview(const std::shared_ptr<ui::View>& view) { preview_ = view; }

 private:
  friend class Camera;
  // Whether a cover lies over the window its picture shows in (over the app's windows, without a
  // preview): it sees, but reports nothing.
  bool covered() const;
  // Reports the codes to the output's delegate on a later turn, or keeps them while covered.
  void report(const std::shared_ptr<CaptureMetadataOutput>& output, std::vector<MetadataObject> objects);
  std::shared_ptr<CaptureDeviceInput> input_;
  std::vector<std::shared_ptr<CaptureMetadataOutput>> outputs_;
  std::weak_ptr<ui::View> preview_;
  // What it saw under a cover, reported as the cover goes (the newest picture's alone).
  std::vector<std::pair<std::weak_ptr<CaptureMetadataOutput>, std::vector<MetadataObject>>> kept_;
  bool running_ = false;
};

// What the lens sees (tests, `vorn`).
class Camera {
 public:
  // Holds the picture before the camera: each running session with an input sees it, and its
  // outputs that look for QR codes report those in the picture. Returns how many sessions saw
  // it (0: no camera is running).
  static std::size_t showPicture(const std::shared_ptr<ui::Image>& picture);
  // How many sessions run now.
  static std::size_t runningSessions();
};

}  // namespace platform
