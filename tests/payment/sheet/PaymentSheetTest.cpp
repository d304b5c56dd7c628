/*
 * Walks the payment screen through its steps for tests: it presents the screen from an opener,
 * lets answers and animations finish, and reads back what stands on top. open() has to come first,
 * as sheet(), topPanel(), options() and button() all start from the weak screen pointer it sets.
 * chooseBalance() then brings up the password panel that typeDigits() and typePassword() look for.
 */
#include "PaymentSheetTest.h"

#include "order/follow/records/OrderListDataModel.h"
#include "payment/PaymentScenes.h"
#include "payment/panels/PamentOptionView.h"
#include "payment/panels/PaymentSecretView.h"
#include "payment/sheet/PaymentView.h"
#include "payment/sheet/PaymentViewController.h"
#include "foundation/app/PaymentTransitionAnimation.h"
#include "platform/ui/AlertStack.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Storyboard.h"
#include "foundation/widgets/TradePassWordTextFeild.h"
#include "support/StandInScreens.h"

namespace vorn::test {

void PaymentSheetTest::SetUp() {
  PaymentScreenTest::SetUp();
  registerPaymentScenes();
  registerStandInScenes();  // the login the coordinator presents once the login ends
  opener = std::make_shared<OpenerScreen>();
  // As root, the opener can present the screen, and what the screen tells its delegate lands in
  // the opener's told list.
  window->setRootViewController(opener);
  runPending();
}

void PaymentSheetTest::TearDown() {
  window->setRootViewController(home);
  opener.reset();
  PaymentScreenTest::TearDown();
}

std::shared_ptr<PaymentViewController> PaymentSheetTest::open(const std::string& orderId, int serviceType,
                                                              bool playOut) {
  auto made = ui::Storyboard::storyboardWithName("Payment")->instantiate<PaymentViewController>("PaymentViewController");
  // EXPECT, since ASSERT returns void and cannot stand in a function with a result. On failure the
  // caller gets null and must check it.
  EXPECT_TRUE(made) << ui::Storyboard::lastError();
  if (!made) return nullptr;
  auto listModel = std::make_shared<OrderListDataModel>();
  listModel->Id = orderId;
  listModel->ServiceType = serviceType;
  made->setModel(listModel);
  made->setDelegate(opener);
  // The transitioning delegate is a member of the fixture, so it lives for the whole test and not
  // just for this call.
  transition->setTransitionClass(std::make_shared<PaymentTransitionAnimation>(), nullptr);
  made->setTransitioningDelegate(transition);
  made->setModalPresentationStyle(ui::ModalPresentationStyle::Custom);
  EXPECT_TRUE(opener->presentViewController(made, true));
  runPending();
  // Held weakly: once the screen is released, sheet() and all that builds on it give null.
  screen = made;
  clock().advance(0.25);
  runPending();
  settle();
  // Without playOut the caller gets the screen before its animations are finished.
  if (!playOut) return made;
  // The backdrop dims, then the option panel springs up.
  finishAnimations();
  settle();
  return made;
}

void PaymentSheetTest::chooseBalance() {
  auto account = button("accountButton");
  ASSERT_TRUE(account);
  ASSERT_TRUE(account->tap());
  settle();
  // The option panel fades as the password panel springs up and takes the focus.
  finishAnimations();
}

void PaymentSheetTest::typeDigits(const std::string& digits) {
  auto secret = std::dynamic_pointer_cast<PaymentSecretView>(topPanel());
  // Fails when another panel, or none, is on top. A failed ASSERT leaves only this helper:
  // typePassword() and the test calling it go on.
  ASSERT_TRUE(secret);
  auto field = secret->textField.lock();
  ASSERT_TRUE(field->isFirstResponder()) << "the field takes the focus when the spring ends";
  ASSERT_TRUE(field->typeText(digits));
}

void PaymentSheetTest::typePassword(const std::string& digits) {
  typeDigits(digits);
  clock().advance(0.1);
  runPending();
  settle();
  // The panel slides out before the payment goes.
  finishAnimations();
  // The payment leaves only after the slide-out, so its answer needs a settle() of its own.
  settle();
}

std::string PaymentSheetTest::alert() const {
  auto top = std::dynamic_pointer_cast<ui::AlertView>(ui::AlertStack::top());
  // A top entry that is no AlertView also reads as "". Title T, message M and tag 3 would read
  // "T|M|3".
  if (!top) return "";
  return top->title() + "|" + top->message() + "|" + std::to_string(top->tag());
}

bool PaymentSheetTest::answerAlert() {
  std::string error;
  const bool answered = ui::AlertStack::answer("确定", &error);
  EXPECT_TRUE(answered) << error;
  runPending();
  // The panel slides out, the backdrop clears, the screen slides down.
  finishAnimations();
  return answered;
}

std::shared_ptr<PaymentView> PaymentSheetTest::sheet() const {
  auto made = screen.lock();
  return made ? made->paymentView.lock() : nullptr;
}

std::shared_ptr<ui::View> PaymentSheetTest::topPanel() const {
  auto view = sheet();
  if (!view || view->subviews().empty()) return nullptr;
  // The last subview counts as the top one, so button() finds nothing in a panel that is still
  // fading out beneath it.
  return view->subviews().back();
}

std::shared_ptr<PamentOptionView> PaymentSheetTest::options() const {
  return std::dynamic_pointer_cast<PamentOptionView>(topPanel());
}

std::shared_ptr<ui::Button> PaymentSheetTest::button(const std::string& name) const {
  auto panel = topPanel();
  return panel ? panel->find<ui::Button>(name) : nullptr;
}

// Asks the opener and not the weak pointer, so a dismissed screen that something still holds does
// not count as open.
bool PaymentSheetTest::isOpen() const { return opener->presentedViewController() != nullptr; }

}  // namespace vorn::test
