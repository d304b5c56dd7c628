// The QR scanner: pictures of codes made by a real encoder, held before the camera or picked in
// the album (photos as phones write them, read off the run loop), each leading where it should;
// and home action 146 with and without a camera.
#include <algorithm>

#include "order/place/PlaceScreenTest.h"
#include "foundation/app/OperationHelpRouting.h"
#include "order/place/qr/QRView.h"
#include "order/place/qr/QRViewController.h"
#include "platform/core/NetworkInterfaces.h"
#include "platform/drive/Driver.h"
#include "platform/core/BackgroundWork.h"
#include "platform/media/Capture.h"
#include "platform/render/PictureDecoder.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImagePickerController.h"
#include "platform/ui/ProgressOverlay.h"
#include "storefront/records/IndexElementDataModel.h"
#include "support/pictures/MadePictures.h"
#include "support/qr/QRPictures.h"
#include "support/StandInScreens.h"
#include "support/WorkerGate.h"

namespace vorn::test {
namespace {

const char* const kOrderCheck = "Zamet.trade.order.detail.get";
const char* const kPayLink = "bVorn://LoKitQR?OrderId=DD2601150001&ServiceType=1";  // buyer01's to pay

// The screen that opens the scanner and takes its accepted actions.
class Opener : public QRViewDelegate {
 public:
  void QRSuccessEventActionWithModel(const std::shared_ptr<IndexElementDataModel>& model,
                                     const std::shared_ptr<ui::ViewController>& sourceVC) override {
    actions.push_back(model);
    sources.push_back(sourceVC);
  }
  std::vector<std::shared_ptr<IndexElementDataModel>> actions;
  std::vector<std::shared_ptr<ui::ViewController>> sources;
};

std::shared_ptr<ui::Image> codePicture(const std::string& text) {
  return ui::Image::imageWithData(qrPicturePng(text), 1.0, "code.png");
}

class ScannerTest : public PlaceScreenTest {
 protected:
  void SetUp() override {
    PlaceScreenTest::SetUp();
    ui::Storyboard::registerScene("Main", "loginController", [] { return std::make_shared<PlaceholderScreen>("MeLoginController"); });
  }
  std::shared_ptr<QRViewController> openScanner() {
    auto screen = ui::Storyboard::storyboardWithName("Main")->instantiate<QRViewController>("QRViewController");
    screen->delegate = opener;
    nav->presentViewController(BaseNavigationController::withRoot(screen), false);
    runPending();
    return screen;
  }
  // Holds the picture before the camera and lets what it starts run.
  void showCode(const std::string& text) {
    EXPECT_EQ(platform::Camera::showPicture(codePicture(text)), 1u) << "the scanner's camera runs";
    settle();
  }
  void closeScanner() {
    nav->dismissViewControllerAnimated(false);
    runPending();
  }
  // The user opens the album and picks the photo; what the scanner does with it runs as far as it
  // goes of itself (settled), or only the turn of the pick.
  void pickInAlbum(const std::string& bytes, bool settled = true) {
    ASSERT_TRUE(ui::Driver::tap("albumItem"));
    runPending();
    ASSERT_NE(ui::ImagePickerController::shown(), nullptr);
    auto photo = ui::Image::imageWithData(bytes, 1.0, "IMG_0003.JPG");
    ASSERT_TRUE(photo) << "the album shows it";
    ui::ImagePickerController::shown()->pick(photo);
    if (!settled) {
      runPending();
      return;
    }
    // A progressive 50-megapixel photo takes seconds in a test's build on a busy machine.
    ASSERT_TRUE(runUntil([] { return platform::BackgroundWork::runningCount() == 0; }, 120.0)) << "the photo is read";
    settle();
  }

  std::shared_ptr<Opener> opener = std::make_shared<Opener>();
};

TEST_F(ScannerTest, EachCodeLeadsWhereItShould) {
  logIn();
  struct Case {
    const char* name;
    std::string text;
    long long action;  // reported to the opener, 0: none
    const char* alert;
    std::size_t orderChecks;
  };
  const Case cases[] = {
      {"the app's link to an order the buyer may pay", kPayLink, 143, "", 1},
      {"a marketplace page that leads to that link", "https://127.0.0.1:18080/h5/pay/qr", 143, "", 1},
      {"an order of another buyer", "bVorn://LoKitQR?OrderId=DD2601150008&ServiceType=1", 0, "抱歉，该订单您无法支付", 1},
      // The order is looked up by its trading mode too: a link without one names no order to pay.
      {"an order without its trading mode", "bVorn://LoKitQR?OrderId=DD2601150001", 0, "抱歉，暂不支持非Vorn支付二维码", 0},
      {"an order with an empty trading mode", "bVorn://LoKitQR?OrderId=DD2601150001&ServiceType=", 0,
       "抱歉，暂不支持非Vorn支付二维码", 0},
      {"an offer, handed on without a check", "bVorn://GoodDetail?id=YX26010004&ServiceType=2", 134, "", 0},
      {"a point-card link of an unknown type", "bVorn://CardOrder?id=DK26010001&Type=4&GameId=105", 0,
       "抱歉，暂不支持非Vorn支付二维码", 0},
      {"a foreign address", "https://pay.example.com/qr?OrderId=DD2601150001", 0, "抱歉，暂不支持非Vorn支付二维码", 0},
      {"text that is no address", "DD2601150001 付款", 0, "抱歉，暂不支持非Vorn支付二维码", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    opener->actions.clear();
    opener->sources.clear();
    const std::size_t checksBefore = received(kOrderCheck).size();
    auto scanner = openScanner();
    ASSERT_TRUE(scanner->isScanning());
    showCode(c.text);
    EXPECT_FALSE(scanner->isScanning()) << "suspended once a code was read";
    EXPECT_EQ(received(kOrderCheck).size() - checksBefore, c.orderChecks);
    if (c.action != 0) {
      ASSERT_EQ(opener->actions.size(), 1u) << alertText();
      EXPECT_EQ(opener->actions[0]->Action.intValue(), c.action);
      EXPECT_EQ(opener->sources[0], scanner);
      if (c.action == 143) {
        EXPECT_EQ(opener->actions[0]->OrderId.stringValue(), "DD2601150001");
      }
      closeScanner();
    } else {
      EXPECT_TRUE(opener->actions.empty());
      EXPECT_EQ(alertText(), std::string("|") + c.alert);
      answerAlert("确定");
      EXPECT_EQ(nav->presentedViewController(), nullptr) << "the refusal leaves the scanner";
    }
  }
  const auto& loaded = ui::WebPages::loaded();
  EXPECT_EQ(std::count(loaded.begin(), loaded.end(), "https://pay.example.com/qr?OrderId=DD2601150001"), 0)
      << "a foreign address is never loaded";
}

TEST_F(ScannerTest, APictureWithoutACodeIsNoCode) {
  logIn();
  auto scanner = openScanner();
  // Before the camera: nothing happens, scanning goes on.
  EXPECT_EQ(platform::Camera::showPicture(ui::Image::imageWithData(plainPicturePng(), 1.0, "plain.png")), 1u);
  settle();
  EXPECT_TRUE(scanner->isScanning());
  EXPECT_EQ(alertText(), "");

  // From the album, even without a network: its own message, and scanning goes on.
  platform::NetworkInterfaces::setListForTesting(std::vector<platform::InterfaceAddress>{});
  ASSERT_TRUE(ui::Driver::tap("albumItem"));
  runPending();
  auto picker = ui::ImagePickerController::shown();
  ASSERT_NE(picker, nullptr);
  EXPECT_EQ(picker->sourceType, ui::ImagePickerSourceType::PhotoLibrary);
  picker->pick(ui::Image::imageWithData(plainPicturePng(), 1.0, "plain.png"));
  settle();
  EXPECT_EQ(ui::ImagePickerController::shown(), nullptr);
  EXPECT_EQ(alertText(), "|照片中未识别到二维码");
  answerAlert("确定");
  EXPECT_TRUE(scanner->isScanning());

  // A code before the camera without a network: scanning stops, and "确定" leaves.
  showCode(kPayLink);
  EXPECT_EQ(alertText(), "|无网络连接");
  EXPECT_TRUE(received(kOrderCheck).empty());
  answerAlert("确定");
  EXPECT_EQ(nav->presentedViewController(), nullptr);
}

TEST_F(ScannerTest, ACodeFromTheAlbumIsResolvedLikeOneFromTheCamera) {
  logIn();
  auto scanner = openScanner();
  ASSERT_TRUE(ui::Driver::tap("albumItem"));
  runPending();
  ASSERT_NE(ui::ImagePickerController::shown(), nullptr);
  ui::ImagePickerController::shown()->pick(codePicture(kPayLink));
  settle();
  ASSERT_EQ(opener->actions.size(), 1u) << alertText();
  EXPECT_EQ(opener->actions[0]->OrderId.stringValue(), "DD2601150001");
}

// A phone's album holds JPEG photos: a photo of a payment code opens the order to pay as the code
// before the camera does.
TEST_F(ScannerTest, AJpegPhotoOfACodeFromTheAlbumIsResolved) {
  logIn();
  auto scanner = openScanner();
  ASSERT_TRUE(ui::Driver::tap("albumItem"));
  runPending();
  ASSERT_NE(ui::ImagePickerController::shown(), nullptr);
  ui::ImagePickerController::shown()->pick(ui::Image::imageWithData(qrPictureJpeg(kPayLink), 1.0, "IMG_0001.JPG"));
  settle();
  ASSERT_EQ(opener->actions.size(), 1u) << alertText();
  EXPECT_EQ(opener->actions[0]->Action.intValue(), 143);
  EXPECT_EQ(opener->actions[0]->OrderId.stringValue(), "DD2601150001");
}

// A photo that shows no code says that no code was found; one that is no picture, or too large for
// any photo (a bomb), is told as that. Scanning goes on.
TEST_F(ScannerTest, AnAlbumPhotoWithoutAReadableCodeSaysSo) {
  logIn();
  const std::string code = qrPictureJpeg(kPayLink);
  struct Case {
    const char* what;
    std::string bytes;
    const char* told;
  };
  const Case cases[] = {
      {"a JPEG photo without a code", plainPictureJpeg(), QRViewController::kNoCodeInPhoto},
      {"a JPEG cut short", code.substr(0, code.size() / 3), QRViewController::kNoCodeInPhoto},
      {"a JPEG that declares more pixels than a picture may have", withDeclaredSize(code, 30000, 30000),
       QRViewController::kPhotoTooLarge},
      {"a JPEG larger than a photo may be", code + std::string(ui::PictureDecoder::kSending.maxBytes, '\0'),
       QRViewController::kPhotoTooLarge},
      {"a PNG cut short", qrPicturePng(kPayLink).substr(0, 200), QRViewController::kPhotoNotAPicture},
      {"a file that is no picture though it begins as one", jpegHeaderOverText("扫码付款的说明文字"),
       QRViewController::kPhotoNotAPicture},
  };
  auto scanner = openScanner();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    pickInAlbum(c.bytes);
    EXPECT_TRUE(opener->actions.empty());
    EXPECT_EQ(alertText(), std::string("|") + c.told);
    answerAlert("确定");
    EXPECT_TRUE(scanner->isScanning());
    EXPECT_EQ(ui::ProgressOverlay::overlayForView(scanner->view()), nullptr) << "no longer busy";
  }
  EXPECT_TRUE(received(kOrderCheck).empty());
}

// The album holds photos as phones write them: a camera's full-resolution JPEG (baseline,
// progressive, or marked as taken upright) of tens of megabytes, and a long screenshot. A photo of
// the payment code of the buyer's order opens that order to pay, as a small one does
// (AJpegPhotoOfACodeFromTheAlbumIsResolved).
TEST_F(ScannerTest, APhonesFullResolutionPhotoOrLongScreenshotOfACodeOpensItsOrder) {
  logIn();
  const struct {
    const char* name;
    PhoneShot shot;
  } cases[] = {
      {"a 48-megapixel photo", PhoneShot::Photo48},
      {"a 48-megapixel photo marked as taken upright", PhoneShot::Photo48Turned},
      {"a progressive 50-megapixel photo", PhoneShot::Photo50Progressive},
      {"a screenshot of 1170 x 20000", PhoneShot::LongScreenshot},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string& bytes = phoneShotOfCode(c.shot, kPayLink);
    if (c.shot != PhoneShot::LongScreenshot) {
      ASSERT_GE(bytes.size(), std::size_t{20} << 20) << "as many bytes as a phone writes";
      ASSERT_LE(bytes.size(), std::size_t{31} << 20);
    }
    opener->actions.clear();
    auto scanner = openScanner();
    pickInAlbum(bytes);
    ASSERT_EQ(opener->actions.size(), 1u) << alertText();
    EXPECT_EQ(opener->actions[0]->Action.intValue(), 143);
    EXPECT_EQ(opener->actions[0]->OrderId.stringValue(), "DD2601150001");
    closeScanner();
  }
}

// Reading a phone's photo takes up to a second: a picked photo is read off the run loop (here
// behind a job that holds the worker until the test lets it go), the scanner busy meanwhile: its
// overlay up, nothing scanned and nothing picked.
TEST_F(ScannerTest, APickedPhotoIsReadOffTheRunLoopWithTheScannerBusy) {
  logIn();
  auto scanner = openScanner();
  WorkerGate gate;
  pickInAlbum(qrPictureJpeg(kPayLink), false);
  EXPECT_EQ(platform::BackgroundWork::runningCount(), 2u) << "the photo waits its turn off the run loop";
  EXPECT_TRUE(scanner->isReadingPhoto());
  EXPECT_NE(ui::ProgressOverlay::overlayForView(scanner->view()), nullptr) << "the scanner shows it is busy";
  EXPECT_FALSE(scanner->isScanning());
  EXPECT_FALSE(scanner->albumItem->isEnabled());
  EXPECT_EQ(platform::Camera::showPicture(codePicture(kPayLink)), 0u) << "nothing is scanned meanwhile";
  EXPECT_TRUE(opener->actions.empty());

  gate.letGo();
  settle();
  ASSERT_EQ(opener->actions.size(), 1u) << alertText();
  EXPECT_EQ(opener->actions[0]->OrderId.stringValue(), "DD2601150001");
}

// What a reading found counts only while the scanner shows the reading it answers: not after the
// user left the scanner, nor after another screen covered it and the user picked another photo.
TEST_F(ScannerTest, AReadingCountsOnlyForTheLatestPickWhileTheScannerShows) {
  logIn();
  {
    auto scanner = openScanner();
    WorkerGate gate;
    pickInAlbum(qrPictureJpeg(kPayLink), false);
    ASSERT_TRUE(ui::Driver::tap("closeItem"));
    runPending();
    gate.letGo();
    settle();
    EXPECT_TRUE(opener->actions.empty()) << "the scanner was left";
    EXPECT_EQ(alertText(), "");
    EXPECT_TRUE(received(kOrderCheck).empty());
  }

  auto scanner = openScanner();
  WorkerGate gate;
  pickInAlbum(plainPictureJpeg(), false);
  // A push's screen comes over the scanner and goes: the first reading no longer shows.
  ASSERT_TRUE(scanner->navigationController()->presentViewController(std::make_shared<PlaceholderScreen>("Pushed"), false));
  runPending();
  EXPECT_EQ(ui::ProgressOverlay::overlayForView(scanner->view()), nullptr);
  scanner->navigationController()->dismissViewControllerAnimated(false);
  runPending();
  ASSERT_TRUE(scanner->isScanning());
  pickInAlbum(qrPictureJpeg(kPayLink), false);
  gate.letGo();
  settle();
  EXPECT_EQ(alertText(), "") << "the first photo's reading was not for the photo now read";
  ASSERT_EQ(opener->actions.size(), 1u);
  EXPECT_EQ(opener->actions[0]->OrderId.stringValue(), "DD2601150001");
}

TEST_F(ScannerTest, ALoggedOutBuyerLogsInAndTheKeptCodeIsChecked) {
  auto scanner = openScanner();
  showCode(kPayLink);
  auto login = std::dynamic_pointer_cast<ui::NavigationController>(scanner->presentedViewController());
  ASSERT_NE(login, nullptr) << "the login is asked first";
  EXPECT_EQ(login->topViewController()->className(), "MeLoginController");
  EXPECT_TRUE(received(kOrderCheck).empty());
  logIn();
  ASSERT_EQ(opener->actions.size(), 1u) << "checked without a second scan";
  EXPECT_EQ(received(kOrderCheck).size(), 1u);
  clock().advance(0.6);
  runPending();
  EXPECT_FALSE(scanner->isScanning());
}

TEST_F(ScannerTest, AFailedResolutionScansAgainAndAFailedCheckIsRetried) {
  logIn();
  ui::WebPages::registerPage("https://127.0.0.1:18080/h5/pay/broken",
                             {.failure = ui::WebError{ui::WebError::kURLErrorDomain, ui::WebError::kCannotFindHost, "找不到服务器"}});
  auto scanner = openScanner();
  showCode("https://127.0.0.1:18080/h5/pay/broken");
  EXPECT_EQ(alertText(), "网络异常|再试一次");
  answerAlert("重试");
  settle();
  EXPECT_TRUE(received(kOrderCheck).empty()) << "there is no order to check";
  EXPECT_TRUE(scanner->isScanning());

  sim::Fault down;
  down.httpStatus = 500;
  marketplace->setFault(kOrderCheck, down);
  showCode(kPayLink);
  EXPECT_EQ(alertText(), "网络异常|再试一次");
  marketplace->clearFault(kOrderCheck);
  answerAlert("重试");
  settle();
  ASSERT_EQ(opener->actions.size(), 1u);
  EXPECT_EQ(received(kOrderCheck).size(), 2u);
}

TEST_F(ScannerTest, HomeAction146OpensTheScannerOnlyWithACamera) {
  logIn();
  auto element = std::make_shared<IndexElementDataModel>();
  element->Action = 146;
  auto show = [this](const std::shared_ptr<ui::ViewController>& screen) {
    nav->presentViewController(BaseNavigationController::withRoot(screen), false);
  };

  ui::ImagePickerController::setCameraDeviceAvailable(ui::ImagePickerCameraDevice::Rear, false);
  OperationHelpRouting::indexViewActionEventByModel(element, root, show);
  runPending();
  EXPECT_EQ(alertText(), "提示|没有摄像头或摄像头不可用");
  EXPECT_EQ(nav->presentedViewController(), nullptr);
  answerAlert("确定");

  ui::ImagePickerController::setCameraDeviceAvailable(ui::ImagePickerCameraDevice::Rear, true);
  OperationHelpRouting::indexViewActionEventByModel(element, root, show);
  runPending();
  auto scanner = presented<QRViewController>();
  ASSERT_NE(scanner, nullptr) << "the real scanner";
  EXPECT_TRUE(scanner->delegate.expired());
  // With nobody to report to, the scanner closes and opens the order to pay itself.
  showCode(kPayLink);
  EXPECT_EQ(nav->presentedViewController(), nullptr);
  auto detail = std::dynamic_pointer_cast<OrderDetailScreen>(nav->topViewController());
  ASSERT_NE(detail, nullptr) << nav->topViewController()->className();
  EXPECT_EQ(detail->listModel->Id.stringValue(), "DD2601150001");
  EXPECT_TRUE(detail->isImmediatelyPay);
}

TEST_F(ScannerTest, WithoutCameraPermissionTheScannerOnlyExplains) {
  platform::CaptureDevice::setAuthorizationStatus(platform::CameraAuthorization::Denied);
  auto scanner = openScanner();
  EXPECT_EQ(alertText(), "未获得授权使用摄像头|请在iOS“设置”-“隐私”-“相机”中打开");
  EXPECT_FALSE(scanner->isScanning());
  answerAlert("知道了");
  EXPECT_EQ(nav->presentedViewController(), nullptr);
}

TEST_F(ScannerTest, TheOverlayDrawsItsGridAndTurnsTheLineBeyondTheSquare) {
  QRView overlay(ui::Rect(0, 0, 320, 568));
  overlay.transparentArea = {220, 220};
  const auto offsets = overlay.gridLineOffsets();
  ASSERT_EQ(offsets.size(), 10u);
  EXPECT_EQ(offsets.front(), 20);
  EXPECT_EQ(offsets.back(), 200);
  EXPECT_EQ(overlay.qrLineY, -40);
  double turnedDownAt = 0, turnedUpAt = 0;
  for (int step = 0; step < 400 && turnedUpAt == 0; ++step) {
    const bool wasUp = overlay.isUp;
    overlay.refreshScreen();
    if (!wasUp && overlay.isUp) turnedDownAt = overlay.qrLineY;
    if (wasUp && !overlay.isUp) turnedUpAt = overlay.qrLineY;
  }
  EXPECT_EQ(turnedDownAt, 304);
  EXPECT_EQ(turnedUpAt, -84);
  EXPECT_EQ(overlay.lineColors.first.alpha, 0) << "the bright edge leads downwards";
}

}  // namespace
}  // namespace vorn::test
