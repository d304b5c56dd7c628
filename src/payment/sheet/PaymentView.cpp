/*
 * Runs the sheet a buyer pays from: it swaps the panels, follows the keyboard and makes the
 * requests that precede a payment. A tap in a panel reaches the sheet through blocks set in
 * didMoveToSuperview; the sheet then starts a request or passes the result out through loKit,
 * aLiPay or closePayment. Paying from the balance fetches the key, stores it, then opens the panel
 * that payInfoModel's ValidateType calls for, so the model must be set before the options are
 * used. Animations are chained by their completion blocks.
 */
#include "payment/sheet/PaymentView.h"

#include "foundation/widgets/TradePassWordTextFeild.h"
#include "foundation/kit/UIKitHelper.h"
#include "net/NetError.h"
#include "net/ScreenRequests.h"
#include "session/LoginToken.h"
#include "payment/panels/PamentOptionView.h"
#include "payment/panels/PaymentCodeKey.h"
#include "payment/panels/PaymentSecretView.h"
#include "payment/panels/PaymentSmsView.h"
#include "payment/records/DataPayModel.h"
#include "payment/records/PaymentInfoModel.h"
#include "payment/requests/NetAliPayModel.h"
#include "payment/requests/NetEncrKeyModel.h"
#include "payment/requests/NetSeedSmsModel.h"
#include "platform/core/Json.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Nib.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"

namespace vorn {

namespace {

// The last view of a nib, typed.
template <class T>
std::shared_ptr<T> loadPanel(const std::string& nib) {
  auto views = ui::Nib::loadNibNamed(nib, nullptr);
  // Null when the nib is empty or its last view is of another type, which is why callers test the
  // panel they get.
  return views.empty() ? nullptr : std::dynamic_pointer_cast<T>(views.back());
}

ui::Rect keyboardRect(const platform::Value& userInfo) {
  const platform::Value frame = userInfo[ui::kKeyboardFrameEndUserInfoKey];
  return {frame["x"].doubleValue(), frame["y"].doubleValue(), frame["width"].doubleValue(),
          frame["height"].doubleValue()};
}

}  // namespace

PaymentView::~PaymentView() {
  // The notification center knows the sheet by its raw address, so the registration has to end
  // before the object does.
  if (observing_) platform::NotificationCenter::defaultCenter().removeObserver(this);
}

std::shared_ptr<PamentOptionView> PaymentView::getOptionView() {
  // A load that failed leaves the pointer null, so the next call tries again.
  if (!optionView) optionView = loadPanel<PamentOptionView>("PamentOptionView");
  return optionView;
}

std::shared_ptr<PaymentSmsView> PaymentView::getSmsView() {
  if (!smsView) smsView = loadPanel<PaymentSmsView>("PaymentSmsView");
  return smsView;
}

std::shared_ptr<PaymentSecretView> PaymentView::getSecretView() {
  if (!secretView) secretView = loadPanel<PaymentSecretView>("PaymentSecretView");
  return secretView;
}

void PaymentView::awakeFromNib() {
  ui::View::awakeFromNib();
  // A second call would register both handlers twice. The same flag tells the destructor whether
  // there is anything to remove.
  if (observing_) return;
  observing_ = true;
  auto& center = platform::NotificationCenter::defaultCenter();
  std::weak_ptr<ui::View> weak = weak_from_this();
  center.addObserver(this, ui::kKeyboardWillShowNotification, [weak](const platform::Notification& note) {
    if (auto self = std::static_pointer_cast<PaymentView>(weak.lock())) self->keywordWillShow(note.userInfo);
  });
  center.addObserver(this, ui::kKeyboardWillHideNotification, [weak](const platform::Notification& note) {
    if (auto self = std::static_pointer_cast<PaymentView>(weak.lock())) self->keywordWillHide(note.userInfo);
  });
}

void PaymentView::didMoveToSuperview() {
  ui::View::didMoveToSuperview();
  std::weak_ptr<ui::View> weakView = weak_from_this();
  // The sheet owns the panels and the panels own these blocks, so a strong capture would make a
  // cycle that keeps the sheet alive for good. The blocks are assigned, not added, so running this
  // method again just replaces them.
  auto weakSelf = [weakView] { return std::static_pointer_cast<PaymentView>(weakView.lock()); };
  if (auto option = getOptionView()) {
    option->closePayment = [weakSelf] {
      if (auto self = weakSelf()) self->closeCurrentViewAndPayment();
    };
    option->aLiPay = [weakSelf] {
      if (auto self = weakSelf()) self->downloadALiPayOrderSign();
    };
    option->weXinPay = [weakSelf] {
      if (auto self = weakSelf()) self->downloadWeXinPayOrderSign();
    };
    option->accountBalancePay = [weakSelf] {
      if (auto self = weakSelf()) self->getPaymentCodeKey();
    };
  }
  // Both the SMS code and the payment password leave through loKit. The code alone does not say
  // which it is; the screen takes that from ValidateType.
  auto handOver = [weakSelf](const std::string& code) {
    auto self = weakSelf();
    if (self && self->loKit) self->loKit(code);
  };
  auto close = [weakSelf] {
    if (auto self = weakSelf()) self->closeCurrentViewAndPayment();
  };
  if (auto sms = getSmsView()) {
    sms->sendSmsClick = [weakSelf] {
      if (auto self = weakSelf()) self->sendSmsCode();
    };
    sms->verifySmsCode = handOver;
    sms->closePaymentSmsView = close;
  }
  if (auto secret = getSecretView()) {
    secret->verifyAccountSecret = handOver;
    secret->closePaymentSecretView = close;
  }
}

void PaymentView::setPayInfoModel(const std::shared_ptr<PaymentInfoModel>& model) {
  payInfoModel = model;
  // A null model is stored, but the panels keep what they last showed.
  if (!model) return;
  if (auto option = getOptionView()) option->setPayInfoModel(model);
  if (auto sms = getSmsView()) sms->configBindingMobile(model->Mobile.stringValue());
}

// The last subview is the one drawn on top; null means no panel is up.
std::shared_ptr<ui::View> PaymentView::topPanel() const { return subviews().empty() ? nullptr : subviews().back(); }

void PaymentView::showOptionView() {
  auto option = getOptionView();
  if (!option) return;
  auto current = topPanel();
  // With the options already on top, passing them as the outgoing panel too would fade out and
  // remove the very view being shown.
  if (current == option) current = nullptr;
  currentView(current, option, kOptionHeight);
}

void PaymentView::currentView(const std::shared_ptr<ui::View>& current, const std::shared_ptr<ui::View>& toView,
                              double toViewHeight) {
  if (!toView) return;
  if (toView->superview().get() != this) addSubview(toView);
  // The outgoing panel fades beneath the new one and then leaves the view tree. Its alpha goes
  // back to 1 because the panel is kept and will be shown again.
  if (current) {
    insertSubviewAbove(toView, current.get());
    ui::View::animateWithDuration(
        0.25, [current] { current->setAlpha(0); },
        [current](bool) {
          current->removeFromSuperview();
          current->setAlpha(1);
        });
  }
  const double width = bounds().width();
  const double height = bounds().height();
  toView->setTransform(ui::AffineTransform());
  // The panel starts just below the visible area and springs up to rest on the bottom edge: in a
  // sheet 600 high, the 220-point options go from y 600 to y 380.
  toView->setFrame({0, height, width, toViewHeight});
  toView->setAlpha(1);
  std::weak_ptr<ui::View> weakView = weak_from_this();
  std::weak_ptr<ui::View> weakPanel = toView;
  ui::View::animateWithDuration(
      1.0, 0, 0.5, 5.0, 0, [toView, width, height, toViewHeight] { toView->setFrame({0, height - toViewHeight, width, toViewHeight}); },
      [weakView, weakPanel](bool) {
        // Focus waits until the slide has ended, so the keyboard handler moves a panel that is
        // already in place rather than one still animating.
        auto self = std::static_pointer_cast<PaymentView>(weakView.lock());
        auto panel = weakPanel.lock();
        if (!self || !panel) return;
        if (panel == self->smsView) {
          if (auto field = self->smsView->smsCodeTextField.lock()) field->becomeFirstResponder();
        } else if (panel == self->secretView) {
          if (auto field = self->secretView->textField.lock()) field->becomeFirstResponder();
        }
      });
}

void PaymentView::closeCurrentViewFinish(std::function<void()> finish) {
  auto current = topPanel();
  if (!current) {
    // Nothing to slide out: the closure still runs at the end.
    ui::Animations::complete([finish](bool) {
      if (finish) finish();
    });
    return;
  }
  // The panel slides down by its own height or more and is removed before finish runs, so finish
  // may add another panel without meeting the old one.
  const double height = bounds().height();
  const auto frame = current->frame();
  ui::View::animateWithDuration(
      0.25, 0, 0, [current, frame, height] { current->setFrame({0, height, frame.width(), frame.height()}); },
      [current, finish](bool) {
        current->removeFromSuperview();
        if (finish) finish();
      });
}

void PaymentView::closeCurrentViewAndPayment() {
  std::weak_ptr<ui::View> weakView = weak_from_this();
  // Closing runs in two steps of 0.25 seconds: the panel slides out, then the backdrop fades, and
  // closePayment is called at the end. Each step locks the weak pointer again, so a sheet released
  // midway simply ends the chain.
  closeCurrentViewFinish([weakView] {
    auto self = std::static_pointer_cast<PaymentView>(weakView.lock());
    if (!self) return;
    ui::View::animateWithDuration(
        0.25, [weakView] {
          if (auto view = weakView.lock()) view->setBackgroundColor(ui::Color::clearColor());
        },
        [weakView](bool) {
          auto view = std::static_pointer_cast<PaymentView>(weakView.lock());
          if (view && view->closePayment) view->closePayment();
        });
  });
}

void PaymentView::getPaymentCodeKey() {
  // The activity state goes on before the request starts, and both outcomes below must turn it
  // off. They use the optionView field rather than the getter, so no panel is loaded just to be
  // stopped.
  if (auto option = getOptionView()) option->activityStartOrStop(true, PamentOptionView::kAccountBalance);
  auto request = NetRestDoBaseModel::create<NetEncrKeyModel>();
  startGuardedRequest(
      *this, request, platform::Json{{"key", "LoKit.EncrKey"}},
      [](PaymentView& self, const auto& request) {
        if (self.optionView) self.optionView->activityStartOrStop(false, PamentOptionView::kAccountBalance);
        // An empty key protects nothing: no better than none.
        if (!request->isKeyOk || !request->keyModel || request->keyModel->Value.stringValue().empty()) {
          UIKitHelper::showWarningTopAlertNavViewOfMessage("请检查网络后重新请求", 2.0);
          return;
        }
        // Stored before the next panel opens, so the key is in place by the time a code is
        // entered.
        PaymentCodeKey::store(request->keyModel->Value.stringValue());
        const long long validateType = self.payInfoModel ? self.payInfoModel->ValidateType.intValue() : 0;
        // Negative values become 0, which opens no panel; a plain cast would turn -1 into
        // 18446744073709551615.
        self.accountBalancePayStatus(validateType < 0 ? 0 : static_cast<unsigned long long>(validateType));
      },
      [](PaymentView& self, const auto& request) {
        if (self.optionView) self.optionView->activityStartOrStop(false, PamentOptionView::kAccountBalance);
        // The request shows no warning of its own (it has no view): a key that did not come is told
        // as a failed request is, by its reason. A refused login has its own prompt, and an answer
        // dropped for a user no longer logged in concerns nobody now.
        const auto& failed = request->error;
        if (!failed || failed->answerDropped()) return;
        UIKitHelper::showWarningTopAlertNavViewOfMessage(failed->failReason().value_or("网络超时!"), 2.0);
      });
}

void PaymentView::accountBalancePayStatus(unsigned long long validateType) {
  // 1 asks for an SMS code and 5 for the payment password; any other value leaves the options as
  // they are.
  if (validateType == 1) {
    showSmsView();
  } else if (validateType == 5) {
    auto secret = getSecretView();
    if (!secret) return;
    if (auto field = secret->textField.lock()) {
      // The panel is kept between showings, so the text and the separately held length are both
      // reset, or an earlier entry would still be there.
      field->setText("");
      field->setTextLength(0);
    }
    currentView(getOptionView(), secret, kSecretHeight);
  }
}

void PaymentView::showSmsView() {
  std::weak_ptr<ui::View> weakView = weak_from_this();
  // Unlike the password panel, which replaces the options in one crossing animation, the SMS panel
  // appears only after the current panel has gone.
  closeCurrentViewFinish([weakView] {
    auto self = std::static_pointer_cast<PaymentView>(weakView.lock());
    if (!self) return;
    auto sms = self->getSmsView();
    if (!sms) return;
    self->addSubview(sms);
    sms->setTransform(ui::AffineTransform());
    sms->setAlpha(1);
    // Size and center are set at full scale; the panel then shrinks to a tenth and grows back
    // around its center. A sheet 375 wide gives a panel 321 wide.
    sms->setFrame({0, 0, self->bounds().width() - kSmsWidthInset, kSmsHeight});
    sms->setCenter({self->bounds().width() / 2, self->bounds().height() / 2});
    sms->setTransform(ui::AffineTransform::makeScale(0.1, 0.1));
    ui::View::animateWithDuration(0.25, [sms] { sms->setTransform(ui::AffineTransform::makeScale(1.0, 1.0)); });
  });
}

void PaymentView::sendSmsCode() {
  auto request = NetRestDoBaseModel::create<NetSeedSmsModel>();
  request->pamaToken = loginToken();
  // Both values are read as strings, which are not nil, so both keys are sent even without a
  // payInfoModel.
  const platform::Value orderId = payInfoModel ? payInfoModel->OrderId.stringValue() : std::string();
  const platform::Value serviceType = payInfoModel ? payInfoModel->ServiceType.stringValue() : std::string();
  startGuardedRequest(
      *this, request, NetSeedSmsModel::getSmsParamInfoWithOrderId(orderId, serviceType),
      [](PaymentView& self, const auto& request) {
        UIKitHelper::showWarningTopAlertNavViewOfMessage(request->FeedBackResult.stringValue(), 2.0);
        if (!self.smsView) return;
        // The countdown starts only for a code that was sent. After a refusal or a failed request
        // the button is reset, so the buyer can ask again.
        if (request->isSmsOk) self.smsView->startCountDownOfResetSendSms();
        else self.smsView->resetSendSmsButton();
      },
      [](PaymentView& self) {
        if (self.smsView) self.smsView->resetSendSmsButton();
      });
}

void PaymentView::downloadALiPayOrderSign() {
  if (auto option = getOptionView()) option->activityStartOrStop(true, PamentOptionView::kAliPay);
  auto request = NetRestDoBaseModel::create<NetAliPayModel>();
  request->pamaToken = loginToken();
  // An empty record stands in for a missing one, so the fields can be read without a null test. A
  // TotalPrice filled in by NetLokitGetModel is already raised to the next fen.
  const auto info = payInfoModel ? payInfoModel : std::make_shared<PaymentInfoModel>();
  startGuardedRequest(
      *this, request,
      NetAliPayModel::getAliPayParamInfoWithOrderId(info->OrderId, info->ServiceType, info->TotalPrice,
                                                    info->aliPayChannelid),
      [](PaymentView& self, const auto& request) {
        if (self.optionView) self.optionView->activityStartOrStop(false, PamentOptionView::kAliPay);
        const auto orderString = request->InterfaceInfo.string();
        // A non-empty order string is what counts as success here; without one, the buyer sees the
        // server's reason or, failing that, a fixed text.
        if (orderString && !orderString->empty()) {
          if (self.aLiPay) self.aLiPay(*orderString);
          return;
        }
        const auto feedBack = request->FeedBackResult.string();
        UIKitHelper::showWarningTopAlertNavViewOfMessage(feedBack && !feedBack->empty() ? *feedBack : "网络不给力，重新请求",
                                                         2.0);
      },
      [](PaymentView& self) {
        if (self.optionView) self.optionView->activityStartOrStop(false, PamentOptionView::kAliPay);
      });
}

// The marketplace offers no WeChat order to pay: the choice says so rather than doing nothing.
void PaymentView::downloadWeXinPayOrderSign() {
  UIKitHelper::showWarningTopAlertNavViewOfMessage(kWeXinPayUnavailable, 2.0);
}

void PaymentView::keywordWillShow(const platform::Value& userInfo) {
  const ui::Rect keyboard = keyboardRect(userInfo);
  // The password panel rests directly on the keyboard. The SMS panel sits 30 points above it, and
  // moves only if the keyboard covers more than 200 points: on a screen 667 high, a keyboard top
  // at 409 covers 258 and moves it, one at 500 covers 167 and does not.
  if (secretView) changeRectOfView(secretView, keyboard, 0);
  const double screenHeight = ui::Screen::mainScreen().bounds().height();
  if (smsView && screenHeight - keyboard.y() > 200) changeRectOfView(smsView, keyboard, 30);
}

void PaymentView::keywordWillHide(const platform::Value&) {
  // Each panel returns to its own resting place: the password panel slides to the bottom edge, the
  // SMS panel goes back to the center.
  if (secretView)
    initializationPositionOfView(secretView, {0, bounds().height() - kSecretHeight, bounds().width(), kSecretHeight});
  if (smsView) smsView->setCenter({bounds().width() / 2, bounds().height() / 2});
}

void PaymentView::changeRectOfView(const std::shared_ptr<ui::View>& view, const ui::Rect& keywordRect,
                                   double constantGap) {
  // The keyboard's frame is in screen coordinates; the panel's in this view's.
  const double keyboardTop = keywordRect.y() - convertPoint({0, 0}, nullptr).y;
  const auto frame = view->frame();
  // With the sheet's origin at y 20 and the keyboard's top at 409, keyboardTop is 389; the SMS
  // panel, 179 high with a gap of 30, then lands at y 180.
  view->setFrame({frame.x(), keyboardTop - frame.height() - constantGap, frame.width(), frame.height()});
}

void PaymentView::initializationPositionOfView(const std::shared_ptr<ui::View>& view, const ui::Rect& endRect) {
  // The block holds the panel itself, so it stays alive until the animation has used it.
  ui::View::animateWithDuration(0.25, [view, endRect] { view->setFrame(endRect); });
}

}  // namespace vorn
