/*
 * Runs the six-digit entry as a small state machine whose stage is told by which of the stored
 * passwords are still empty. Each edit reaches updateInput, which at six digits hands over to the
 * setting or the changing path according to type. A correct old password yields a token, and the
 * token is sent with the new password once that has been typed twice. A mismatch or a lock clears
 * the stored entries and so returns to the first stage. The opener must set type, and valToken for
 * mode 1, before the screen is used.
 */
#include "account/tradepassword/SetTradePassWordControllerViewController.h"

#include "account/requests/NetTradePassWordSetLockTimeGetModel.h"
#include "account/trade/NetTradePassWordSetModel.h"
#include "account/requests/NetTradePassWordValSMSModel.h"
#include "foundation/widgets/TradePassWordTextFeild.h"
#include "account/tradepassword/TradePassWordFlow.h"
#include "foundation/app/AnimationFactory.h"
#include "foundation/app/GlobalCoordinator.h"
#include "foundation/app/LeftBarbutttonItem.h"
#include "net/ScreenRequests.h"
#include "platform/outside/Analytics.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/Utf16.h"

namespace vorn {

namespace {

constexpr int kCodeLength = 6;
constexpr double kPromptDelay = 1.5;
constexpr const char* kNetworkFailed = "网络连接失败，请检查网络";

}  // namespace

SetTradePassWordControllerViewController::~SetTradePassWordControllerViewController() {
  // The pending callback holds only a weak reference, so this merely drops a timer that has
  // nothing left to do.
  if (promptTimer_) promptTimer_->cancel();
}

void SetTradePassWordControllerViewController::buildViews() {
  auto root = view();
  root->setBackgroundColor(ui::Color::whiteColor());
  const double width = root->bounds().size.width;
  messageLabel = std::make_shared<ui::Label>(ui::Rect(0, 60, width, 24));
  messageLabel->setName("messageLabel");
  messageLabel->setTextAlignment(ui::TextAlignment::Center);
  messageLabel->setFont(ui::Font::systemFontOfSize(15));
  messageLabel->setTextColor(ui::Color::grayColor());
  root->addSubview(messageLabel);
  inputTextFeild = std::make_shared<TradePassWordTextFeild>(ui::Rect(20, 104, width - 40, 46));
  inputTextFeild->setName("inputTextFeild");
  inputTextFeild->setKeyboardType(ui::KeyboardType::NumberPad);
  root->addSubview(inputTextFeild);

  auto back = std::make_shared<LeftBarbutttonItem>();
  back->initWithTittle("返回", this, &SetTradePassWordControllerViewController::leftClick);
  navigationItem()->setLeftBarButtonItem(back);
  // The title is fixed here from type, so a later change of type would not show.
  navigationItem()->setTitle(type == 0 ? "修改支付密码" : "设置支付密码");
}

void SetTradePassWordControllerViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  // The views are made first because the rest of this method configures inputTextFeild and
  // messageLabel.
  buildViews();
  getLockTimeLock = NetRestDoBaseModel::create<NetTradePassWordSetLockTimeGetModel>();
  setModel = NetRestDoBaseModel::create<NetTradePassWordSetModel>();

  inputTextFeild->setType(0);
  inputTextFeild->converView->setCenter(ui::Point{view()->bounds().size.width / 2, inputTextFeild->center().y});
  inputTextFeild->setDelegate(shared(this));
  inputTextFeild->addTarget(this, &SetTradePassWordControllerViewController::updateInput,
                            ui::ControlEvent::EditingChanged);

  if (type == 1) {
    messageLabel->setText("请输入新的支付密码");
    inputTextFeild->becomeFirstResponder();
  } else if (type == 0) {
    messageLabel->setText("请输入原支付密码");
    // The keyboard stays down until the server has said that no lock is running.
    askLockTime();
  }
}

void SetTradePassWordControllerViewController::askLockTime() {
  ui::ProgressOverlay::showWithStatus("正在加载");
  getLockTimeLock->pamaToken = tradeflow::userToken();
  startScreenRequest(
      *this, getLockTimeLock, platform::Value(),
      [](SetTradePassWordControllerViewController& self, const auto& request) {
        ui::ProgressOverlay::dismiss();
        // A reply without a lock time reads as 0 and so opens the entry, just as an expired lock
        // does.
        const long long seconds = request->lockTime.intValue();
        if (seconds > 0) {
          self.startLock(seconds);
        } else {
          self.inputTextFeild->becomeFirstResponder();
        }
      },
      [](SetTradePassWordControllerViewController& self) {
        self.dismissFlow();
        ui::ProgressOverlay::dismissWithError(kNetworkFailed, 1.0);
      });
}

void SetTradePassWordControllerViewController::viewDidAppear(bool animated) {
  BaseViewController::viewDidAppear(animated);
  // Checked at each appearance, since the requests here need a user's token and userToken() gives
  // "" when nobody is logged in.
  if (!tradeflow::isLoggedIn()) dismissFlow();
}

bool SetTradePassWordControllerViewController::shouldChangeCharactersInRange(ui::TextField& textField, ui::Range,
                                                                            const std::string& replacementString) {
  return TradePassWordTextFeild::acceptsInput(textField.text(), replacementString);
}

// Runs on each edit. Five digits only update the length; the sixth starts the step for the current
// mode without any confirm button.
void SetTradePassWordControllerViewController::updateInput(ui::Control&) {
  const std::string digits = inputTextFeild->text();
  // Counted in UTF-16 units, not in bytes of the string.
  const auto length = static_cast<long long>(ui::utf16::length(digits));
  inputTextFeild->setTextLength(length);
  if (length != kCodeLength) return;
  if (type == 1) {
    firstSetting(digits);
  } else if (type == 0) {
    changing(digits);
  }
}

// The field is told its length separately from its text, so both are reset together.
void SetTradePassWordControllerViewController::clearEntry() {
  inputTextFeild->setTextLength(0);
  inputTextFeild->setText("");
}

// An empty currentPassWord marks the first entry. Typing 123456 stores it and asks again; a second
// 123456 is sent, while 123457 is refused and the next entry counts as the first again.
void SetTradePassWordControllerViewController::firstSetting(const std::string& digits) {
  if (currentPassWord.empty()) {
    currentPassWord = digits;
    messageLabel->setText("请再次输入");
    clearEntry();
  } else if (digits == currentPassWord) {
    inputTextFeild->setText("");
    sendNewPassWord(0.2, false);
  } else {
    clearEntry();
    refuse("两次输入不一致", "请输入支付密码");
  }
}

// Three stages in order: oldTradePassWord empty means the digits are the old password,
// currentPassWord empty means they are the new one, and with both filled they are its repetition.
// The old password is stored only after the server accepts it, so a failed check stays at stage
// one.
void SetTradePassWordControllerViewController::changing(const std::string& digits) {
  if (oldTradePassWord.empty()) {
    checkOldPassWord(digits);
  } else if (currentPassWord.empty()) {
    currentPassWord = digits;
    messageLabel->setText("请再次输入");
    clearEntry();
  } else if (digits == currentPassWord) {
    sendNewPassWord(0.4, true);
  } else {
    clearEntry();
    // refuse() forgets the accepted old password too, so a mismatch in the repetition sends the
    // user back to the old password, and the check that follows fetches a new token.
    refuse("两次输入不一致，请重新输入原密码进行设置", "请输入原支付密码");
  }
}

// Sends the old password with ValidateMethod 1. The reply has three outcomes: accepted, locked, or
// refused with a reason.
void SetTradePassWordControllerViewController::checkOldPassWord(const std::string& digits) {
  valModel = NetRestDoBaseModel::create<NetTradePassWordValSMSModel>();
  valModel->pamaToken = tradeflow::userToken();
  auto request = valModel;
  startScreenRequest(
      *this, request, NetTradePassWordValSMSModel::getPamaDictWithValType(1, digits),
      [digits](SetTradePassWordControllerViewController& self, const auto& request) {
        // A missing ResultNo would also read as 0, so the null test keeps an incomplete reply from
        // counting as accepted.
        if (request->ResultNo.intValue() == 0 && !request->ResultNo.isNilOrNull()) {
          ui::ProgressOverlay::dismiss();
          // On success this field carries the token that sendNewPassWord later passes as proof.
          self.valToken = request->ResultDescription.stringValue();
          self.oldTradePassWord = digits;
          self.messageLabel->setText("请输入新的支付密码");
          self.clearEntry();
        } else if (const long long seconds = request->ResultDescription.intValue(); seconds > 0) {
          ui::ProgressOverlay::dismiss();
          self.startLock(seconds);
        } else {
          ui::ProgressOverlay::dismissWithError(request->ResultDescription.stringValue(), 1.3);
          self.clearEntry();
          self.refuse("原密码不正确", "请输入原支付密码");
        }
      },
      [](SetTradePassWordControllerViewController& self) {
        self.dismissFlow();
        ui::ProgressOverlay::dismissWithError("网络连接失败，请查看网络", 1.0);
      });
  ui::ProgressOverlay::showWithStatus("正在验证原密码");
}

// Serves both modes with ValidateMethod 1, because valToken comes from a successful check either
// way: the SMS screen hands it over in mode 1 and checkOldPassWord stores it in mode 0. Sends
// currentPassWord, which by now equals the repeated entry.
void SetTradePassWordControllerViewController::sendNewPassWord(double pulse, bool countsAsReset) {
  setModel->pamaToken = tradeflow::userToken();
  auto request = setModel;
  const bool firstSetting = type == 1;
  startScreenRequest(
      *this, request, NetTradePassWordSetModel::getPamaDictWithValType(1, valToken, currentPassWord),
      [pulse, countsAsReset](SetTradePassWordControllerViewController& self, const auto& request) {
        if (request->ResultNo.isNilOrNull() || request->ResultNo.intValue() != 0) return;
        if (countsAsReset) platform::outside::Analytics::shared()->event("TradePassWordResetSuccess");
        self.succeed(pulse);
      },
      [firstSetting](SetTradePassWordControllerViewController& self) {
        if (firstSetting) {
          ui::ProgressOverlay::dismissWithError(kNetworkFailed, 1.0);
        } else {
          self.inputTextFeild->setText("");
        }
      });
}

// The label grows to 1.2 times its size during one pulse, waits one pulse and shrinks during a
// third before the flow closes. A pulse of 0.2 thus takes about 0.6 s and one of 0.4 about 1.2 s.
void SetTradePassWordControllerViewController::succeed(double pulse) {
  messageLabel->setTextColor(ui::Color::greenColor());
  messageLabel->setText("设置成功！");
  auto label = messageLabel;
  // The animations keep the label alive but not the screen; if the screen has gone by the end,
  // nothing is left to close.
  auto weak = std::weak_ptr(shared(this));
  ui::View::animateWithDuration(
      pulse, [label] { label->setTransform(ui::AffineTransform::makeScale(1.2, 1.2)); },
      [label, pulse, weak](bool) {
        ui::View::animateWithDuration(
            pulse, pulse, 0, [label] { label->setTransform(ui::AffineTransform::identity()); },
            [weak](bool) {
              if (auto self = weak.lock()) self->dismissFlow();
            });
      });
}

void SetTradePassWordControllerViewController::refuse(const std::string& message, const std::string& prompt) {
  messageLabel->setTextColor(ui::Color::redColor());
  messageLabel->setText(message);
  messageLabel->layer().addAnimation(AnimationFactory::shakeAnimation(), "shake");
  // Emptying both strings is what moves the entry back to its first stage, whichever mode is
  // running.
  currentPassWord.clear();
  oldTradePassWord.clear();
  // An earlier prompt must not replace the newer message too soon: with refusals at 0 s and 1 s,
  // the prompt appears at 2.5 s instead of 1.5 s.
  if (promptTimer_) promptTimer_->cancel();
  auto weak = std::weak_ptr(shared(this));
  promptTimer_ = platform::RunLoop::main().post_delayed(kPromptDelay, [weak, prompt] {
    auto self = weak.lock();
    if (!self) return;
    self->messageLabel->setTextColor(ui::Color::grayColor());
    self->messageLabel->setText(prompt);
  });
}

void SetTradePassWordControllerViewController::startLock(long long seconds) {
  // The refused digits go too, so that the old password can be typed afresh when the lock ends.
  clearEntry();
  inputTextFeild->resignFirstResponder();
  // With input off, no edit can reach updateInput and send another check during the lock.
  inputTextFeild->setUserInteractionEnabled(false);
  lock_.start(
      seconds, [this](long long left) { messageLabel->setText("错误次数过多,请" + std::to_string(left) + "s后再试"); },
      [this] {
        inputTextFeild->setUserInteractionEnabled(true);
        messageLabel->setText("请输入原支付密码");
        // Both stored entries are dropped, so the stage agrees with the prompt for the old
        // password.
        currentPassWord.clear();
        oldTradePassWord.clear();
        inputTextFeild->becomeFirstResponder();
      });
}

void SetTradePassWordControllerViewController::leftClick() { dismissFlow(); }

// The screen base takes the progress overlay away as the flow goes, so callers show a last error
// after this.
void SetTradePassWordControllerViewController::dismissFlow() {
  GlobalCoordinator::closePresentedScreen(shared(this), true);
}

}  // namespace vorn
