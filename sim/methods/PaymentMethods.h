#pragma once

#include <string>

namespace vorn::sim {

class Marketplace;
class MarketplaceState;

// The payment service: payment information, the payment key, the payment SMS, the balance
// payment, the Alipay order signature, and the card secrets of a paid order with the receipt
// confirmation.
void registerPaymentMethods(Marketplace& marketplace);

namespace payment {

// Alipay's word to the marketplace that the buyer paid an order string the marketplace signed
// (`Zamet.lokit.pay.direct.post`): the order becomes paid, as the balance payment leaves it, and
// its id is returned: the order the string's trade number (out_trade_no) was issued for. False,
// with the reason, for a string it did not sign, an unknown trade number, or an order that is
// paid or closed already.
bool settleAlipay(MarketplaceState& state, const std::string& orderString, double now, std::string& orderId,
                  std::string& error);

// Test hook, for use inside Marketplace::withState: the balance payment answers in these words
// (`FeedBackResult`) from now on, paid or refused, as a server may word its answers at any length.
void wordBalancePayments(MarketplaceState& state, const std::string& feedBack);

}  // namespace payment

}  // namespace vorn::sim
