#pragma once

namespace vorn {

// Registers the payment scenes: "PaymentViewController" of "Payment" and the card secrets'
// "PointSecretReceController" of "Main", with the nibs of the payment sheet's panels.
void registerPaymentScenes();

}  // namespace vorn
