#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace vorn {

// The payment key ("LoKit.EncrKey" of the server) under the name "SmsCodeKey", and the
// protection of a six-digit payment code with it. The key is a secret: it is sealed in the
// keychain rather than kept in the readable user defaults, and never shown or logged. The payment
// sheet stores it each time the balance is chosen; the code panels read it when they submit. The
// key fetched serves this run's payments whether or not the disk keeps it (a nearly full one
// refuses the keychain's write): it is held in memory too, as the user defaults answer from
// memory. Main run loop only.
class PaymentCodeKey {
 public:
  static constexpr const char* kName = "SmsCodeKey";

  // Holds the key for this run and seals it in the keychain; false when the keychain did not
  // keep it (the key serves this run all the same).
  static bool store(const std::string& key);
  // The key stored in this run, else the one the keychain kept; "" when there is none.
  static std::string stored();
  // RC4 under the stored key, as Base64 text; none without a key.
  static std::optional<std::string> protect(const std::string& code);
};

// What a code panel says when it has no key to protect the code with: nothing is handed on.
inline constexpr const char* kPaymentKeyMissing = "支付失败，请重新选择余额支付";

// The digit filter of the six-digit code fields (digitCodeChange): a typed or pasted text that
// holds anything but digits is refused with `warning` in the top warning bar for 2.0 s; no change
// makes the field longer than six. `current` is the field's text before the change, of which
// `replacedLength` code units are replaced.
bool acceptsPaymentCodeChange(const std::string& current, std::size_t replacedLength, const std::string& replacement,
                              const char* warning);

}  // namespace vorn
