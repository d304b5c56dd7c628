#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/app/BaseViewController.h"
#include "foundation/app/RoutedScreens.h"
#include "foundation/app/TransitioningDelegate.h"
#include "payment/PaymentTest.h"
#include "platform/ui/Window.h"

namespace ui {
class AlertBase;
class Button;
}  // namespace ui

namespace vorn {
class PamentOptionView;
class PaymentSecretView;
class PaymentSmsView;
class PaymentView;
class PaymentViewController;
}  // namespace vorn

namespace vorn::test {

// The order detail as the payment screen's opener: it records what it is told.
class OpenerScreen : public BaseViewController, public PaymentViewDelegate {
 public:
  std::vector<std::string> told;
  void paymentSuccess() override { told.push_back("paymentSuccess"); }
  void paymentFailure() override { told.push_back("paymentFailure"); }
  void paymentLoginOut() override { told.push_back("paymentLoginOut"); }
};

// The payment screen opened from an order detail stand-in, as the order detail opens it,
// against the local marketplace.
class PaymentSheetTest : public PaymentScreenTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Presents the payment screen for an order and lets its payment information arrive, and then
  // (unless told not to) the sheet's animations play out.
  std::shared_ptr<PaymentViewController> open(const std::string& orderId, int serviceType, bool playOut = true);
  // Chooses the balance and lets the payment key arrive and the password panel come up.
  void chooseBalance();
  // Types the payment password's digits into the password panel, as the keys come.
  void typeDigits(const std::string& digits);
  // The password typed, the code handed over and the panel slid out: the payment has gone and
  // been answered.
  void typePassword(const std::string& digits);
  // The alert on top ("" when none): "TITLE|MESSAGE|TAG".
  std::string alert() const;
  bool answerAlert();

  std::shared_ptr<PaymentView> sheet() const;
  std::shared_ptr<ui::View> topPanel() const;
  std::shared_ptr<PamentOptionView> options() const;
  std::shared_ptr<ui::Button> button(const std::string& name) const;
  bool isOpen() const;

  std::shared_ptr<OpenerScreen> opener;
  std::shared_ptr<TransitioningDelegate> transition = std::make_shared<TransitioningDelegate>();
  std::weak_ptr<PaymentViewController> screen;
};

}  // namespace vorn::test
