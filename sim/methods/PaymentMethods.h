#pragma once

namespace vorn::sim {

class Marketplace;

// The payment service: payment information, the payment key, the payment SMS, the balance
// payment, the Alipay order signature, and the card secrets of a paid order with the receipt
// confirmation.
void registerPaymentMethods(Marketplace& marketplace);

}  // namespace vorn::sim
