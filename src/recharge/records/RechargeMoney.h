#pragma once

#include <string>

#include "foundation/Money.h"
#include "platform/core/Value.h"

namespace vorn::recharge_money {

// The prices of the recharge replies (a number or a decimal text of yuan), read exactly; zero
// when the reply holds no amount.
inline Money priceOf(const platform::Value& yuan) { return Money::fromValue(yuan).value_or(Money()); }
// A price as the pages show it: yuan with two decimals, to the nearest fen.
inline std::string priceText(const Money& price) { return price.roundedToFen().text(); }
inline std::string priceText(const platform::Value& yuan) { return priceText(priceOf(yuan)); }

}  // namespace vorn::recharge_money
