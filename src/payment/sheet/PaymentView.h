#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/core/Value.h"
#include "platform/ui/View.h"

namespace vorn {

class PaymentInfoModel;
class PamentOptionView;
class PaymentSecretView;
class PaymentSmsView;

// The payment sheet: the view that fills the payment screen and runs its panels at the bottom
// (options, SMS code, payment password) with their animations, and the requests that come
// before the money moves: the payment key, the payment SMS and the Alipay order string. It
// hands a protected code to the screen through loKit, an order string through aLiPay, and
// asks it to close through closePayment. The topmost subview is the current panel. Request
// callbacks and panel blocks hold the sheet weakly. Main run loop only.
class PaymentView : public ui::View {
 public:
  static constexpr double kOptionHeight = 220;
  static constexpr double kSecretHeight = 200;
  static constexpr double kSmsWidthInset = 54;
  static constexpr double kSmsHeight = 179;
  static constexpr const char* kWeXinPayUnavailable = "暂不支持微信支付，请选择其他支付方式";

  using ui::View::View;
  ~PaymentView() override;

  std::shared_ptr<PaymentInfoModel> payInfoModel;
  std::shared_ptr<PamentOptionView> optionView;
  std::shared_ptr<PaymentSmsView> smsView;
  std::shared_ptr<PaymentSecretView> secretView;
  std::function<void()> closePayment;
  std::function<void(const std::string&)> aLiPay;
  std::function<void(const std::string&)> loKit;

  // The panels, each made from its nib on first use and kept.
  std::shared_ptr<PamentOptionView> getOptionView();
  std::shared_ptr<PaymentSmsView> getSmsView();
  std::shared_ptr<PaymentSecretView> getSecretView();

  void awakeFromNib() override;
  void didMoveToSuperview() override;

  void setPayInfoModel(const std::shared_ptr<PaymentInfoModel>& model);
  void showOptionView();
  void closeCurrentViewFinish(std::function<void()> finish);
  void closeCurrentViewAndPayment();
  void currentView(const std::shared_ptr<ui::View>& current, const std::shared_ptr<ui::View>& toView, double toViewHeight);

  void getPaymentCodeKey();
  void accountBalancePayStatus(unsigned long long validateType);
  void showSmsView();
  void sendSmsCode();
  void downloadALiPayOrderSign();
  void downloadWeXinPayOrderSign();

  void keywordWillShow(const platform::Value& userInfo);
  void keywordWillHide(const platform::Value& userInfo);
  // Puts the view's bottom edge `gap` points above the keyboard's top (in this view's space).
  void changeRectOfView(const std::shared_ptr<ui::View>& view, const ui::Rect& keywordRect, double constantGap);
  void initializationPositionOfView(const std::shared_ptr<ui::View>& view, const ui::Rect& endRect);

 private:
  std::shared_ptr<ui::View> topPanel() const;
  bool observing_ = false;
};

}  // namespace vorn
