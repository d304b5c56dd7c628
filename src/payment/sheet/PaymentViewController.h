#pragma once

#include <memory>
#include <string>

#include "foundation/app/AliPayDelegate.h"
#include "foundation/app/BaseViewController.h"
#include "foundation/app/RoutedScreens.h"
#include "foundation/app/WeChatApiManagerDelegate.h"
#include "platform/ui/AlertView.h"
#include "foundation/OutsideAnswerWait.h"
#include "platform/ui/Gesture.h"

namespace vorn {

class OrderListDataModel;
class PaymentView;

// The payment screen (scene "PaymentViewController" of "Payment"): presented over the order
// detail, it loads the order's payment information into its sheet (PaymentView), pays from the
// balance with the code the sheet hands over, passes Alipay the signed order string, shows each
// outcome in a one-button alert, closes itself (with whatever was presented over it meanwhile)
// and tells its delegate how it went: a success, or anything else (paymentFailure: a refused,
// failed or lost payment, a close), so that the opener shows the order as the server holds it
// now; it also posts kPaymentEndedNotification for the lists behind the opener. A logout closes
// it with every other screen of the user's (the coordinator's loginEnded).
//
// A balance payment posted and never answered (its time-out, a connection lost) may have taken
// the money: the screen says so in its own alert (kUnknownTitle), closes, and leaves the
// coordinator to have the order loaded again when the app comes back; it is not offered again.
//
// Once a code is handed over the balance payment is going: nothing but a logout closes the
// screen until its result is shown, and the post, once begun, is not cancelled with the screen.
// Its result is shown even when the screen went meanwhile, to the buyer who paid (the request
// base drops the answer once that user has logged out; see NetRestDoBaseModel.h).
//
// It is the coordinator's Alipay and WeChat receiver while it lives, and takes an outside
// answer only for the payment it handed over and waits for: an answer of that service about that
// payment (for Alipay, the trade number of the order string it was handed), once
// (paymentAnswer_). Main run loop only.
class PaymentViewController : public BaseViewController,
                              public PaymentScreen,
                              public ui::AlertViewDelegate,
                              public UIViewControllerLoginStatusDelegate,
                              public AliPayDelegate,
                              public WeChatApiManagerDelegate,
                              public ui::GestureRecognizerDelegate {
 public:
  // Alert tags: 2 paid, 3 refused, 5 posted and never answered; Alipay's result statuses as they are.
  static constexpr long kPaidTag = 2;
  static constexpr long kFailedTag = 3;
  static constexpr long kUnknownTag = 5;
  static constexpr const char* kUnknownTitle = "支付结果未知";
  static constexpr const char* kUnknownMessage = "暂时无法确认本次支付是否成功，请勿重复支付，订单状态以订单详情为准";
  static constexpr const char* kLongWait =
      "支付订单已在处理中，订单状态可能会有延迟，若订单状态延迟，请稍等10分钟后查看";

  std::weak_ptr<PaymentView> paymentView;

  void setModel(const std::shared_ptr<OrderListDataModel>& listModel) { model = listModel; }
  void setDelegate(const std::shared_ptr<PaymentViewDelegate>& opener) { delegate = opener; }

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  void performPaymentAction();
  void downloadPaymentInfo();
  void showPaymentView();
  void paymentOfAccountBalanceWithSecretCode(const std::string& code);
  void AliPayWithOrderSign(const std::string& orderSign);
  void aliPayCallBackResult(const platform::Value& result) override;
  void receiveAliPaymentInfo(const platform::Value& result);
  void managerDidRecvPayResponse(const platform::outside::WeChatPayResponse& response) override;
  void receiveWxPaymentInfo(const platform::outside::WeChatPayResponse& response);
  void paymentStatusWithTitle(const std::string& title, const std::string& message, long alertTag);
  void clickedButtonAtIndex(ui::AlertView& alertView, int buttonIndex) override;
  void respondPaymentEventWithTag(long tag);
  void EventRespondWithUserLoginStatus(unsigned status) override;
  // Closes the screen, telling the opener paymentFailure; not while a payment is going.
  void closeController();
  // The backdrop's tap: the panel slides out and the screen closes, as closeController.
  void gestureClick();
  // Closes the screen telling the opener paymentFailure.
  void paymentFailure();

  bool shouldReceiveTouch(ui::GestureRecognizer& gestureRecognizer, const ui::Touch& touch) override;

 private:
  // Where the screen stands: the buyer chooses (the sheet may be closed); a code was handed
  // over and the balance payment is going (until its result is answered or it failed); the
  // screen is closing or has gone.
  enum class Stage { Choosing, Paying, Gone };

  // Slides the sheet's panel out, clears its backdrop in 0.2 s, then runs `then`.
  void closePanelThen(std::function<void()> then);
  // Dismisses the screen, animated, unless it is going already; then tells the delegate (`tell`)
  // and the lists behind it.
  void dismissTelling(void (PaymentViewDelegate::*tell)());
  void closeLater(double seconds);
  // The sheet goes while Alipay has the payment unanswered: the coordinator has the orders loaded
  // again when the app comes back.
  void leaveAlipayUnanswered();
  void balancePaymentAnswered(const std::string& title, const std::string& message, long alertTag);
  std::shared_ptr<PaymentViewController> self();

  OutsideAnswerWait paymentAnswer_;
  Stage stage_ = Stage::Choosing;
};

}  // namespace vorn
