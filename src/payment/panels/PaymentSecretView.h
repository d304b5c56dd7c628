#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/core/RunLoop.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

namespace vorn {

class TradePassWordTextFeild;

// The payment-password panel of the payment sheet (nib "PaymentSecretView"): a six-cell
// masked entry that submits by itself 0.1 s after the sixth digit, handing the password on
// only protected with the payment key (verifyAccountSecret), and a close control. Main run
// loop only.
class PaymentSecretView : public ui::View, public ui::TextFieldDelegate {
 public:
  using ui::View::View;

  std::weak_ptr<TradePassWordTextFeild> textField;
  // Height of the separator line (the nib's constraint).
  double separateLineHeight = 1;
  std::function<void(const std::string&)> verifyAccountSecret;
  std::function<void()> closePaymentSecretView;

  void awakeFromNib() override;
  void layoutSubviews() override;

  void textFieldEditingChanged(ui::TextField& field);
  void closeSecretViewClick();
  void textFieldEndEditing();

  bool shouldChangeCharactersInRange(ui::TextField& field, ui::Range range,
                                     const std::string& replacementString) override;

 private:
  platform::TimerHandle submit_;
};

}  // namespace vorn
