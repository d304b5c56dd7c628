#include "payment/sheet/PaymentViewController.h"

#include "foundation/app/GlobalCoordinator.h"
#include "foundation/kit/UIKitHelper.h"
#include "net/NetError.h"
#include "net/ScreenRequests.h"
#include "platform/ui/AlertView.h"
#include "session/LoginToken.h"
#include "order/follow/records/OrderListDataModel.h"
#include "payment/records/PaymentInfoModel.h"
#include "payment/requests/NetDirectLokit.h"
#include "payment/requests/NetLokitGetModel.h"
#include "payment/sheet/PaymentView.h"
#include "platform/core/DeploySettings.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/RunLoop.h"
#include "platform/core/URL.h"
#include "platform/outside/Alipay.h"
#include "platform/ui/NavigationController.h"

namespace vorn {

namespace {

// What a payment answer must bring back to count: its service and the payment it is about.
std::string paymentAnswerKey(const char* service, const std::string& payment) {
  return payment.empty() ? std::string() : std::string(service) + ":" + payment;
}
constexpr const char* kAlipay = "alipay";
constexpr const char* kWeChat = "wechat";

// The trade number an Alipay order string or result text names ("" for none): the server chose
// it when it signed the order string, and it need not be the order's id.
std::string alipayTradeNumber(const std::string& text) {
  return platform::outside::Alipay::tradeNumberOf(text).value_or("");
}

// The lists that show the order load it again.
void announcePaymentEnded() { platform::NotificationCenter::defaultCenter().post(kPaymentEndedNotification); }

}  // namespace

std::shared_ptr<PaymentViewController> PaymentViewController::self() { return shared(this); }

void PaymentViewController::loadView() {
  BaseViewController::loadView();
  auto sheet = std::make_shared<PaymentView>(view()->bounds());
  sheet->setName("paymentView");
  sheet->setAutoresizingMask(ui::Autoresizing::FlexibleSize);
  view()->addSubview(sheet);
  sheet->awakeFromNib();
  paymentView = sheet;
  // Taps on the sheet's empty backdrop close the screen; the panels' own controls keep theirs.
  auto tap = std::make_shared<ui::TapGestureRecognizer>();
  std::weak_ptr<ui::ViewController> weak = weak_from_this();
  tap->addTarget([weak](ui::GestureRecognizer&) {
    if (auto screen = std::static_pointer_cast<PaymentViewController>(weak.lock())) screen->gestureClick();
  });
  sheet->addGestureRecognizer(tap);
  tap->setDelegate(std::shared_ptr<ui::GestureRecognizerDelegate>(shared_from_this(), this));
}

void PaymentViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  auto coordinator = GlobalCoordinator::sharedInstance();
  coordinator->setAliPayDelegate(self());
  coordinator->setWxDelegate(self());
  view()->setBackgroundColor(ui::Color::clearColor());
  performPaymentAction();
  setUserLoginStatusDelegate(self());
  std::weak_ptr<ui::ViewController> weak = weak_from_this();
  platform::RunLoop::main().post_delayed(0.25, [weak] {
    if (auto screen = std::static_pointer_cast<PaymentViewController>(weak.lock())) screen->downloadPaymentInfo();
  });
}

void PaymentViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  if (auto nav = navigationController()) nav->setNavigationBarHidden(true);
}

void PaymentViewController::performPaymentAction() {
  auto sheet = paymentView.lock();
  if (!sheet) return;
  std::weak_ptr<ui::ViewController> weak = weak_from_this();
  auto screen = [weak] { return std::static_pointer_cast<PaymentViewController>(weak.lock()); };
  sheet->aLiPay = [screen](const std::string& orderSign) {
    if (auto self = screen()) self->AliPayWithOrderSign(orderSign);
  };
  sheet->loKit = [screen](const std::string& code) {
    auto self = screen();
    // One payment at a time, and none once the screen is closing (the backdrop tapped just before).
    if (!self || self->stage_ != Stage::Choosing) return;
    self->stage_ = Stage::Paying;
    self->closePanelThen([screen, code] {
      auto again = screen();
      // A logout while the panel slid out has closed the screen: nothing is posted.
      if (again && again->stage_ == Stage::Paying) again->paymentOfAccountBalanceWithSecretCode(code);
    });
  };
  sheet->closePayment = [screen] {
    if (auto self = screen()) self->closeController();
  };
}

void PaymentViewController::downloadPaymentInfo() {
  auto request = NetRestDoBaseModel::create<NetLokitGetModel>();
  request->pamaToken = loginToken();
  request->view = view();
  const platform::Value orderId = model ? model->Id : platform::Value();
  const platform::Value serviceType = model ? model->ServiceType : platform::Value();
  startScreenRequest(
      *this, request, NetLokitGetModel::getLoKitParaInfo(orderId, serviceType),
      [](PaymentViewController& self, const auto& request) {
        if (request->isLokitOk && request->getPayModel) {
          if (auto sheet = self.paymentView.lock()) sheet->setPayInfoModel(request->getPayModel);
          self.showPaymentView();
          return;
        }
        UIKitHelper::showWarningTopAlertNavViewOfMessage(request->FeedBackResult.stringValue(), 2.0);
        self.closeLater(2.0);
      },
      [](PaymentViewController& self) { self.closeLater(2.0); });
}

void PaymentViewController::closeLater(double seconds) {
  std::weak_ptr<ui::ViewController> weak = weak_from_this();
  platform::RunLoop::main().post_delayed(seconds, [weak] {
    if (auto self = std::static_pointer_cast<PaymentViewController>(weak.lock())) self->closeController();
  });
}

void PaymentViewController::showPaymentView() {
  auto sheet = paymentView.lock();
  if (!sheet) return;
  std::weak_ptr<PaymentView> weakSheet = sheet;
  ui::View::animateWithDuration(
      0.25, [sheet] { sheet->setBackgroundColor(ui::Color::rgba(0, 0, 0, 0.4)); },
      [weakSheet](bool) {
        if (auto again = weakSheet.lock()) again->showOptionView();
      });
}

void PaymentViewController::closePanelThen(std::function<void()> then) {
  auto sheet = paymentView.lock();
  if (!sheet) {
    if (then) then();
    return;
  }
  std::weak_ptr<PaymentView> weakSheet = sheet;
  sheet->closeCurrentViewFinish([weakSheet, then] {
    ui::View::animateWithDuration(
        0.2, [weakSheet] {
          if (auto again = weakSheet.lock()) again->setBackgroundColor(ui::Color::clearColor());
        },
        [then](bool) {
          if (then) then();
        });
  });
}

void PaymentViewController::paymentOfAccountBalanceWithSecretCode(const std::string& code) {
  auto sheet = paymentView.lock();
  const auto info = sheet && sheet->payInfoModel ? sheet->payInfoModel : std::make_shared<PaymentInfoModel>();
  const long long validateType = info->ValidateType.intValue();
  auto request = NetRestDoBaseModel::create<NetDirectLokit>();
  request->pamaToken = loginToken();
  request->view = view();
  // Not registered with the screen: a payment once posted is answered whatever becomes of the
  // screen, and its callbacks keep the screen until then (a logout may have closed it).
  auto screen = self();
  request->modelLoadInfoWithPamaInfo(
      NetDirectLokit::getPayParaInfoWithOrderId(info->OrderId.stringValue(), info->ServiceType.stringValue(),
                                                validateType < 0 ? 0 : static_cast<unsigned long long>(validateType),
                                                code),
      [screen, request] {
        const long long status = request->Status.intValue();
        if (status == 0 && request->PayStatus.intValue() == 2) {
          screen->balancePaymentAnswered(request->FeedBackResult.stringValue(), kLongWait, kPaidTag);
        } else if (status == 19) {
          screen->balancePaymentAnswered("支付失败", "支付密码错误", kFailedTag);
        } else {
          screen->balancePaymentAnswered("支付失败", request->FeedBackResult.stringValue(), kFailedTag);
        }
      },
      [screen, request] {
        // Dropped for a buyer who logged out, or failed after the screen went: nobody to tell.
        if (screen->stage_ == Stage::Gone) return;
        const auto& failed = request->error;
        if (failed && failed->netStatusCode != -1 && !failed->answerDropped() && !failed->neverSent) {
          // Posted, and no answer read: the money may have been taken. Said so, and the order
          // is shown as the server holds it rather than offered again. One that never reached
          // the server took nothing: it fails as a refusal does, and the buyer may pay again.
          GlobalCoordinator::sharedInstance()->paymentOutcomeUnknown();
          screen->paymentStatusWithTitle(kUnknownTitle, kUnknownMessage, kUnknownTag);
          return;
        }
        screen->stage_ = Stage::Choosing;
        // The request layer has shown why; the options come back so the buyer can try again
        // (for an SMS-confirmed payment too, which would otherwise be left without a panel).
        std::weak_ptr<ui::ViewController> again = screen->ui::ViewController::weak_from_this();
        platform::RunLoop::main().post_delayed(0.5, [again] {
          auto self = std::static_pointer_cast<PaymentViewController>(again.lock());
          if (self && self->stage_ == Stage::Choosing) self->downloadPaymentInfo();
        });
      });
}

void PaymentViewController::balancePaymentAnswered(const std::string& title, const std::string& message,
                                                   long alertTag) {
  if (stage_ != Stage::Gone) {
    paymentStatusWithTitle(title, message, alertTag);
    return;
  }
  // The screen went before the result came (a logout, and the buyer logged in again): the
  // result is still the buyer's to see, and the order is shown anew wherever it still shows.
  auto alert = ui::AlertView::make(title, message, nullptr, "确定");
  alert->setTag(alertTag);
  alert->show();
  if (auto opener = delegate.lock()) {
    if (alertTag == kPaidTag) opener->paymentSuccess();
    else opener->paymentFailure();
  }
  announcePaymentEnded();
}

void PaymentViewController::AliPayWithOrderSign(const std::string& orderSign) {
  // The server sends the signed order string percent-escaped.
  const std::string order = platform::URL::percentDecoded(orderSign).value_or(orderSign);
  const std::string scheme = platform::DeploySettings::shared()->string("outside.alipayScheme");
  // Alipay's answer names the trade number of the order string it was handed, not the order.
  const std::string trade = alipayTradeNumber(order);
  paymentAnswer_.beginExpecting(paymentAnswerKey(kAlipay, trade));
  std::weak_ptr<ui::ViewController> weak = weak_from_this();
  // The library's own answer is about the order string it was handed.
  platform::outside::Alipay::defaultService()->payOrder(order, scheme, [weak, trade](const platform::Value& result) {
    auto self = std::static_pointer_cast<PaymentViewController>(weak.lock());
    if (self && self->paymentAnswer_.accept(paymentAnswerKey(kAlipay, trade))) self->receiveAliPaymentInfo(result);
  });
}

void PaymentViewController::aliPayCallBackResult(const platform::Value& result) {
  if (paymentAnswer_.accept(paymentAnswerKey(kAlipay, alipayTradeNumber(result["result"].stringValue())))) {
    receiveAliPaymentInfo(result);
    return;
  }
  // Not this sheet's payment (one it no longer waits for, or another's): the orders on screen
  // are loaded again, so that a payment Alipay made shows.
  GlobalCoordinator::recheckPayments();
}

void PaymentViewController::receiveAliPaymentInfo(const platform::Value& result) {
  const long long status = result["resultStatus"].intValue();
  const std::string memo = result["memo"].stringValue();
  if (status == 9000) {
    paymentStatusWithTitle("支付成功", kLongWait, 9000);
  } else if (status == 6001 || status == 6002 || status == 8000) {
    paymentStatusWithTitle("支付失败", memo, static_cast<long>(status));
  } else {
    paymentStatusWithTitle("支付失败", memo, 4000);
  }
}

// No WeChat payment is ever handed over, so no WeChat answer is awaited: each is dropped.
void PaymentViewController::managerDidRecvPayResponse(const platform::outside::WeChatPayResponse& response) {
  if (paymentAnswer_.accept(paymentAnswerKey(kWeChat, response.returnKey))) receiveWxPaymentInfo(response);
}

void PaymentViewController::receiveWxPaymentInfo(const platform::outside::WeChatPayResponse& response) {
  if (response.errCode == 0) paymentStatusWithTitle("支付成功", kLongWait, kPaidTag);
  else paymentStatusWithTitle("支付失败", response.errStr, kFailedTag);
}

void PaymentViewController::paymentStatusWithTitle(const std::string& title, const std::string& message, long alertTag) {
  auto alert = ui::AlertView::make(title, message, std::shared_ptr<ui::AlertViewDelegate>(self(), this), "确定");
  alert->setTag(alertTag);
  alert->show();
}

void PaymentViewController::clickedButtonAtIndex(ui::AlertView& alertView, int) {
  respondPaymentEventWithTag(alertView.tag());
}

void PaymentViewController::dismissTelling(void (PaymentViewDelegate::*tell)()) {
  stage_ = Stage::Gone;
  std::weak_ptr<PaymentViewDelegate> opener = delegate;
  // With whatever was presented over the sheet meanwhile (a push's screen): the sheet must not
  // stay behind, empty, under the opener's order.
  GlobalCoordinator::closePresentedScreen(self(), true, [opener, tell] {
    auto told = opener.lock();
    if (told && tell) ((*told).*tell)();
    announcePaymentEnded();
  });
}

void PaymentViewController::respondPaymentEventWithTag(long tag) {
  if (stage_ == Stage::Gone) return;
  std::weak_ptr<ui::ViewController> weak = weak_from_this();
  switch (tag) {
    case kPaidTag:
      dismissTelling(&PaymentViewDelegate::paymentSuccess);
      break;
    case kFailedTag:
    case kUnknownTag:
      dismissTelling(&PaymentViewDelegate::paymentFailure);
      break;
    case 4000:
    case 6001:
    case 6002:
    case 8000:
    case 9000: {
      const auto tell = tag == 9000 ? &PaymentViewDelegate::paymentSuccess : &PaymentViewDelegate::paymentFailure;
      stage_ = Stage::Gone;
      closePanelThen([weak, tell] {
        if (auto self = std::static_pointer_cast<PaymentViewController>(weak.lock())) self->dismissTelling(tell);
      });
      break;
    }
    default:
      break;
  }
}

void PaymentViewController::EventRespondWithUserLoginStatus(unsigned status) {
  if (stage_ == Stage::Gone) return;
  // A logout: the coordinator closes every screen of the user's, this one with them.
  if (status == 1) stage_ = Stage::Gone;
  else if (status == 0 && stage_ == Stage::Choosing) downloadPaymentInfo();
}

void PaymentViewController::closeController() {
  if (stage_ != Stage::Choosing) return;
  leaveAlipayUnanswered();
  dismissTelling(&PaymentViewDelegate::paymentFailure);
}

void PaymentViewController::leaveAlipayUnanswered() {
  // Alipay has the payment and has not answered: it may answer after the sheet went, or never.
  if (paymentAnswer_.isWaiting()) GlobalCoordinator::sharedInstance()->paymentOutcomeUnknown();
}

void PaymentViewController::gestureClick() {
  if (stage_ != Stage::Choosing) return;
  leaveAlipayUnanswered();
  stage_ = Stage::Gone;
  std::weak_ptr<ui::ViewController> weak = weak_from_this();
  closePanelThen([weak] {
    if (auto self = std::static_pointer_cast<PaymentViewController>(weak.lock()))
      self->dismissTelling(&PaymentViewDelegate::paymentFailure);
  });
}

void PaymentViewController::paymentFailure() {
  if (stage_ != Stage::Gone) dismissTelling(&PaymentViewDelegate::paymentFailure);
}

bool PaymentViewController::shouldReceiveTouch(ui::GestureRecognizer&, const ui::Touch& touch) {
  // While a payment is going the backdrop is only a backdrop.
  auto touched = touch.view.lock();
  return stage_ == Stage::Choosing && touched && touched == paymentView.lock();
}

}  // namespace vorn
