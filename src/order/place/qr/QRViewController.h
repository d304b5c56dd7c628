#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/app/BaseViewController.h"
#include "foundation/app/RoutedScreens.h"
#include "platform/media/Capture.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Forward.h"
#include "platform/ui/ImagePickerController.h"

namespace vorn {

class IndexElementDataModel;
class QRView;
class WebViewResponse;

// Scene "QRViewController" of "Main", titled "扫一扫": reads a QR code with the camera or from a
// picture of the album and turns its text into a home action. Only the app's own links and
// addresses of the marketplace's pages are resolved (the pages in a hidden web view); any other
// text is refused without being loaded. A payment code is checked on the server (may this user
// pay the order?) before it is handed on; a logged-out buyer logs in first and the kept code is
// processed then. An accepted action goes to the delegate, which closes the scanner; opened
// without one (home action 146), the scanner closes itself and runs the action from the screen
// that opened it. A photo picked in the album is read on the background worker (a phone's
// full-resolution photo takes up to a second), the scanner busy meanwhile; what it found counts
// only for the latest pick, and only while the scanner still shows. Main run loop only.
class QRViewController : public BaseViewController,
                         public QRViewScreen,
                         public UIViewControllerLoginStatusDelegate,
                         public platform::CaptureMetadataOutputObjectsDelegate,
                         public ui::ImagePickerControllerDelegate,
                         public ui::AlertViewDelegate {
 public:
  // The alerts, by tag.
  static constexpr int kNoCameraPermissionAlert = 101;
  static constexpr int kNetworkFailedAlert = 102;
  static constexpr int kNotYourOrderAlert = 103;
  static constexpr int kNotOurCodeAlert = 104;
  static constexpr int kNoNetworkAlert = 105;
  static constexpr double kSquareSide = 220;
  // What a photo of the album that gives no code is told as.
  static constexpr const char* kNoCodeInPhoto = "照片中未识别到二维码";
  static constexpr const char* kPhotoNotAPicture = "抱歉，所选文件不是可读取的图片";
  static constexpr const char* kPhotoTooLarge = "抱歉，图片过大，无法识别";

  ~QRViewController() override;
  std::string className() const override { return "QRViewController"; }

  // delegate: from QRViewScreen.
  std::shared_ptr<IndexElementDataModel> model;
  std::shared_ptr<WebViewResponse> webResponse;
  std::shared_ptr<platform::CaptureDevice> AVDevice;
  std::shared_ptr<platform::CaptureDeviceInput> AVInput;
  std::shared_ptr<platform::CaptureMetadataOutput> AVOutput;
  std::shared_ptr<platform::CaptureSession> AVSession;
  std::shared_ptr<QRView> qrRectVeiw();
  std::shared_ptr<ui::BarButtonItem> albumItem;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

  void backClick();
  void albumClick();
  static bool validateAuthorizationCamera();
  void startQRScan();
  void suspendQRScan();
  bool isScanning() const;
  // A photo picked in the album is being read.
  bool isReadingPhoto() const { return photoReading_ != 0; }
  void analysisQRSCodeWithUrl(const std::string& url);
  void receiveQRInfo();
  void downloadOrderDetailInfo();
  void pushActionController();

  void loadInfoNetFailShowAlert();
  void orderInfoWaring();
  void QRCodeWarning();
  void QRNoNetConnect();

  void EventRespondWithUserLoginStatus(unsigned status) override;
  void didOutputMetadataObjects(platform::CaptureMetadataOutput& output,
                                const std::vector<platform::MetadataObject>& objects) override;
  void didFinishPickingMediaWithInfo(ui::ImagePickerController& picker, const ui::ImagePickerInfo& info) override;
  void imagePickerControllerDidCancel(ui::ImagePickerController& picker) override;
  void clickedButtonAtIndex(ui::AlertView& alertView, int buttonIndex) override;

  // Whether a scanned text may be resolved: an app link, or a page of the marketplace.
  static bool isResolvable(const std::string& text);

 private:
  void setUpCapture();
  void showAlert(int tag, const std::string& title, const std::string& message, const std::string& cancel,
                 const std::vector<std::string>& others = {});
  // Runs the accepted action from the screen under the scanner, after closing it.
  void runActionWithoutDelegate();
  // Reads the picked photo's bytes (none: no picture) for a code, off the run loop.
  void readPickedPhoto(std::shared_ptr<const std::string> bytes);
  // No longer waits for the photo being read: what it finds counts for nothing.
  void stopReadingPhoto();

  std::shared_ptr<QRView> qrRectVeiw_;
  bool built_ = false;
  // The photos picked, counted, and the one being read (0: none).
  unsigned photoPicks_ = 0;
  unsigned photoReading_ = 0;
};

}  // namespace vorn
