#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/core/RunLoop.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

namespace ui {
class ActivityIndicator;
class Button;
}  // namespace ui

namespace vorn {

// The SMS-code panel of the payment sheet (nib "PaymentSmsView"): the bound mobile, the code
// entry with its digit filter, the send button with its 60-second resend countdown, confirm
// and close. The code leaves the panel only protected with the payment key, through
// verifySmsCode. Main run loop only.
class PaymentSmsView : public ui::View, public ui::TextFieldDelegate {
 public:
  static constexpr int kCountDown = 60;

  using ui::View::View;

  std::weak_ptr<ui::Button> sendSmsButton;
  std::weak_ptr<ui::ActivityIndicator> sendSmsActivity;
  std::weak_ptr<ui::TextField> bindingMobile;
  std::weak_ptr<ui::TextField> smsCodeTextField;
  // Heights of the two separator lines (the nib's constraints).
  double separateLayoutLine1 = 1;
  double separateLayoutLine2 = 1;
  long long count = 0;
  std::function<void()> sendSmsClick;
  std::function<void(const std::string&)> verifySmsCode;
  std::function<void()> closePaymentSmsView;

  void awakeFromNib() override;
  void layoutSubviews() override;

  void configBindingMobile(const std::string& mobile);
  // One step of the resend countdown; the first comes from the owner once the SMS is sent.
  void startCountDownOfResetSendSms();
  void resetSendSmsButton();
  void cancelCountDown();
  void stopSendSmsActivity();

  void getSmsClick(ui::Button& sender);
  void verifySmsCodeClick();
  void textFiledEdingChanged(ui::TextField& textField);
  void closeSmsView();

  bool shouldChangeCharactersInRange(ui::TextField& textField, ui::Range range,
                                     const std::string& replacementString) override;

 private:
  platform::TimerHandle countDownStep_;
};

}  // namespace vorn
