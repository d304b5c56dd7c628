#include "payment/panels/PaymentSecretView.h"

#include "foundation/widgets/TradePassWordTextFeild.h"
#include "foundation/kit/UIKitHelper.h"
#include "payment/panels/PaymentCodeKey.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Utf16.h"

namespace vorn {

void PaymentSecretView::awakeFromNib() {
  ui::View::awakeFromNib();
  separateLineHeight = 0.5;
  auto field = textField.lock();
  if (!field) return;
  field->setType(0);
  field->setDelegate(std::shared_ptr<ui::TextFieldDelegate>(shared_from_this(), this));
  std::weak_ptr<ui::View> weak = weak_from_this();
  field->addTarget(
      [weak](ui::Control& sender) {
        auto self = std::static_pointer_cast<PaymentSecretView>(weak.lock());
        if (self) self->textFieldEditingChanged(static_cast<ui::TextField&>(sender));
      },
      ui::ControlEvent::EditingChanged, this);
  setNeedsLayout();
}

void PaymentSecretView::layoutSubviews() {
  if (auto line = find("separateLine")) {
    auto frame = line->frame();
    frame.size.height = separateLineHeight;
    line->setFrame(frame);
  }
  auto field = textField.lock();
  if (field && field->converView) field->converView->setCenter(field->center());
}

void PaymentSecretView::textFieldEditingChanged(ui::TextField& field) {
  const auto length = ui::utf16::length(field.text());
  if (auto masked = textField.lock()) masked->setTextLength(static_cast<long long>(length));
  if (length != 6) return;
  std::weak_ptr<ui::View> weak = weak_from_this();
  submit_ = platform::RunLoop::main().post_delayed(0.1, [weak] {
    if (auto self = std::static_pointer_cast<PaymentSecretView>(weak.lock())) self->textFieldEndEditing();
  });
}

void PaymentSecretView::textFieldEndEditing() {
  auto field = textField.lock();
  if (!field) return;
  field->resignFirstResponder();
  // Without a stored key there is nothing to protect the password with: it is not handed on, and
  // the user is told that the payment did not go.
  const auto protectedCode = PaymentCodeKey::protect(field->text());
  if (!protectedCode) {
    UIKitHelper::showWarningTopAlertNavViewOfMessage(kPaymentKeyMissing, 2.0);
    return;
  }
  if (verifyAccountSecret) verifyAccountSecret(*protectedCode);
}

void PaymentSecretView::closeSecretViewClick() {
  if (closePaymentSecretView) closePaymentSecretView();
}

bool PaymentSecretView::shouldChangeCharactersInRange(ui::TextField& field, ui::Range range,
                                                      const std::string& replacementString) {
  return acceptsPaymentCodeChange(field.text(), range.length, replacementString, "请正确输入支付密码");
}

}  // namespace vorn
