// What Alipay hands back: the return URL the Alipay app opens this app with, and the trade number
// the app reads out of an order string and out of a payment's result text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/outside/Alipay.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  using platform::outside::Alipay;
  using platform::outside::LocalAlipay;
  if (auto result = LocalAlipay::resultOf(text)) {
    (void)(*result)["resultStatus"].intValue();
    (void)(*result)["memo"].stringValue();
    if (auto trade = Alipay::tradeNumberOf((*result)["result"].stringValue())) {
      if (trade->empty()) __builtin_trap();
    }
  }
  if (auto trade = Alipay::tradeNumberOf(text)) {
    // A trade number is never empty and is a piece of the text it was read from.
    if (trade->empty() || text.find(*trade) == std::string::npos) __builtin_trap();
  }
  return 0;
}
