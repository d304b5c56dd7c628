// The camera and picture stand-ins: codes read by the real decoder from pictures the encoder
// made, and reported only by running sessions that look for QR codes.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/RunLoop.h"
#include "platform/media/Capture.h"
#include "platform/media/QRCodeDetector.h"
#include "platform/render/PictureDecoder.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImagePickerController.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "support/AppTest.h"
#include "support/pictures/MadePictures.h"
#include "support/qr/QRPictures.h"

namespace vorn::test {
namespace {

std::shared_ptr<ui::Image> picture(const std::string& bytes) { return ui::Image::imageWithData(bytes, 1.0, "test.png"); }

class Seen : public platform::CaptureMetadataOutputObjectsDelegate {
 public:
  void didOutputMetadataObjects(platform::CaptureMetadataOutput&, const std::vector<platform::MetadataObject>& objects) override {
    for (const auto& object : objects) texts.push_back(object.stringValue);
  }
  std::vector<std::string> texts;
};

class CameraTest : public AppTest {
 protected:
  // A running session with a QR output reporting to `seen`.
  std::shared_ptr<platform::CaptureSession> runningSession() {
    auto session = std::make_shared<platform::CaptureSession>();
    session->addInput(platform::CaptureDeviceInput::deviceInputWithDevice(platform::CaptureDevice::defaultVideoDevice()));
    output = std::make_shared<platform::CaptureMetadataOutput>();
    session->addOutput(output);
    output->setMetadataObjectsDelegate(seen);
    output->setMetadataObjectTypes(output->availableMetadataObjectTypes());
    session->startRunning();
    return session;
  }
  std::shared_ptr<Seen> seen = std::make_shared<Seen>();
  std::shared_ptr<platform::CaptureMetadataOutput> output;
};

TEST_F(CameraTest, TheDetectorReadsTheTextOfAnEncodedCodeAndNothingElse) {
  const std::string link = "bVorn://LoKitQR?OrderId=DD2601150001&ServiceType=1";
  EXPECT_EQ(platform::QRCodeDetector::featuresInImage(*picture(qrPicturePng(link))), std::vector<std::string>{link});
  const std::string chinese = "订单 DD2601150001";
  EXPECT_EQ(platform::QRCodeDetector::featuresInImage(*picture(qrPicturePng(chinese, 300))), std::vector<std::string>{chinese});
  EXPECT_TRUE(platform::QRCodeDetector::featuresInImage(*picture(plainPicturePng())).empty());
  // A camera's photo: JPEG, and one larger than a decode gives, read reduced.
  EXPECT_EQ(platform::QRCodeDetector::featuresInImage(*picture(qrPictureJpeg(link))), std::vector<std::string>{link});
  EXPECT_EQ(platform::QRCodeDetector::featuresInImage(*picture(qrPictureJpeg(link, 3000))), std::vector<std::string>{link});
  EXPECT_TRUE(platform::QRCodeDetector::featuresInImage(*picture(plainPictureJpeg())).empty());
  // Bytes that only claim to be a PNG, and an image that was never decoded from bytes.
  std::string truncated = qrPicturePng(link).substr(0, 60);
  auto broken = picture(truncated);
  if (broken) {
    EXPECT_TRUE(platform::QRCodeDetector::featuresInImage(*broken).empty());
  }
  EXPECT_TRUE(platform::QRCodeDetector::featuresInImage(*ui::Image::imageNamed("QRImage")).empty());
}

// A photo the user picks is read as every picked photo is, within what a phone's camera writes, and
// told as what it is: a picture with its codes (or none), no picture at all, or one too large to
// read (a bomb).
TEST_F(CameraTest, APickedPhotoIsReadForItsCodesOrToldAsNoPictureOrTooLarge) {
  using Reading = platform::QRCodeDetector::PhotoCodes::Reading;
  const std::string link = "bVorn://LoKitQR?OrderId=DD2601150001&ServiceType=1";
  const std::string code = qrPictureJpeg(link);
  const struct {
    const char* name;
    std::string bytes;
    Reading reading;
    bool found;  // the link's code
  } cases[] = {
      {"a PNG of the code", qrPicturePng(link), Reading::Read, true},
      {"a photo of the code turned, as the camera marks one taken upright", withCameraMetadata(code, {6}), Reading::Read, true},
      {"a photo of the code with more bytes than a picture shown takes", code + std::string(ui::Image::kMaxDataBytes, '\0'),
       Reading::Read, true},
      {"a long screenshot with the code near its foot", qrScreenshotPng(link, 1170, 20000, 600, 17000), Reading::Read, true},
      {"a photo without a code", plainPictureJpeg(), Reading::Read, false},
      {"a text file", "<html>a page</html>", Reading::NotAPicture, false},
      {"a JPEG's header over text", jpegHeaderOverText("a text file that begins as a picture does"), Reading::NotAPicture, false},
      {"a PNG cut short", qrPicturePng(link).substr(0, 200), Reading::NotAPicture, false},
      {"a JPEG that declares 30000 x 30000", withDeclaredSize(code, 30000, 30000), Reading::TooLarge, false},
      {"more bytes than a photo may take", code + std::string(ui::PictureDecoder::kSending.maxBytes, '\0'), Reading::TooLarge,
       false},
      {"a progressive JPEG whose reading needs more memory than a photo's",
       withDeclaredSize(madeJpeg(16, 16, true, [](std::uint32_t, std::uint32_t) { return Rgba8{9, 9, 9, 255}; }, true), 8192, 8192),
       Reading::TooLarge, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto photo = platform::QRCodeDetector::featuresInPhoto(c.bytes);
    EXPECT_EQ(photo.reading, c.reading);
    EXPECT_EQ(photo.codes, c.found ? std::vector<std::string>{link} : std::vector<std::string>{});
  }
}

TEST_F(CameraTest, OnlyARunningSessionReportsTheCodesItSees) {
  const std::string link = "https://127.0.0.1:18080/h5/pay/qr";
  EXPECT_EQ(platform::Camera::showPicture(picture(qrPicturePng(link))), 0u) << "no camera runs";

  auto session = runningSession();
  EXPECT_EQ(output->availableMetadataObjectTypes(), std::vector<std::string>{platform::kMetadataObjectTypeQRCode});
  EXPECT_EQ(platform::Camera::showPicture(picture(qrPicturePng(link))), 1u);
  EXPECT_TRUE(seen->texts.empty()) << "reported on a later turn";
  runPending();
  EXPECT_EQ(seen->texts, std::vector<std::string>{link});

  // A picture without a code is seen and reports nothing.
  EXPECT_EQ(platform::Camera::showPicture(picture(plainPicturePng())), 1u);
  runPending();
  EXPECT_EQ(seen->texts.size(), 1u);

  // Stopped before the report arrives: nothing.
  platform::Camera::showPicture(picture(qrPicturePng(link)));
  session->stopRunning();
  runPending();
  EXPECT_EQ(seen->texts.size(), 1u);
  EXPECT_EQ(platform::Camera::runningSessions(), 0u);
}

// A screen under a cover (the lock) acts on nothing it sees: the session whose picture shows there
// reports nothing while the cover lies over it, and the newest picture still before the camera as
// the cover goes; a session stopped meanwhile reports nothing.
TEST_F(CameraTest, ASessionWhosePictureLiesUnderACoverReportsOnlyOnceTheCoverGoes) {
  auto screen = std::make_shared<ui::ViewController>();
  auto window = ui::Window::makeKeyWindowWithRoot(screen);
  auto session = runningSession();
  auto preview = std::make_shared<ui::View>(screen->view()->bounds());
  screen->view()->addSubview(preview);
  session->setPreview(preview);
  const auto cover = [] {
    auto made = std::make_shared<ui::Window>();
    made->setWindowLevel(ui::kWindowLevelCover);
    made->setRootViewController(std::make_shared<ui::ViewController>());
    made->setHidden(false);
    return made;
  };

  auto lock = cover();
  EXPECT_EQ(platform::Camera::showPicture(picture(qrPicturePng("first"))), 1u) << "the camera runs and sees";
  EXPECT_EQ(platform::Camera::showPicture(picture(qrPicturePng("second"))), 1u);
  runPending();
  EXPECT_TRUE(seen->texts.empty()) << "nothing reported under the cover";
  lock->setHidden(true);
  runPending();
  EXPECT_EQ(seen->texts, std::vector<std::string>{"second"}) << "the newest picture, as the cover goes";

  // A cover that comes between the sight and the report holds the report too.
  platform::Camera::showPicture(picture(qrPicturePng("third")));
  lock = cover();
  runPending();
  EXPECT_EQ(seen->texts.size(), 1u);
  session->stopRunning();
  lock->setHidden(true);
  runPending();
  EXPECT_EQ(seen->texts.size(), 1u) << "a stopped session reports nothing";
}

// A session that names no view its picture shows in is the app's, whose screens the lock covers: it
// reports nothing under a cover either, and what it saw as the cover goes.
TEST_F(CameraTest, ASessionWithoutAPreviewReportsNothingUnderACover) {
  auto window = ui::Window::makeKeyWindowWithRoot(std::make_shared<ui::ViewController>());
  auto session = runningSession();
  auto lock = std::make_shared<ui::Window>();
  lock->setWindowLevel(ui::kWindowLevelCover);
  lock->setRootViewController(std::make_shared<ui::ViewController>());
  lock->setHidden(false);
  EXPECT_EQ(platform::Camera::showPicture(picture(qrPicturePng("under the lock"))), 1u);
  runPending();
  EXPECT_TRUE(seen->texts.empty()) << "nothing reported under the cover";
  lock->setHidden(true);
  runPending();
  EXPECT_EQ(seen->texts, std::vector<std::string>{"under the lock"});
}

TEST_F(CameraTest, NoInputWithoutACameraOrWithoutPermission) {
  using platform::CameraAuthorization;
  EXPECT_EQ(platform::CaptureDevice::authorizationStatus(), CameraAuthorization::NotDetermined);
  EXPECT_NE(platform::CaptureDeviceInput::deviceInputWithDevice(platform::CaptureDevice::defaultVideoDevice()), nullptr);
  platform::CaptureDevice::setAuthorizationStatus(CameraAuthorization::Denied);
  EXPECT_EQ(platform::CaptureDeviceInput::deviceInputWithDevice(platform::CaptureDevice::defaultVideoDevice()), nullptr);
  auto session = runningSession();
  EXPECT_EQ(platform::Camera::showPicture(picture(qrPicturePng("x"))), 0u) << "a session without input sees nothing";
  platform::CaptureDevice::setAuthorizationStatus(CameraAuthorization::Authorized);
  ui::ImagePickerController::setCameraDeviceAvailable(ui::ImagePickerCameraDevice::Rear, false);
  EXPECT_EQ(platform::CaptureDevice::defaultVideoDevice(), nullptr);
}

}  // namespace
}  // namespace vorn::test
