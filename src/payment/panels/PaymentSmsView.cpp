/*
 * Runs the panel where a payer requests an SMS code and confirms with it. A tap on the send button
 * goes through getSmsClick to the owner's sendSmsClick; the owner then starts the countdown, whose
 * end or cancellation returns through resetSendSmsButton and makes the button usable again. Typed
 * text passes the change filter, moves the keyboard focus by its length, and goes out through
 * verifySmsCode in protected form once the user confirms. The widgets are held weakly, so methods
 * lock them and skip the ones that are gone.
 */
#include "payment/panels/PaymentSmsView.h"

#include "foundation/kit/UIKitHelper.h"
#include "payment/panels/PaymentCodeKey.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Utf16.h"

namespace vorn {

// The view must already be owned by a shared_ptr here, because shared_from_this needs an owner.
void PaymentSmsView::awakeFromNib() {
  ui::View::awakeFromNib();
  if (auto mobile = bindingMobile.lock()) mobile->setEnabled(false);
  setCornerRadius(8);
  setClipsToBounds(true);
  stopSendSmsActivity();
  // Set before the layout request, because layoutSubviews reads both values and applies them as
  // line heights, replacing the header's default of 1.
  separateLayoutLine1 = separateLayoutLine2 = 0.5;
  setNeedsLayout();
  if (auto field = smsCodeTextField.lock()) {
    // The aliasing constructor gives a pointer to the view's TextFieldDelegate part that shares
    // the view's own ownership count, so no second owner is created.
    field->setDelegate(std::shared_ptr<ui::TextFieldDelegate>(shared_from_this(), this));
    // The handler is stored with a field belonging to this view, so it captures weakly; a strong
    // capture would let the handler keep the view alive.
    std::weak_ptr<ui::View> weak = weak_from_this();
    field->addTarget(
        [weak](ui::Control& sender) {
          auto self = std::static_pointer_cast<PaymentSmsView>(weak.lock());
          if (self) self->textFiledEdingChanged(static_cast<ui::TextField&>(sender));
        },
        ui::ControlEvent::EditingChanged, this);
  }
}

void PaymentSmsView::layoutSubviews() {
  const double heights[] = {separateLayoutLine1, separateLayoutLine2};
  for (int i = 0; i < 2; ++i) {
    // Index 0 looks up "separateLine1" and index 1 "separateLine2". Only the height is replaced;
    // position and width stay as the nib or earlier layout left them.
    if (auto line = find("separateLine" + std::to_string(i + 1))) {
      auto frame = line->frame();
      frame.size.height = heights[i];
      line->setFrame(frame);
    }
  }
}

void PaymentSmsView::configBindingMobile(const std::string& mobile) {
  if (auto field = bindingMobile.lock()) field->setText(mobile);
}

void PaymentSmsView::startCountDownOfResetSendSms() {
  stopSendSmsActivity();
  resend_.start(
      kCountDown,
      [this](long long left) {
        // The title is set for the disabled state only, so the seconds show because getSmsClick
        // left the button disabled; nothing here disables it.
        if (auto button = sendSmsButton.lock()) button->setTitle("(" + std::to_string(left) + ")秒", ui::ControlStates::Disabled);
      },
      [this] { resetSendSmsButton(); });
}

// Stops the run before the reset, so that no later tick or finish touches the button again.
void PaymentSmsView::cancelCountDown() {
  resend_.stop();
  resetSendSmsButton();
}

void PaymentSmsView::resetSendSmsButton() {
  // Done before the button check, so the spinner is hidden even when the button is gone.
  stopSendSmsActivity();
  auto button = sendSmsButton.lock();
  if (!button) return;
  button->setEnabled(true);
  button->setTitleColor(ui::Color::rgba(1.0, 0.4, 0.0, 1.0));
  button->setTitle("点击重新发送");
}

void PaymentSmsView::stopSendSmsActivity() {
  if (auto spinner = sendSmsActivity.lock()) {
    spinner->stopAnimating();
    spinner->setHidden(true);
  }
}

void PaymentSmsView::getSmsClick(ui::Button& sender) {
  // The button and spinner change before the callback runs, so an owner that resets the button
  // from within sendSmsClick has the last word. The owner must reach resetSendSmsButton in the
  // end, through the countdown or directly, or the button stays disabled.
  sender.setEnabled(false);
  sender.setTitle("");
  if (auto spinner = sendSmsActivity.lock()) {
    spinner->setHidden(false);
    spinner->startAnimating();
  }
  if (sendSmsClick) sendSmsClick();
}

void PaymentSmsView::verifySmsCodeClick() {
  auto field = smsCodeTextField.lock();
  const std::string code = field ? field->text() : std::string();
  // Length counts UTF-16 units. A missing field yields an empty code, so it ends in the same
  // warning as a five-digit one.
  if (ui::utf16::length(code) != 6) {
    UIKitHelper::showWarningTopAlertNavViewOfMessage("请正确输入验证码", 2.0);
    return;
  }
  // Without a stored key there is nothing to protect the code with: it is not handed on, and the
  // user is told that the payment did not go.
  const auto protectedCode = PaymentCodeKey::protect(code);
  if (!protectedCode) {
    UIKitHelper::showWarningTopAlertNavViewOfMessage(kPaymentKeyMissing, 2.0);
    return;
  }
  if (verifySmsCode) verifySmsCode(*protectedCode);
}

void PaymentSmsView::textFiledEdingChanged(ui::TextField& textField) {
  // Typing the sixth character drops the keyboard; deleting back to five takes the focus again.
  if (ui::utf16::length(textField.text()) == 6) textField.resignFirstResponder();
  else textField.becomeFirstResponder();
}

void PaymentSmsView::closeSmsView() {
  std::weak_ptr<ui::View> weak = weak_from_this();
  ui::View::animateWithDuration(
      0.25,
      [weak] {
        if (auto self = weak.lock()) {
          self->setTransform(ui::AffineTransform::makeScale(0.1, 0.1));
          self->setAlpha(0);
        }
      },
      [weak](bool) {
        auto self = std::static_pointer_cast<PaymentSmsView>(weak.lock());
        // The finished flag is ignored, so an interrupted animation still reports the close. The
        // view only shrinks and fades itself; what follows is up to the callback.
        if (self && self->closePaymentSmsView) self->closePaymentSmsView();
      });
}

bool PaymentSmsView::shouldChangeCharactersInRange(ui::TextField& textField, ui::Range range,
                                                   const std::string& replacementString) {
  // Only the length of the replaced range is handed on, not its position, so the decision depends
  // on how much text goes and what comes in.
  return acceptsPaymentCodeChange(textField.text(), range.length, replacementString, "验证码输入有误");
}

}  // namespace vorn
