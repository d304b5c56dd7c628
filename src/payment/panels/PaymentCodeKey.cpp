#include "payment/panels/PaymentCodeKey.h"

#include "foundation/HandleHelp.h"
#include "foundation/kit/UIKitHelper.h"
#include "platform/core/Keychain.h"
#include "platform/ui/Utf16.h"

namespace vorn {

bool PaymentCodeKey::store(const std::string& key) { return platform::Keychain::save(kName, key); }

std::string PaymentCodeKey::stored() { return platform::Keychain::get(kName); }

std::optional<std::string> PaymentCodeKey::protect(const std::string& code) {
  const std::string key = stored();
  if (key.empty()) return std::nullopt;
  return HandleHelp::RCEncodingWithString(code, key);
}

bool acceptsPaymentCodeChange(const std::string& current, const std::string& replacement, const char* warning) {
  if (!replacement.empty() && !(replacement[0] >= '0' && replacement[0] <= '9')) {
    UIKitHelper::showWarningTopAlertNavViewOfMessage(warning, 2.0);
    return false;
  }
  if (ui::utf16::length(current) >= 6) return replacement.empty();
  return true;
}

}  // namespace vorn
