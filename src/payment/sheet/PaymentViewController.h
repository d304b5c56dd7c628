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
// outcome in a one-button alert, closes itself and tells its delegate of a success or of a
// logout. It is the coordinator's Alipay and WeChat receiver while it lives, and takes an outside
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
  // Alert tags: 2 paid, 3 refused; Alipay's result statuses as they are.
  static constexpr long kPaidTag = 2;
  static constexpr long kFailedTag = 3;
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
  void closeController();
  void gestureClick();
  // Sent by no flow: a failed payment closes the screen without telling the opener.
  void paymentFailure();

  bool shouldReceiveTouch(ui::GestureRecognizer& gestureRecognizer, const ui::Touch& touch) override;

 private:
  // Slides the sheet's panel out, clears its backdrop in 0.2 s, then runs `then`.
  void closePanelThen(std::function<void()> then);
  // Dismisses the screen, animated; `tell` runs with the delegate afterwards.
  void dismissTelling(void (PaymentViewDelegate::*tell)());
  void closeLater(double seconds);
  std::shared_ptr<PaymentViewController> self();

  OutsideAnswerWait paymentAnswer_;
};

}  // namespace vorn
