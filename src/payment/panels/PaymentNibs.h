#pragma once

namespace vorn {

// Registers the nibs of the payment sheet's panels: "PamentOptionView", "PaymentSmsView" and
// "PaymentSecretView". Safe to call again.
void registerPaymentNibs();

}  // namespace vorn
