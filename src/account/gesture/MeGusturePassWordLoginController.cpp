/*
 * Covers the app with a pattern grid until the user's pattern is drawn or the user leaves for the
 * login screen. A finished pattern arrives in gesturePassWordInputFinished: a match pulses the
 * message and then lifts the lock, a mismatch marks the trail, counts a miss through lockout_ and
 * resets the grid after 0.5 s. The lock is lifted by the RemoveGusture block, which may let go of
 * this screen, so methods that go on working after it first take a reference to themselves.
 */
#include "account/gesture/MeGusturePassWordLoginController.h"

#include "account/gesture/GestureLockState.h"
#include "foundation/app/AnimationFactory.h"
#include "session/NetCenter.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"
#include "store/SettingProfileManager.h"

namespace vorn {

using namespace gesturelock;

MeGusturePassWordLoginController::~MeGusturePassWordLoginController() {
  // The observer captures a bare `this`; left registered, the next logout notification would call
  // into a destroyed object.
  platform::NotificationCenter::defaultCenter().removeObserver(this);
  if (normalTimer_) normalTimer_->cancel();
}

void MeGusturePassWordLoginController::buildViews() {
  auto root = view();
  root->setFrame(ui::Screen::mainScreen().bounds());
  root->setBackgroundColor(ui::Color::whiteColor());
  logo = std::make_shared<ui::ImageView>(ui::Image::imageNamed("GestureLogo"));
  logo->setName("logo");
  root->addSubview(logo);
  showLabel = std::make_shared<ui::Label>();
  showLabel->setName("showLabel");
  showLabel->setTextAlignment(ui::TextAlignment::Center);
  showLabel->setFont(ui::Font::systemFontOfSize(15));
  showLabel->setTextColor(ui::Color::lightGrayColor());
  showLabel->setText("请输入手势密码");
  root->addSubview(showLabel);
  GesturePassWord = std::make_shared<vorn::GesturePassWord>();
  GesturePassWord->setName("GesturePassWord");
  root->addSubview(GesturePassWord);
  forgotButton = ui::Button::outlet();
  forgotButton->setName("forgotButton");
  forgotButton->setTitle("忘记手势密码");
  forgotButton->addTarget(this, &MeGusturePassWordLoginController::forgotClick, ui::ControlEvent::TouchUpInside);
  root->addSubview(forgotButton);
  otherUserButton = ui::Button::outlet();
  otherUserButton->setName("otherUserButton");
  otherUserButton->setTitle("登录其他帐号");
  otherUserButton->addTarget(this, &MeGusturePassWordLoginController::loginOtherUser,
                             ui::ControlEvent::TouchUpInside);
  root->addSubview(otherUserButton);
}

void MeGusturePassWordLoginController::layoutViews() {
  const ui::Rect screen = ui::Screen::mainScreen().bounds();
  // The upper views hang from logoLayoutFromTop: the message starts 70 below it and ends at 94,
  // which leaves 10 above the grid at 104.
  logo->setFrame(ui::Rect((screen.size.width - 60) / 2, logoLayoutFromTop, 60, 60));
  showLabel->setFrame(ui::Rect(0, logoLayoutFromTop + 70, screen.size.width, 24));
  GesturePassWord->setFrame(ui::Rect(0, logoLayoutFromTop + 104, passWordWidth, passWordHeight));
  // The buttons are 30 high, so they end 14 above the bottom edge.
  const double bottom = screen.size.height - 44;
  forgotButton->setFrame(ui::Rect(15, bottom, 120, 30));
  otherUserButton->setFrame(ui::Rect(screen.size.width - 135, bottom, 120, 30));
}

void MeGusturePassWordLoginController::viewDidLoad() {
  ui::ViewController::viewDidLoad();
  buildViews();
  GesturePassWord->setDelegate(shared(this));
  const ui::Size size = vorn::GesturePassWord::getPassWordSize();
  // The size has to be known before layoutViews, which gives the grid its frame from these two
  // fields.
  passWordWidth = size.width;
  passWordHeight = size.height;
  // The smaller offset makes room on a 480-high screen. At width 320 the gap is 27.5 and the grid
  // 210 + 55 + 35 = 300 high, so it runs from 119 to 419 and clears the buttons at 436.
  if (ui::Screen::mainScreen().bounds().size.height == 480) logoLayoutFromTop = 15;
  layoutViews();
  // The grid is made in code rather than loaded from a scene, so this call is made by hand;
  // without it there would be no points and no recogniser.
  GesturePassWord->awakeFromNib();

  // Once a logout has left no user id, storedPattern gives "" and the check lifts the lock.
  platform::NotificationCenter::defaultCenter().addObserver(
      this, NetCenter::kLoginOutNotification, [this](const platform::Notification&) { checkPassWordStatus(); });
  auto tapRecognizer = std::make_shared<ui::TapGestureRecognizer>();
  tapRecognizer->addTarget(this, &MeGusturePassWordLoginController::tap);
  view()->addGestureRecognizer(tapRecognizer);
}

void MeGusturePassWordLoginController::tap(ui::GestureRecognizer&) {
  if (auto window = ui::Window::keyWindow()) window->endEditing(true);
}

void MeGusturePassWordLoginController::viewWillAppear(bool animated) {
  ui::ViewController::viewWillAppear(animated);
  // The check below may run RemoveGusture and with it drop the last outside reference, while
  // lockout_ is still needed afterwards.
  auto keep = shared(this);
  checkPassWordStatus();
  ui::ProgressOverlay::dismiss();
  lockout_.restore("您已输错");
}

void MeGusturePassWordLoginController::viewDidAppear(bool animated) {
  ui::ViewController::viewDidAppear(animated);
  if (auto window = ui::Window::keyWindow()) window->endEditing(true);
}

void MeGusturePassWordLoginController::removeLock() {
  if (RemoveGusture) RemoveGusture();
}

void MeGusturePassWordLoginController::checkPassWordStatus() {
  // With no pattern to compare against, no drawing could open the lock, so it is lifted and the
  // setting turned off. With nobody logged in there is no id to store the setting under.
  if (!storedPattern().empty()) return;
  removeLock();
  const std::string uid = loginUid();
  if (!uid.empty()) SettingProfileManager::setIsGesturePassWordOnWith(false, uid);
}

void MeGusturePassWordLoginController::gesturePassWordInputFinished(const std::string& passWord) {
  auto keep = shared(this);
  const std::string stored = storedPattern();
  // The pattern may have gone since the screen appeared; the drawing then counts neither as a
  // match nor as a miss.
  if (stored.empty()) {
    checkPassWordStatus();
    return;
  }
  if (matchesStoredPattern(passWord)) {
    showLabel->setText("验证成功!");
    showLabel->setTextColor(ui::Color::greenColor());
    // Cleared before the pulse, so the misses are gone even if the app is closed during the
    // animation.
    lockout_.clearCounters();
    // The animation does not keep the screen alive; if the screen goes first, the end of the pulse
    // does nothing.
    std::weak_ptr<MeGusturePassWordLoginController> weak = shared(this);
    pulse(showLabel, [weak] {
      if (auto self = weak.lock()) self->removeLock();
    });
    return;
  }
  GesturePassWord->showErrorStatus();
  // On the miss that starts a lockout the message line belongs to the countdown, so the miss text
  // and the shake are left out.
  if (!lockout_.miss()) {
    showLabel->setText("已输错" + std::to_string(errorCount) + "次");
    showLabel->setTextColor(ui::Color::redColor());
    showLabel->layer().addAnimation(AnimationFactory::shakeAnimation(), "shakeAnimation");
  }
  // Needed during a lockout too, because blocking the grid's touches does not clear the red trail.
  scheduleNormal();
}

void MeGusturePassWordLoginController::scheduleNormal() {
  // A reset still pending is replaced, so the 0.5 s run from the latest miss.
  schedule(normalTimer_, kErrorDisplay, shared(this), &MeGusturePassWordLoginController::showNormailStatus);
}

void MeGusturePassWordLoginController::showNormailStatus() { GesturePassWord->showNormailStatus(); }

void MeGusturePassWordLoginController::countDown() { lockout_.countDown(); }

void MeGusturePassWordLoginController::updateTimeCount() { lockout_.showTimeLeft(); }

void MeGusturePassWordLoginController::forgotClick(ui::Control&) {
  forgotAlert_ = ui::AlertView::make("", "您的手势密码将关闭，且帐号退出登录", shared(this), "取消", {"确定"});
  forgotAlert_->show();
}

void MeGusturePassWordLoginController::clickedButtonAtIndex(ui::AlertView& alertView, int buttonIndex) {
  if (&alertView != forgotAlert_.get() || buttonIndex == alertView.cancelButtonIndex()) return;
  auto keep = shared(this);
  // Everything stored under the user's id has to be written before leaveForLogin, since after the
  // logout loginUid no longer names this user.
  const std::string uid = loginUid();
  if (!uid.empty()) {
    SettingProfileManager::setIsGesturePassWordOnWith(false, uid);
    SettingProfileManager::saveGesturePassWord("", uid);
  }
  // Both screens' pairs go back to 0, so that misses or a lockout from the forgotten pattern do
  // not carry over to the next one.
  for (const char* key : {kSetInputErrorCount, kSetErrorTimeCount, kInputErrorCount, kErrorTimeCount})
    storeCounter(key, 0);
  leaveForLogin();
}

void MeGusturePassWordLoginController::loginOtherUser(ui::Control&) {
  auto keep = shared(this);
  // Only this screen's pair is reset; the pattern and the lock's setting stay. The keys depend on
  // the user's id, so this too comes before the logout.
  lockout_.clearCounters();
  leaveForLogin();
}

void MeGusturePassWordLoginController::leaveForLogin() {
  // Without the main tab bar there is no place to present the login screen, so the user stays
  // logged in and the lock stays up.
  if (!GlobalCoordinator::sharedInstance()->MainTabBarController) return;
  loginOut();
  removeLock();
}

void MeGusturePassWordLoginController::loginOut() {
  // The coordinator takes the lock away with whatever it guarded, chooses the first tab and
  // presents the login screen there.
  gesturelock::loginOutForAnotherLogin();
}

}  // namespace vorn
