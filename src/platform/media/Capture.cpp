/*
 * Simulates a camera that scans QR codes, with pictures handed in instead of a lens. Starting a
 * session lists it in a shared state, which also holds the permission. A picture shown to the
 * camera is decoded and its codes are handed to each listed session that runs with an input, for
 * its outputs that look for QR codes and have a live delegate. Delivery is posted to the main run
 * loop, and on that turn the session either calls the delegate or, while covered, keeps the codes
 * until the covers change.
 */
#include "platform/media/Capture.h"

#include <algorithm>
#include <utility>

#include "platform/core/NotificationCenter.h"
#include "platform/core/Reset.h"
#include "platform/core/RunLoop.h"
#include "platform/media/QRCodeDetector.h"
#include "platform/ui/ImagePickerController.h"
#include "platform/ui/Stacking.h"
#include "platform/ui/Window.h"

namespace platform {

namespace {

struct CameraState {
  CameraAuthorization authorization = CameraAuthorization::NotDetermined;
  // Weak, so being listed does not keep a session alive. An entry may have expired and must be
  // locked before use; stopRunning sweeps out the expired ones.
  std::vector<std::weak_ptr<CaptureSession>> running;
};

std::shared_ptr<CameraState> state() { return sharedInstance<CameraState>(); }

// NotDetermined passes too: only an explicit refusal or restriction blocks an input.
bool permitted() {
  const auto status = state()->authorization;
  return status != CameraAuthorization::Restricted && status != CameraAuthorization::Denied;
}

bool looksForQRCodes(const CaptureMetadataOutput& output) {
  const auto& types = output.metadataObjectTypes();
  return std::find(types.begin(), types.end(), kMetadataObjectTypeQRCode) != types.end();
}

}  // namespace

std::shared_ptr<CaptureDevice> CaptureDevice::defaultVideoDevice() {
  if (!ui::ImagePickerController::isCameraDeviceAvailable(ui::ImagePickerCameraDevice::Rear)) return nullptr;
  return std::make_shared<CaptureDevice>();
}

CameraAuthorization CaptureDevice::authorizationStatus() { return state()->authorization; }

void CaptureDevice::setAuthorizationStatus(CameraAuthorization status) { state()->authorization = status; }

std::shared_ptr<CaptureDeviceInput> CaptureDeviceInput::deviceInputWithDevice(const std::shared_ptr<CaptureDevice>& device) {
  if (!device || !permitted()) return nullptr;
  return std::make_shared<CaptureDeviceInput>();
}

std::vector<std::string> CaptureMetadataOutput::availableMetadataObjectTypes() const {
  if (!attached_) return {};
  return {kMetadataObjectTypeQRCode};
}

void CaptureMetadataOutput::setMetadataObjectTypes(std::vector<std::string> types) { types_ = std::move(types); }

void CaptureMetadataOutput::setMetadataObjectsDelegate(const std::shared_ptr<CaptureMetadataOutputObjectsDelegate>& delegate) {
  delegate_ = delegate;
}

CaptureSession::~CaptureSession() {
  // An output belongs to one session at a time, and the flag is what canAddOutput checks. Clearing
  // it lets an output that outlives this session join another.
  for (const auto& output : outputs_) output->attached_ = false;
  NotificationCenter::defaultCenter().removeObserver(this);
}

bool CaptureSession::canAddInput(const std::shared_ptr<CaptureDeviceInput>& input) const { return input && !input_; }

void CaptureSession::addInput(const std::shared_ptr<CaptureDeviceInput>& input) {
  if (canAddInput(input)) input_ = input;
}

bool CaptureSession::canAddOutput(const std::shared_ptr<CaptureMetadataOutput>& output) const {
  return output && !output->attached_;
}

void CaptureSession::addOutput(const std::shared_ptr<CaptureMetadataOutput>& output) {
  if (!canAddOutput(output)) return;
  output->attached_ = true;
  outputs_.push_back(output);
}

bool CaptureSession::covered() const {
  if (auto preview = preview_.lock()) return ui::Stacking::coverOverView(*preview) != nullptr;
  // One that names no view (or whose view is gone) is the app's: whatever covers the app's windows
  // covers it.
  return ui::Window::coverAbove(ui::kWindowLevelNormal) != nullptr;
}

void CaptureSession::report(const std::shared_ptr<CaptureMetadataOutput>& output, std::vector<MetadataObject> objects) {
  // Weak holds keep a queued report from prolonging the life of a stopped or dropped session or
  // its output. Running state, cover and delegate are all looked up on the later turn, not when
  // the picture was shown.
  std::weak_ptr<CaptureSession> weakSession = weak_from_this();
  std::weak_ptr<CaptureMetadataOutput> weakOutput = output;
  RunLoop::main().post([weakSession, weakOutput, objects = std::move(objects)] {
    // A session stopped in the meantime reports nothing, as the lens no longer runs.
    auto running = weakSession.lock();
    auto out = weakOutput.lock();
    if (!running || !running->isRunning() || !out) return;
    if (running->covered()) {
      // The newest picture before the lens is the one seen as the cover goes.
      std::erase_if(running->kept_, [&out](const auto& kept) { return kept.first.lock() == out; });
      running->kept_.emplace_back(out, objects);
      return;
    }
    if (auto delegate = out->delegate_.lock()) delegate->didOutputMetadataObjects(*out, objects);
  });
}

void CaptureSession::startRunning() {
  // A second start would list the session twice, and showPicture would then count it and report
  // its codes twice.
  if (running_) return;
  running_ = true;
  // What it saw under a cover is reported as the cover goes.
  std::weak_ptr<CaptureSession> weak = weak_from_this();
  NotificationCenter::defaultCenter().addObserver(this, ui::Stacking::kCoversChangedNotification, [weak](const Notification&) {
    auto self = weak.lock();
    if (!self || !self->running_ || self->covered()) return;
    // The exchange empties kept_ before anything is reported again. Each entry goes back through
    // report, so a cover that returns before the posted turn makes it kept once more.
    for (auto& [output, objects] : std::exchange(self->kept_, {}))
      if (auto out = output.lock()) self->report(out, std::move(objects));
  });
  auto& list = state()->running;
  list.push_back(weak_from_this());
}

void CaptureSession::stopRunning() {
  running_ = false;
  // Codes seen before the stop must not surface after a later start, so they go together with the
  // observer that would report them.
  kept_.clear();
  NotificationCenter::defaultCenter().removeObserver(this);
  auto& list = state()->running;
  list.erase(std::remove_if(list.begin(), list.end(),
                            [this](const std::weak_ptr<CaptureSession>& entry) {
                              auto session = entry.lock();
                              return !session || session.get() == this;
                            }),
             list.end());
}

std::size_t Camera::runningSessions() {
  std::size_t count = 0;
  for (const auto& entry : state()->running)
    if (auto session = entry.lock(); session && session->running_) ++count;
  return count;
}

std::size_t Camera::showPicture(const std::shared_ptr<ui::Image>& picture) {
  if (!picture) return 0;
  std::size_t seen = 0;
  std::vector<std::string> codes;
  bool decoded = false;
  // A copy of the list, so the loop does not depend on the shared one staying unchanged.
  const auto sessions = state()->running;
  for (const auto& entry : sessions) {
    auto session = entry.lock();
    if (!session || !session->running_ || !session->input_) continue;
    // Counted before its outputs are looked at: a session without a QR output or a live delegate
    // still saw the picture.
    ++seen;
    for (const auto& output : session->outputs_) {
      if (!looksForQRCodes(*output) || output->delegate_.expired()) continue;
      // The picture is decoded at most once, and only if some output wants it. The flag is
      // separate because an empty result is also an answer: two sessions with one scanning output
      // each cost one decode, and the return value is 2 even when no code was found.
      if (!decoded) {
        codes = QRCodeDetector::featuresInImage(*picture);
        decoded = true;
      }
      if (codes.empty()) continue;
      std::vector<MetadataObject> objects;
      for (const auto& code : codes) objects.push_back({kMetadataObjectTypeQRCode, code});
      session->report(output, std::move(objects));
    }
  }
  return seen;
}

}  // namespace platform
