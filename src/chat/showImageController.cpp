/*
 * Shows one chat picture full screen, fetching it when the device does not have it. loadView
 * builds the image view, the spinner and the long press; viewDidLoad then reads the row and looks
 * for a local file before it starts a download. Whichever way a picture arrives, showPicture sets
 * it and works out imageHeight, and layoutPicture places it from that height. The model must be
 * set before the view loads, and is held weakly, so something else has to keep the row until then.
 */
#include "chat/showImageController.h"

#include "chat/ChatManager.h"
#include "chat/ChatPictures.h"
#include "chat/chatBaseMessageModel.h"
#include "platform/core/Application.h"
#include "platform/outside/InstantMessaging.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/Gesture.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/PhotoLibrary.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/Screen.h"

namespace vorn {

namespace {

constexpr double kMessageTime = 1.5;

}  // namespace

// Brings the status bar back when the viewer is destroyed, so a download still holding the viewer
// delays this.
showImageController::~showImageController() { platform::Application::shared()->setStatusBarHidden(false); }

void showImageController::loadView() {
  BaseViewController::loadView();
  view()->setBackgroundColor(ui::Color::blackColor());
  auto image = std::make_shared<ui::ImageView>();
  image->setName("ShowImage");
  image->setContentMode(ui::ContentMode::ScaleAspectFit);
  view()->addSubview(image);
  // The member is weak: the view owns the image view, as it does the spinner below, which is why
  // both are added as subviews before the local pointers go.
  ShowImage = image;
  auto spinner = std::make_shared<ui::ActivityIndicator>(ui::ActivityIndicatorStyle::White);
  spinner->setName("activityIndicatorView");
  view()->addSubview(spinner);
  activityIndicatorView = spinner;
  auto press = std::make_shared<ui::LongPressGestureRecognizer>();
  press->addTarget(this, &showImageController::longPress);
  view()->addGestureRecognizer(press);
}

void showImageController::viewDidLoad() {
  using platform::outside::IMMessageBodyType;
  BaseViewController::viewDidLoad();
  platform::Application::shared()->setStatusBarHidden(true);
  auto spinner = activityIndicatorView.lock();
  if (spinner) {
    spinner->stopAnimating();
    spinner->setHidden(true);
  }
  auto row = model.lock();
  auto message = row ? row->emmessage : nullptr;
  auto body = message && !message->messageBodies.empty() ? message->messageBodies.front() : nullptr;
  // Without a picture message the viewer stays black, with the spinner hidden.
  if (!body || body->type != IMMessageBodyType::Image) return;

  // A message addressed to the customer-service account was sent by the user.
  const bool own = message->to == ChatManager::shareManager()->customerChater;
  if (own) {
    // The user's own picture is on the device, unless the device let it go once the service had
    // it: then it is downloaded as the agent's are.
    auto picture = body->image.width > 0 && body->image.height > 0
                       ? ChatPictures::pictureAtPath(body->image.localPath, body->displayName)
                       : nullptr;
    // Ends here also when there is neither a local picture nor a remote path, as there is nothing
    // to download; showPicture then ignores the null. An own picture with a remote path but no
    // local one falls through to the download.
    if (picture || body->image.remotePath.empty()) {
      showPicture(picture, view()->bounds().width());
      layoutPicture();
      return;
    }
  }
  if (spinner) {
    spinner->setHidden(false);
    spinner->startAnimating();
  }
  // Checked for both sides. An own picture that was skipped above for its zero width or height
  // gets another try from its local path here.
  if (auto picture = ChatPictures::pictureAtPath(body->image.localPath, body->displayName)) {
    if (spinner) {
      spinner->stopAnimating();
      spinner->setHidden(true);
    }
    showPicture(picture, ui::screenWidth());
    layoutPicture();
    return;
  }
  // The download keeps the viewer until it has run; the spinner is reached weakly.
  auto self = shared(this);
  std::weak_ptr<ui::ActivityIndicator> weakSpinner = spinner;
  platform::outside::InstantMessaging::shared()->asyncFetchMessage(
      message, [self, weakSpinner](const std::shared_ptr<platform::outside::IMMessage>& fetched,
                                   const std::optional<std::string>&) {
        if (auto spinning = weakSpinner.lock()) {
          spinning->stopAnimating();
          spinning->setHidden(true);
        }
        // The body is read from the message handed back, which may be null or empty; both cases
        // end in the failure message.
        auto fetchedBody = fetched && !fetched->messageBodies.empty() ? fetched->messageBodies.front() : nullptr;
        auto picture = fetchedBody ? ChatPictures::pictureAtPath(fetchedBody->image.localPath, fetchedBody->displayName)
                                   : nullptr;
        if (picture) {
          self->showPicture(picture, ui::screenWidth());
        } else {
          ui::ProgressOverlay::showErrorWithStatus("下载原图失败");
          ui::ProgressOverlay::dismissWithError("下载原图失败", kMessageTime);
        }
        // imageHeight has changed by now, so the frame must be set again.
        self->layoutPicture();
      });
  // Places the spinner while the download is still running.
  layoutPicture();
}

void showImageController::showPicture(const std::shared_ptr<ui::Image>& picture, double width) {
  auto image = ShowImage.lock();
  // A zero width or height would break the division below. Returning early keeps the earlier image
  // and height.
  if (!image || !picture || picture->size().width <= 0 || picture->size().height <= 0) return;
  image->setImage(picture);
  // Scales the height to the given width: an 800 by 600 picture at width 375 gets 281.25.
  imageHeight = width / (picture->size().width / picture->size().height);
}

void showImageController::viewWillLayoutSubviews() {
  BaseViewController::viewWillLayoutSubviews();
  layoutPicture();
}

void showImageController::layoutPicture() {
  const ui::Rect bounds = view()->bounds();
  // Centred vertically: height 281.25 in a view 667 high starts at 192.875. A picture taller than
  // the view gets a negative top and runs over equally at both ends.
  if (auto image = ShowImage.lock()) image->setFrame(ui::Rect{0, (bounds.height() - imageHeight) / 2, bounds.width(), imageHeight});
  if (auto spinner = activityIndicatorView.lock()) spinner->setFrame(ui::Rect{bounds.width() / 2 - 18, bounds.height() / 2 - 18, 37, 37});
}

void showImageController::longPress(ui::GestureRecognizer& gesture) {
  // A recognizer reports several states during one press; acting on the end alone opens a single
  // sheet.
  if (gesture.state() != ui::GestureRecognizerState::Ended) return;
  auto sheet = ui::ActionSheet::make("", shared(this), "取消", "", {"保存图片"});
  sheet->showInView(view());
}

void showImageController::clickedButtonAtIndex(ui::ActionSheet&, int buttonIndex) {
  // Index 0 is taken as the save button; any other index does nothing.
  if (buttonIndex == 0) saveCurrentImage();
}

void showImageController::saveCurrentImage() {
  auto image = ShowImage.lock();
  // Held weakly, unlike in the download: a viewer closed before the album answers is not kept
  // alive, and the result is then not shown.
  std::weak_ptr<showImageController> weak = shared(this);
  ui::PhotoLibrary::writeImageToSavedPhotosAlbum(image ? image->image() : nullptr,
                                                 [weak](std::optional<std::string> error) {
                                                   if (auto viewer = weak.lock()) viewer->didFinishSavingWithError(error);
                                                 });
}

void showImageController::didFinishSavingWithError(const std::optional<std::string>& error) {
  ui::ProgressOverlay::show();
  if (error) {
    ui::ProgressOverlay::dismissWithError("保存失败", kMessageTime);
  } else {
    ui::ProgressOverlay::dismissWithSuccess("保存成功", kMessageTime);
  }
}

void showImageController::touchesEnded(const std::vector<ui::Touch>& touches) {
  BaseViewController::touchesEnded(touches);
  // Runs after the base class has handled the touch, and closes the viewer wherever the touch was.
  dismissViewControllerAnimated(true);
}

}  // namespace vorn
