#pragma once

#include "platform/core/Value.h"

namespace vorn {

// Where the access pair (token, secret and the time it was obtained: the record "tokenKey")
// is kept between requests and runs: the keychain, as the secret it signs with is one. A
// record an earlier build left in the settings moves to the keychain when first read. Main
// thread only.
class AccessPairStore {
 public:
  // The stored record; nil when there is none.
  static platform::Value stored();
  static void store(const platform::Value& record);
  // Blanks the pair, so that the next request fetches a new one.
  static void forget();
};

}  // namespace vorn
