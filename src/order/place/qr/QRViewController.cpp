/*
 * Takes a code from the camera or the album to a finished action. didOutputMetadataObjects and
 * readPickedPhoto both feed analysisQRSCodeWithUrl, which resolves the text into model;
 * receiveQRInfo then asks for a login or an order check where one is needed, and
 * pushActionController hands the result on. startQRScan and suspendQRScan switch the camera, the
 * moving line and the album button together, and work on a code begins by suspending. The element
 * is kept in model between these steps, so that a login or a retry can go on with the same code.
 * Answers to alerts come back through clickedButtonAtIndex, told apart by tag.
 */
#include "order/place/qr/QRViewController.h"

#include <optional>
#include <utility>

#include "foundation/HandleHelp.h"
#include "foundation/app/AppLinks.h"
#include "foundation/app/BaseNavigationController.h"
#include "foundation/app/GlobalCoordinator.h"
#include "foundation/app/OperationHelpRouting.h"
#include "foundation/app/WebViewResponse.h"
#include "foundation/kit/UIKitHelper.h"
#include "net/ScreenRequests.h"
#include "net/records/LoginUser.h"
#include "order/follow/requests/NetOrderDetailModel.h"
#include "order/place/qr/QRView.h"
#include "platform/core/BackgroundWork.h"
#include "platform/core/RunLoop.h"
#include "platform/media/QRCodeDetector.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Image.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBarController.h"
#include "session/NetCenter.h"
#include "storefront/records/IndexElementDataModel.h"

namespace vorn {

namespace {

// Gives null both when there is no user record and when the record is not marked as logged in, so
// callers need a single check.
std::shared_ptr<LoginUser> loggedInUser() {
  auto user = NetCenter::defaultCenter()->loginUser();
  return user && user->isLogin ? user : nullptr;
}

// An element can arrive without an Action; such a code counts as not supported.
bool hasAction(const std::shared_ptr<IndexElementDataModel>& element) {
  return element && !element->Action.isNilOrNull();
}

// What a picked photo that gives no code is told as.
const char* photoWithoutCode(platform::QRCodeDetector::PhotoCodes::Reading reading) {
  using Reading = platform::QRCodeDetector::PhotoCodes::Reading;
  if (reading == Reading::TooLarge) return QRViewController::kPhotoTooLarge;
  if (reading == Reading::NotAPicture) return QRViewController::kPhotoNotAPicture;
  // This also covers a picture that was read properly but held no code.
  return QRViewController::kNoCodeInPhoto;
}

}  // namespace

QRViewController::~QRViewController() {
  // Uses the field and not qrRectVeiw(), which would build a new overlay just to stop it.
  if (qrRectVeiw_) qrRectVeiw_->stopDisplayLink();
  if (AVSession) AVSession->stopRunning();
}

std::shared_ptr<QRView> QRViewController::qrRectVeiw() {
  if (!qrRectVeiw_) {
    qrRectVeiw_ = std::make_shared<QRView>(ui::Screen::mainScreen().bounds());
    // Set right after construction, before the overlay is first laid out. The same kSquareSide
    // goes into the camera's area of interest in viewWillAppear, so what is outlined and what is
    // read stay the same square.
    qrRectVeiw_->transparentArea = {kSquareSide, kSquareSide};
  }
  return qrRectVeiw_;
}

bool QRViewController::validateAuthorizationCamera() {
  const auto status = platform::CaptureDevice::authorizationStatus();
  // Only a refusal or a restriction counts as no; a permission not yet decided passes, and the
  // scanner is built.
  return status != platform::CameraAuthorization::Restricted && status != platform::CameraAuthorization::Denied;
}

bool QRViewController::isResolvable(const std::string& text) {
  return AppLinks::isInPageLink(text) || AppLinks::isMarketplacePage(text);
}

// Builds the capture chain without starting it; startQRScan does that when the screen appears.
void QRViewController::setUpCapture() {
  AVDevice = platform::CaptureDevice::defaultVideoDevice();
  // A failure to make the input leaves a session that sees nothing.
  AVInput = platform::CaptureDeviceInput::deviceInputWithDevice(AVDevice);
  AVOutput = std::make_shared<platform::CaptureMetadataOutput>();
  AVOutput->setMetadataObjectsDelegate(shared(this));
  AVSession = std::make_shared<platform::CaptureSession>();
  AVSession->sessionPreset = platform::kCaptureSessionPresetHigh;
  if (AVSession->canAddInput(AVInput)) AVSession->addInput(AVInput);
  if (AVSession->canAddOutput(AVOutput)) AVSession->addOutput(AVOutput);
  // The types are asked for after the output has joined the session, since in AVFoundation an
  // output lists its types only once it is connected. QR is requested only if it is listed.
  const auto types = AVOutput->availableMetadataObjectTypes();
  for (const auto& type : types) {
    if (type == platform::kMetadataObjectTypeQRCode) AVOutput->setMetadataObjectTypes({type});
  }
  // What the camera sees shows here: while a cover lies over it (the lock), the scanner reads nothing.
  auto preview = std::make_shared<ui::View>(view()->bounds());
  AVSession->setPreview(preview);
  preview->setName("AVPreview");
  preview->setAutoresizingMask(ui::Autoresizing::FlexibleSize);
  preview->setBackgroundColor(ui::Color::blackColor());
  preview->setUserInteractionEnabled(false);
  // Index 0 puts the camera picture beneath the overlay and everything else on the page.
  view()->insertSubview(preview, 0);
}

void QRViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  setUserLoginStatusDelegate(shared(this));
  setUpCapture();
  view()->setBackgroundColor(ui::Color::whiteColor());
  // Without permission the method ends with built_ still false, so viewWillAppear starts nothing,
  // and albumItem and webResponse stay null. The alert's button leaves the screen.
  if (!validateAuthorizationCamera()) {
    showAlert(kNoCameraPermissionAlert, "未获得授权使用摄像头", "请在iOS“设置”-“隐私”-“相机”中打开", "知道了");
    return;
  }
  built_ = true;
  view()->addSubview(qrRectVeiw());
  setTitle("扫一扫");
  // The bar buttons are owned by this controller's navigation item, so their handlers hold it
  // weakly to avoid a cycle.
  std::weak_ptr<QRViewController> weak = shared(this);
  auto close = ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::Stop, [weak](ui::BarButtonItem&) {
    if (auto self = weak.lock()) self->backClick();
  });
  close->setName("closeItem");
  navigationItem()->setLeftBarButtonItem(close);
  albumItem = ui::BarButtonItem::withTitle("相册", ui::BarButtonItemStyle::Plain, [weak](ui::BarButtonItem&) {
    if (auto self = weak.lock()) self->albumClick();
  });
  albumItem->setName("albumItem");
  navigationItem()->setRightBarButtonItem(albumItem);
  webResponse = std::make_shared<WebViewResponse>();
}

void QRViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  if (!built_) return;
  if (auto nav = navigationController()) nav->navigationBar()->setTranslucent(true);
  // The output looks at the square only, in its rotated unit coordinates.
  const ui::Size screen = ui::Screen::mainScreen().bounds().size;
  const double W = screen.width, H = screen.height, w = kSquareSide, h = kSquareSide;
  // The rotated area takes its x and width from the screen's height and its y and height from the
  // screen's width. On a 320 by 568 screen, x is 174 / 568 = 0.31, y is 50 / 320 = 0.16, the width
  // 220 / 568 = 0.39 and the height 220 / 320 = 0.69.
  if (AVOutput) AVOutput->rectOfInterest = ui::Rect((H - h) / 2 / H, (W - w) / 2 / W, h / H, w / W);
  // The overlay must fill the whole screen, as the area above is worked out from the screen's size
  // and the overlay centres its square in its own bounds.
  qrRectVeiw()->setFrame(ui::Screen::mainScreen().bounds());
  // Runs on every appearance, so scanning also resumes when a screen that covered the scanner goes
  // away.
  startQRScan();
}

void QRViewController::viewWillDisappear(bool animated) {
  BaseViewController::viewWillDisappear(animated);
  // Undoes the translucency set in viewWillAppear, because the navigation bar is shared with the
  // other screens of the stack.
  if (auto nav = navigationController()) nav->navigationBar()->setTranslucent(false);
  suspendQRScan();
  // A photo read for a scanner no longer in sight (left, or covered by another screen) answers
  // nothing: the user picks again when back.
  stopReadingPhoto();
}

// May be called repeatedly: a running session is not started again, and parts not yet built are
// skipped.
void QRViewController::startQRScan() {
  if (AVSession && !AVSession->isRunning()) AVSession->startRunning();
  if (qrRectVeiw_) qrRectVeiw_->setDisplayLinkPaused(false);
  if (albumItem) albumItem->setEnabled(true);
}

void QRViewController::suspendQRScan() {
  // With the album button off, no photo can be picked while a code is being worked on.
  if (albumItem) albumItem->setEnabled(false);
  if (AVSession) AVSession->stopRunning();
  if (qrRectVeiw_) qrRectVeiw_->setDisplayLinkPaused(true);
}

bool QRViewController::isScanning() const { return AVSession && AVSession->isRunning(); }

void QRViewController::backClick() {
  auto nav = navigationController();
  // Inside a tab bar the scanner was pushed and is popped; otherwise it was presented and is
  // dismissed.
  if (nav && nav->tabBarController()) {
    nav->popViewControllerAnimated(true);
  } else {
    dismissViewControllerAnimated(true);
  }
}

// ---- codes from the camera and the album

void QRViewController::didOutputMetadataObjects(platform::CaptureMetadataOutput&,
                                                const std::vector<platform::MetadataObject>& objects) {
  if (!HandleHelp::connectedToNetwork()) {
    // Suspended before the alert, or the camera's next report would raise another one on top of
    // it.
    suspendQRScan();
    QRNoNetConnect();
    return;
  }
  // With several codes in view only the first is used; a report without any is ignored and
  // scanning goes on.
  if (!objects.empty()) analysisQRSCodeWithUrl(objects.front().stringValue);
}

void QRViewController::albumClick() {
  auto picker = std::make_shared<ui::ImagePickerController>();
  picker->sourceType = ui::ImagePickerSourceType::PhotoLibrary;
  picker->allowsEditing = false;
  picker->delegate = std::static_pointer_cast<ui::ImagePickerControllerDelegate>(shared(this));
  GlobalCoordinator::sharedInstance()->setCurrentController(shared(this));
  if (auto nav = navigationController()) nav->presentViewController(picker, true);
}

void QRViewController::didFinishPickingMediaWithInfo(ui::ImagePickerController& picker, const ui::ImagePickerInfo& info) {
  picker.dismissViewControllerAnimated(true);
  // An edited picture is preferred to the original; if there is neither, null bytes are passed on
  // and readPickedPhoto copes with them.
  auto image = info.editedImage ? info.editedImage : info.originalImage;
  readPickedPhoto(image ? image->sharedData() : nullptr);
}

void QRViewController::readPickedPhoto(std::shared_ptr<const std::string> bytes) {
  using PhotoCodes = platform::QRCodeDetector::PhotoCodes;
  // Busy as while a code is resolved: nothing else is scanned or picked meanwhile.
  suspendQRScan();
  ui::ProgressOverlay::showOnView(view(), true);
  // Each pick gets its own number, and photoReading_ holds the one being waited for. If pick 2
  // starts while pick 1 is still read, photoReading_ is 2 and the answer of pick 1 is dropped
  // below; after stopReadingPhoto it is 0 and matches no pick.
  const unsigned pick = photoReading_ = ++photoPicks_;
  std::weak_ptr<QRViewController> weak = shared(this);
  // The work captures only the shared bytes, which keeps them alive for the worker without
  // touching the controller from another thread.
  platform::BackgroundWork::run<PhotoCodes>(
      [bytes] { return bytes ? platform::QRCodeDetector::featuresInPhoto(*bytes) : PhotoCodes{}; },
      [weak, pick](std::optional<PhotoCodes> found) {
        auto self = weak.lock();
        if (!self || self->photoReading_ != pick) return;
        // The overlay has to go before the code is analysed: analysisQRSCodeWithUrl puts up its
        // own on the same view, which a later hide would take down.
        self->stopReadingPhoto();
        if (found && found->reading == PhotoCodes::Reading::Read && !found->codes.empty()) {
          self->analysisQRSCodeWithUrl(found->codes.front());
          return;
        }
        // Scanning goes on under what is told. A reading that failed on the device (no memory
        // for it) is a photo too large to read here.
        self->startQRScan();
        UIKitHelper::showAlertView(photoWithoutCode(found ? found->reading : PhotoCodes::Reading::TooLarge));
      });
}

void QRViewController::stopReadingPhoto() {
  // Clears the pick and hides the overlay only if a photo was being read. viewWillDisappear calls
  // this every time, and the overlay may then belong to a code being resolved.
  if (!std::exchange(photoReading_, 0)) return;
  ui::ProgressOverlay::hideForView(view(), true);
}

void QRViewController::imagePickerControllerDidCancel(ui::ImagePickerController& picker) {
  picker.dismissViewControllerAnimated(true);
}

// ---- resolving and deciding

void QRViewController::analysisQRSCodeWithUrl(const std::string& url) {
  // The camera reports a code again and again while it is in view, so scanning stops before
  // anything else and one code is resolved once.
  suspendQRScan();
  if (!isResolvable(url)) {
    // Another site's address is never loaded: its pages could lead the app anywhere.
    model = std::make_shared<IndexElementDataModel>();
    QRCodeWarning();
    return;
  }
  ui::ProgressOverlay::showOnView(view(), true);
  std::weak_ptr<QRViewController> weak = shared(this);
  webResponse->webViewCodeUrl(
      url,
      [weak](const std::shared_ptr<IndexElementDataModel>& element) {
        auto self = weak.lock();
        if (!self) return;
        ui::ProgressOverlay::hideForView(self->view(), true);
        // Stored before the decision, as receiveQRInfo and the steps after it read model and take
        // no argument.
        self->model = element;
        if (hasAction(element)) {
          self->receiveQRInfo();
        } else {
          self->QRCodeWarning();
        }
      },
      [weak] {
        auto self = weak.lock();
        if (!self) return;
        // With no element kept, "重试" in the alert that follows leads back to scanning and not to
        // an order check.
        self->model.reset();
        self->loadInfoNetFailShowAlert();
        ui::ProgressOverlay::hideForView(self->view(), true);
      });
}

void QRViewController::receiveQRInfo() {
  if (!loggedInUser()) {
    // model stays set during the login; EventRespondWithUserLoginStatus comes back to this method
    // with it.
    GlobalCoordinator::presentLoginController(shared(this));
    return;
  }
  if (!model) {
    QRCodeWarning();
    suspendQRScan();
    return;
  }
  // Action 143 has its order checked by the server first; every other action is handed on at once.
  if (model->Action.intValue() == 143) {
    downloadOrderDetailInfo();
  } else {
    pushActionController();
  }
}

void QRViewController::EventRespondWithUserLoginStatus(unsigned status) {
  // Only status 0 goes on, and only if a code was waiting; a login without one changes nothing
  // here.
  if (status != 0 || !hasAction(model)) return;
  receiveQRInfo();
  std::weak_ptr<QRViewController> weak = shared(this);
  // When the login screen closes, viewWillAppear starts scanning again. The delayed suspension
  // stops the camera once more, so that it does not read a new code while the kept one is
  // processed.
  platform::RunLoop::main().post_delayed(0.5, [weak] {
    if (auto self = weak.lock()) self->suspendQRScan();
  });
}

// Also the target of "重试", which is why it works from the kept model and puts up its own overlay.
void QRViewController::downloadOrderDetailInfo() {
  if (!model) return;
  ui::ProgressOverlay::showOnView(view(), true);
  auto request = NetRestDoBaseModel::create<NetOrderDetailModel>();
  auto user = loggedInUser();
  request->pamaToken = user ? user->Token : std::string();
  startGuardedRequest(
      *this, request, NetOrderDetailModel::getPamaInfoWithOrderId(model->OrderId, model->ServiceType),
      [](QRViewController& self, const std::shared_ptr<NetOrderDetailModel>& request) {
        ui::ProgressOverlay::hideForView(self.view(), true);
        // An answer that arrives but lacks the order, or is not marked successful, means this user
        // cannot pay it; that is told differently from a failed request.
        if (request->orderDetailModel && request->orderDetailModel->isSuccessd) {
          self.pushActionController();
        } else {
          self.orderInfoWaring();
        }
      },
      [](QRViewController& self, const std::shared_ptr<NetOrderDetailModel>& request) {
        ui::ProgressOverlay::hideForView(self.view(), true);
        // A login that ended is the request layer's: it asks for a new one.
        if (request->OpenAPIStatus.isNilOrNull() || request->OpenAPIStatus.intValue() != 50) self.loadInfoNetFailShowAlert();
      });
}

void QRViewController::pushActionController() {
  // A delegate takes over entirely, receiving the scanner along with the element; the scanner
  // closes itself only without one.
  if (auto target = delegate.lock()) {
    target->QRSuccessEventActionWithModel(model, shared(this));
    return;
  }
  runActionWithoutDelegate();
}

void QRViewController::runActionWithoutDelegate() {
  // The screen the scanner's flow was presented over, and the navigation stack it shows.
  auto flow = navigationController() ? std::static_pointer_cast<ui::ViewController>(navigationController()) : shared(this);
  auto presenter = flow->presentingViewController();
  // Without a screen underneath there is nowhere to run the action, so the scanner stays open.
  if (!presenter || !model) return;
  std::shared_ptr<ui::NavigationController> stack;
  // The stack is the selected tab's if the presenter is a tab bar, the presenter itself if it is a
  // navigation controller, or else the one the presenter sits in. It may be null.
  if (auto tabs = std::dynamic_pointer_cast<ui::TabBarController>(presenter)) {
    stack = std::dynamic_pointer_cast<ui::NavigationController>(tabs->selectedViewController());
  } else if (auto nav = std::dynamic_pointer_cast<ui::NavigationController>(presenter)) {
    stack = nav;
  } else {
    stack = presenter->navigationController();
  }
  // Copied out because the closing may end this controller; the callbacks below use only the
  // element and weak pointers, never the scanner.
  auto element = model;
  std::weak_ptr<ui::ViewController> weakPresenter = presenter;
  std::weak_ptr<ui::NavigationController> weakStack = stack;
  // With whatever lies over the scanner (a push's screen): closing the flow alone would take that
  // down and leave the scanner over the result.
  GlobalCoordinator::closePresentedScreen(flow, false, [element, weakPresenter, weakStack] {
    auto from = weakPresenter.lock();
    if (!from) return;
    // The action starts from the top screen of the stack, or from the presenter if there is no
    // stack.
    auto current = weakStack.lock() ? std::static_pointer_cast<ui::ViewController>(weakStack.lock()->topViewController()) : from;
    OperationHelpRouting::indexViewActionEventByModel(
        element, current, [element, weakStack, weakPresenter](const std::shared_ptr<ui::ViewController>& screen) {
          auto stack = weakStack.lock();
          // A screen is pushed when there is a stack and jumpType is not 2; otherwise it is
          // presented in a navigation controller of its own.
          if (stack && element->jumpType.intValue() != 2) {
            stack->pushViewController(screen, true);
          } else if (auto from = weakPresenter.lock()) {
            from->presentViewController(BaseNavigationController::withRoot(screen), true);
          }
        });
  });
}

// ---- alerts

void QRViewController::showAlert(int tag, const std::string& title, const std::string& message, const std::string& cancel,
                                 const std::vector<std::string>& others) {
  auto alert = ui::AlertView::make(title, message, shared(this), cancel, others);
  // The tag is what clickedButtonAtIndex decides by, so a new alert needs both a tag of its own
  // and a case there.
  alert->setTag(tag);
  alert->show();
}

void QRViewController::loadInfoNetFailShowAlert() { showAlert(kNetworkFailedAlert, "网络异常", "再试一次", "取消", {"重试"}); }

void QRViewController::orderInfoWaring() { showAlert(kNotYourOrderAlert, "", "抱歉，该订单您无法支付", "确定"); }

void QRViewController::QRCodeWarning() { showAlert(kNotOurCodeAlert, "", "抱歉，暂不支持非Vorn支付二维码", "确定"); }

void QRViewController::QRNoNetConnect() { showAlert(kNoNetworkAlert, "", "无网络连接", "确定"); }

void QRViewController::clickedButtonAtIndex(ui::AlertView& alertView, int buttonIndex) {
  switch (alertView.tag()) {
    case kNetworkFailedAlert:
      // "重试" checks the order again; after a failed resolution there is none, so the scanner
      // scans again, as after "取消".
      if (buttonIndex == alertView.firstOtherButtonIndex() && hasAction(model) && model->Action.intValue() == 143) {
        downloadOrderDetailInfo();
      } else {
        startQRScan();
      }
      break;
    case kNoCameraPermissionAlert:
    case kNotYourOrderAlert:
    case kNotOurCodeAlert:
    case kNoNetworkAlert:
      // These alerts appear with scanning suspended or never started, and their single button
      // leaves the scanner.
      backClick();
      break;
    default:
      break;
  }
}

}  // namespace vorn
