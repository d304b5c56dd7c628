/*
 * Makes the payment screens available by storyboard and scene name; the registration has to run
 * before one of them is opened by name.
 */
#include "payment/PaymentScenes.h"

#include "payment/cardsecret/PointSecretReceController.h"
#include "payment/panels/PaymentNibs.h"
#include "payment/sheet/PaymentViewController.h"
#include "platform/ui/Storyboard.h"

namespace vorn {

void registerPaymentScenes() {
  registerPaymentNibs();
  ui::Storyboard::registerScene<PaymentViewController>("Payment", "PaymentViewController");
  ui::Storyboard::registerScene<PointSecretReceController>("Main", "PointSecretReceController");
}

}  // namespace vorn
