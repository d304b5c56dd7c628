/*
 * Shows the advertisement stored in the user defaults and fetches its successor.
 * setPosterWithWindow reads the stored values before it starts the request, so a reply affects a
 * later showing, not the current one. The overlay is two subviews of the window, the picture's
 * view and touchView, and it ends by the skip button, by a tap, or by two timers in a row:
 * fadeTimer_ starts the fade, endTimer_ removes the views. The request's result goes through
 * posterInfoArrived back into the user defaults.
 */
#include "shell/PosterContrller.h"

#include "net/ScreenRequests.h"
#include "shell/NetPosterGetModel.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/Gesture.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/RemoteImage.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/Window.h"

namespace vorn {

namespace {

constexpr const char* kShowKey = "isShowPosterView";
constexpr const char* kImageKey = "PosterImageURL";
constexpr const char* kWebKey = "PosterWebURL";

// Keeps an address under the key; an empty one leaves the key without a value.
void storeAddress(const std::string& address, const char* key) {
  auto defaults = platform::UserDefaults::standard();
  if (address.empty()) {
    defaults->removeObjectForKey(key);
  } else {
    defaults->setString(address, key);
  }
}

}  // namespace

// Stops what could still call back: both timers and a request under way.
PosterContrller::~PosterContrller() {
  if (fadeTimer_) fadeTimer_->invalidate();
  if (endTimer_) endTimer_->invalidate();
  if (request_) request_->cancleOperation();
}

void PosterContrller::setPosterWithWindow(const std::shared_ptr<ui::Window>& aWindow) {
  window = aWindow;
  auto defaults = platform::UserDefaults::standard();
  const bool show = defaults->boolForKey(kShowKey);
  const auto imageURL = defaults->stringForKey(kImageKey);
  // The flag alone is not enough: it can be set while no picture address is stored. Whatever the
  // outcome here, the fetch below still runs.
  if (show && imageURL && !imageURL->empty() && aWindow) showPoster(aWindow, *imageURL);
  getPosterInfo();
}

void PosterContrller::showPoster(const std::shared_ptr<ui::Window>& aWindow, const std::string& imageURL) {
  const ui::Rect frame = aWindow->frame();
  launchScreen_ =
      ui::Storyboard::storyboardWithName("LaunchScreen")->instantiateViewControllerWithIdentifier("LaunchScreen");
  // launchScreen_ holds the controller while its view is in use; a plain view stands in when the
  // storyboard gives none.
  view = launchScreen_ ? launchScreen_->view() : std::make_shared<ui::View>();
  view->setName("view");
  view->setFrame(frame);
  aWindow->addSubview(view);

  launchView = std::make_shared<ui::ImageView>(frame);
  launchView->setName("launchView");
  launchView->setUserInteractionEnabled(true);
  view->addSubview(launchView);
  launchView->setImageWithURL(imageURL, ui::Image::imageNamed("LauchImages"));

  touchView = std::make_shared<ui::View>(frame);
  touchView->setName("touchView");
  touchView->setUserInteractionEnabled(true);
  touchView->setTag(kTouchViewTag);
  // The closure belongs to touchView, which this object owns, so a strong pointer would form a
  // cycle and neither would be freed.
  std::weak_ptr<PosterContrller> weakSelf = weak_from_this();
  touchView->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>([weakSelf](ui::GestureRecognizer&) {
    if (auto self = weakSelf.lock()) self->pushToPosterWebView();
  }));
  aWindow->addSubview(touchView);

  // Label and button share this frame: on a screen 375 points wide it runs from x 295 to 345. The
  // clear button lies on top, so the label only supplies the look.
  const ui::Rect skipFrame{ui::screenWidth() - 80, 40, 50, 30};
  buttonLable = std::make_shared<ui::Label>(skipFrame);
  buttonLable->setName("buttonLable");
  buttonLable->setText("跳过");
  buttonLable->setTextColor(ui::Color::whiteColor());
  buttonLable->setTextAlignment(ui::TextAlignment::Center);
  buttonLable->setBackgroundColor(ui::Color::lightGrayColor());
  touchView->addSubview(buttonLable);

  tgButton = std::make_shared<ui::Button>(skipFrame);
  tgButton->setName("tgButton");
  tgButton->setBackgroundColor(ui::Color::clearColor());
  tgButton->addTarget(this, &PosterContrller::removeLaunchViewFromWindow, ui::ControlEvent::TouchDown);
  touchView->addSubview(tgButton);

  aWindow->bringSubviewToFront(touchView.get());

  fadeTimer_ = platform::RunLoop::main().post_delayed(kShowSeconds, [weakSelf] {
    if (auto self = weakSelf.lock()) self->fadeOut();
  });
}

void PosterContrller::fadeOut() {
  fadeTimer_.reset();
  // The block holds its own pointers to the views, so the fade does not depend on this object
  // living on.
  auto fading = view;
  auto label = buttonLable;
  ui::View::animateWithDuration(kFadeSeconds, 0, ui::AnimationOption::BeginFromCurrentState, [fading, label] {
    // The label is named apart because it sits in touchView, outside the view that fades.
    for (const auto& v : {fading, std::static_pointer_cast<ui::View>(label)}) {
      if (!v) continue;
      v->setAlpha(0);
      v->setTransform(ui::AffineTransform::makeScale(1.5, 1.5));
    }
  });
  // The overlay goes when the fade has run its course (harmless when the user skipped).
  std::weak_ptr<PosterContrller> weakSelf = weak_from_this();
  // Due 0.6 seconds after the fade starts, thus about 3.6 seconds after the picture was put up.
  endTimer_ = platform::RunLoop::main().post_delayed(kFadeSeconds, [weakSelf] {
    auto self = weakSelf.lock();
    if (!self) return;
    self->endTimer_.reset();
    self->removeLaunchViewFromWindow();
  });
}

// Can run twice, since a skip or a tap leaves the timers going. The view pointers stay set, so the
// second call finds the same, already detached views.
void PosterContrller::removeLaunchViewFromWindow() {
  if (view) view->removeFromSuperview();
  if (touchView) touchView->removeFromSuperview();
  launchScreen_.reset();
}

// The overlay goes first, so that those who receive the notification find the window uncovered. No
// address is sent along; it stays in the user defaults under kWebKey.
void PosterContrller::pushToPosterWebView() {
  removeLaunchViewFromWindow();
  platform::NotificationCenter::defaultCenter().post(kPushViewNotification);
}

void PosterContrller::getPosterInfo() {
  // Only one request is kept at a time: an earlier one is cancelled before its pointer is
  // replaced. The new model starts with empty addresses, so nothing from an older reply can linger
  // in it.
  if (request_) request_->cancleOperation();
  request_ = NetRestDoBaseModel::create<NetPosterGetModel>();
  // The first callback stores the reply; the second only drops the request, which leaves the
  // stored advertisement as it was.
  startGuardedRequest(
      *this, request_, platform::Value(), [](PosterContrller& self) { self.posterInfoArrived(); },
      [](PosterContrller& self) { self.request_.reset(); });
}

void PosterContrller::posterInfoArrived() {
  // Taken out of request_, so a finished request is not cancelled by the destructor or the next
  // fetch.
  auto request = std::move(request_);
  if (!request || request->code.isNilOrNull()) return;
  auto defaults = platform::UserDefaults::standard();
  const long long code = request->code.intValue();
  if (code == 0) {
    // With code 0 but no picture address, the flag is set while the image key is removed, and
    // setPosterWithWindow then shows nothing.
    defaults->setBool(true, kShowKey);
    storeAddress(request->imageUrl, kImageKey);
    storeAddress(request->adWebLink, kWebKey);
    // Into the image cache now, so that the next launch shows it at once.
    if (!request->imageUrl.empty()) ui::RemoteImages::load(request->imageUrl, nullptr, nullptr);
  } else if (code == NetPosterGetModel::kNoPoster) {
    // Only kNoPoster clears the stored advertisement; any other non-zero code leaves it for the
    // next launch.
    defaults->setBool(false, kShowKey);
    storeAddress("", kImageKey);
    storeAddress("", kWebKey);
  }
}

}  // namespace vorn
