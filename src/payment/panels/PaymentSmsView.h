#pragma once

#include <functional>
#include <memory>
#include <string>

#include "foundation/Countdown.h"
#include "platform/ui/Forward.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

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
  std::function<void()> sendSmsClick;
  std::function<void(const std::string&)> verifySmsCode;
  std::function<void()> closePaymentSmsView;

  void awakeFromNib() override;
  void layoutSubviews() override;

  void configBindingMobile(const std::string& mobile);
  // The resend countdown of kCountDown seconds, which the owner starts once the SMS is sent.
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
  Countdown resend_;
};

}  // namespace vorn
