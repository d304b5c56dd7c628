#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace vorn {

// The payment key ("LoKit.EncrKey" of the server) under the name "SmsCodeKey", and the
// protection of a six-digit payment code with it. The key is a secret: it is kept in the
// keychain rather than in the readable user defaults, and never shown or logged. The payment
// sheet stores it each time the balance is chosen; the code panels read it when they submit.
// Main run loop only.
class PaymentCodeKey {
 public:
  static constexpr const char* kName = "SmsCodeKey";

  static bool store(const std::string& key);
  // "" when none was stored.
  static std::string stored();
  // RC4 under the stored key, as Base64 text; none without a key.
  static std::optional<std::string> protect(const std::string& code);
};

// The digit filter of the six-digit code fields (digitCodeChange): a typed or pasted text that
// holds anything but digits is refused with `warning` in the top warning bar for 2.0 s; no change
// makes the field longer than six. `current` is the field's text before the change, of which
// `replacedLength` code units are replaced.
bool acceptsPaymentCodeChange(const std::string& current, std::size_t replacedLength, const std::string& replacement,
                              const char* warning);

}  // namespace vorn
