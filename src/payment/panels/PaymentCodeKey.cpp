#include "payment/panels/PaymentCodeKey.h"

#include "foundation/DigitCode.h"
#include "foundation/HandleHelp.h"
#include "foundation/kit/UIKitHelper.h"
#include "platform/core/Keychain.h"
#include "platform/core/Reset.h"

namespace vorn {

namespace {

// The key of this run; a new run starts without one.
struct HeldPaymentKey {
  std::optional<std::string> key;
};

}  // namespace

bool PaymentCodeKey::store(const std::string& key) {
  platform::sharedInstance<HeldPaymentKey>()->key = key;
  return platform::Keychain::save(kName, key);
}

std::string PaymentCodeKey::stored() {
  const auto& held = platform::sharedInstance<HeldPaymentKey>()->key;
  return held ? *held : platform::Keychain::get(kName);
}

std::optional<std::string> PaymentCodeKey::protect(const std::string& code) {
  const std::string key = stored();
  if (key.empty()) return std::nullopt;
  return HandleHelp::RCEncodingWithString(code, key);
}

bool acceptsPaymentCodeChange(const std::string& current, std::size_t replacedLength, const std::string& replacement,
                              const char* warning) {
  switch (digitCodeChange(current, replacedLength, replacement)) {
    case DigitCodeChange::kTaken: return true;
    case DigitCodeChange::kNotADigit: UIKitHelper::showWarningTopAlertNavViewOfMessage(warning, 2.0); return false;
    case DigitCodeChange::kTooLong: return false;
  }
  return false;
}

}  // namespace vorn
