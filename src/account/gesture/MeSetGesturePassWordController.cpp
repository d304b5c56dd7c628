/*
 * Runs the setting or changing of the gesture pattern as a small state machine driven by
 * gesturePassWordInputFinished(). Type 1 input goes straight to FirstPassWord(); type 0 input goes
 * through ResetPassWord(), which passes it on once isValidatedOldPassWord is set. In
 * FirstPassWord() an empty setCurrentPassWord means the next pattern is the first of the pair, a
 * filled one means it is the confirmation. Wrong old patterns go to lockout_, while short or
 * mismatched new ones go to refuse() and are not counted as misses.
 */
#include "account/gesture/MeSetGesturePassWordController.h"

#include "account/gesture/GestureIndicator.h"
#include "account/gesture/GestureLockState.h"
#include "foundation/app/AnimationFactory.h"
#include "foundation/app/GlobalCoordinator.h"
#include "platform/outside/Analytics.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBarController.h"
#include "store/SettingProfileManager.h"

namespace vorn {

using namespace gesturelock;

namespace {

// Compared with the size of the pattern string: 3 is refused, 4 is accepted.
constexpr std::size_t kShortestPattern = 4;

}  // namespace

// The opener's reload block runs here, when the screen is destroyed, and not at the moment a
// pattern is saved.
MeSetGesturePassWordController::~MeSetGesturePassWordController() {
  if (normalTimer_) normalTimer_->cancel();
  if (reloadTable) reloadTable();
}

// Stacks the views from indicatorFromTop down. With the default 30 the indicator starts at 30, the
// message at 75, the grid at 109 and the forget button 10 points below the grid. The offset and
// the grid size must be set before this runs, since the frames are computed once.
void MeSetGesturePassWordController::buildViews() {
  auto root = view();
  root->setBackgroundColor(ui::Color::whiteColor());
  const double width = ui::screenWidth();
  gestureIndicator = std::make_shared<GestureIndicator>(ui::Rect((width - 35) / 2, indicatorFromTop, 35, 35));
  gestureIndicator->setName("gestureIndicator");
  root->addSubview(gestureIndicator);
  // Called by hand because the view is made in code and no nib is loaded to trigger it.
  gestureIndicator->awakeFromNib();
  messageLabel = std::make_shared<ui::Label>(ui::Rect(0, indicatorFromTop + 45, width, 24));
  messageLabel->setName("messageLabel");
  messageLabel->setTextAlignment(ui::TextAlignment::Center);
  messageLabel->setFont(ui::Font::systemFontOfSize(15));
  messageLabel->setTextColor(ui::Color::grayColor());
  messageLabel->setText("请绘制手势密码");
  root->addSubview(messageLabel);
  gesturePassWord = std::make_shared<vorn::GesturePassWord>(
      ui::Rect(0, indicatorFromTop + 79, gesturePassWidth, gesturePassHeight));
  gesturePassWord->setName("gesturePassWord");
  root->addSubview(gesturePassWord);
  gesturePassWord->awakeFromNib();
  forgetBtn = ui::Button::outlet(ui::Rect((width - 120) / 2, indicatorFromTop + 89 + gesturePassHeight, 120, 30));
  forgetBtn->setName("forgetBtn");
  forgetBtn->setTitle("忘记手势密码");
  forgetBtn->addTarget(this, &MeSetGesturePassWordController::forgetClick, ui::ControlEvent::TouchUpInside);
  root->addSubview(forgetBtn);
}

void MeSetGesturePassWordController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  navigationItem()->setTitle(type == 0 ? "修改手势密码" : "设置手势密码");
  const ui::Size size = vorn::GesturePassWord::getPassWordSize();
  gesturePassHeight = size.height;
  gesturePassWidth = size.width;
  // A 480-point-high screen gets half the top margin, so the grid starts at 94 instead of 109.
  if (ui::Screen::mainScreen().bounds().size.height == 480) indicatorFromTop = 15;
  buildViews();
  gesturePassWord->setDelegate(shared(this));
  if (type == 1) {
    forgetBtn->setHidden(true);
  } else if (type == 0) {
    messageLabel->setText("请输入原手势密码");
  }
}

void MeSetGesturePassWordController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  if (type == 0) checkPassWordStatus();
  lockout_.restore("您已经输错");
}

// A change needs an old pattern to check against. With none stored the flow returns to the root
// screen and the user's gesture setting is switched off, so that it doesn't stay on without a
// pattern.
void MeSetGesturePassWordController::checkPassWordStatus() {
  if (!storedPattern().empty()) return;
  if (auto nav = navigationController()) nav->popToRootViewControllerAnimated(true);
  const std::string uid = loginUid();
  if (!uid.empty()) SettingProfileManager::setIsGesturePassWordOnWith(false, uid);
}

void MeSetGesturePassWordController::gesturePassWordInputFinished(const std::string& passWord) {
  // Holds the screen until the handling is over, because a confirmed pattern dismisses it midway.
  auto keep = shared(this);
  gestureIndicator->showNormal();
  gestureIndicator->showWithPassWord(passWord);
  if (type == 1) {
    FirstPassWord(passWord);
  } else if (type == 0) {
    ResetPassWord(passWord);
  }
}

// Checks input against the stored pattern until it matches once; from then on it just forwards to
// FirstPassWord(). An empty stored pattern never counts as a match.
void MeSetGesturePassWordController::ResetPassWord(const std::string& passWord) {
  if (isValidatedOldPassWord) {
    FirstPassWord(passWord);
    return;
  }
  const std::string stored = storedPattern();
  if (!stored.empty() && matchesStoredPattern(passWord)) {
    errorCount = 0;
    isValidatedOldPassWord = true;
    messageLabel->setText("验证成功!");
    messageLabel->setTextColor(ui::Color::greenColor());
    lockout_.clearCounters();
    // The pulse may finish after the screen has gone, so its block holds the screen weakly and
    // does nothing then.
    std::weak_ptr<MeSetGesturePassWordController> weak = shared(this);
    pulse(messageLabel, [weak] {
      auto self = weak.lock();
      if (!self) return;
      self->messageLabel->setTextColor(ui::Color::grayColor());
      self->messageLabel->setText("请输入新的手势密码");
      self->showNormailStatus();
    });
    return;
  }
  // The text with the miss count is written just when miss() returns false; on true the message
  // line is left to lockout_. The count is read after miss() has run.
  if (!lockout_.miss()) {
    messageLabel->setText("原密码错误" + std::to_string(errorCount) + "次，请重新输入");
    gesturePassWord->showErrorStatus();
    messageLabel->layer().addAnimation(AnimationFactory::shakeAnimation(), "shake");
  }
  scheduleNormal();
}

// Forgets the first pattern as well, so after a mismatch or a too-short confirmation the user
// starts again with the first of the two entries.
void MeSetGesturePassWordController::refuse(const std::string& message) {
  setCurrentPassWord.clear();
  gesturePassWord->showErrorStatus();
  messageLabel->setText(message);
  messageLabel->setTextColor(ui::Color::redColor());
  messageLabel->layer().addAnimation(AnimationFactory::shakeAnimation(), "shake");
  scheduleNormal();
}

// Takes both entries of the new pattern. For example, a five-character pattern is kept and asked
// for again; the same five characters then save it, while any other text goes to refuse() and
// nothing is saved.
void MeSetGesturePassWordController::FirstPassWord(const std::string& passWord) {
  if (passWord.size() < kShortestPattern) {
    refuse("至少连四个点，请重新输入");
    return;
  }
  if (setCurrentPassWord.empty()) {
    setCurrentPassWord = passWord;
    messageLabel->setText("请再次输入确认手势密码");
    messageLabel->setTextColor(ui::Color::greenColor());
    showNormailStatus();
    return;
  }
  if (passWord != setCurrentPassWord) {
    refuse("输入错误，请重新输入");
    return;
  }
  const std::string uid = loginUid();
  // A user whose settings list was never made would otherwise see success and keep no pattern.
  SettingProfileManager::createSettingProfileWithUserId(uid);
  SettingProfileManager::setIsGesturePassWordOnWith(true, uid);
  SettingProfileManager::saveGesturePassWord(passWord, uid);
  // Misses made on the old pattern must not outlive a successful change, neither as stored
  // counters nor as a running countdown.
  lockout_.clearCounters();
  lockout_.stop();
  messageLabel->setText("设置成功!");
  dismissViewControllerAnimated(true);
  setCurrentPassWord.clear();
  messageLabel->setTextColor(ui::Color::greenColor());
  std::weak_ptr<MeSetGesturePassWordController> weak = shared(this);
  pulse(messageLabel, [weak] {
    if (auto self = weak.lock()) self->showNormailStatus();
  });
  if (type == 0) platform::outside::Analytics::shared()->event("GesturePassWordResetSuccess");
}

// The timer is kept in normalTimer_ so that the destructor can cancel a reset still pending.
void MeSetGesturePassWordController::scheduleNormal() {
  schedule(normalTimer_, kErrorDisplay, shared(this), &MeSetGesturePassWordController::showNormailStatus);
}

void MeSetGesturePassWordController::showNormailStatus() { gesturePassWord->showNormailStatus(); }

void MeSetGesturePassWordController::countDown() { lockout_.countDown(); }

void MeSetGesturePassWordController::updateTimeCount() { lockout_.showTimeLeft(); }

void MeSetGesturePassWordController::forgetClick(ui::Control&) {
  platform::outside::Analytics::shared()->event("GesturePassWordForgetSet");
  // Kept as a member so that clickedButtonAtIndex() can tell this alert from another by its
  // address.
  forgetAlert_ = ui::AlertView::make("", "您的手势密码将关闭，且帐号退出登录", shared(this), "取消", {"确定"});
  forgetAlert_->show();
}

void MeSetGesturePassWordController::clickedButtonAtIndex(ui::AlertView& alertView, int buttonIndex) {
  if (&alertView != forgetAlert_.get() || buttonIndex == alertView.cancelButtonIndex()) return;
  auto keep = shared(this);
  // The user id is read and the pattern wiped before loginOut(), while the user is still logged
  // in; without an id no setting is touched.
  const std::string uid = loginUid();
  if (!uid.empty()) {
    SettingProfileManager::setIsGesturePassWordOnWith(false, uid);
    SettingProfileManager::saveGesturePassWord("", uid);
  }
  lockout_.clearCounters();
  if (GlobalCoordinator::sharedInstance()->MainTabBarController) loginOut();
}

void MeSetGesturePassWordController::loginOut() {
  if (!GlobalCoordinator::sharedInstance()->MainTabBarController) return;
  // The coordinator closes this flow with the rest and presents the login screen over the first tab.
  gesturelock::loginOutForAnotherLogin();
}

}  // namespace vorn
