#include "net/AccessPairStore.h"

#include "platform/core/Json.h"
#include "platform/core/Keychain.h"
#include "platform/core/UserDefaults.h"

namespace vorn {

namespace {
constexpr const char* kTokenKey = "tokenKey";
}  // namespace

platform::Value AccessPairStore::stored() {
  if (auto record = platform::parseJson(platform::Keychain::get(kTokenKey)); record && record->is_object())
    return platform::Value(std::move(*record));
  auto defaults = platform::UserDefaults::standard();
  const platform::Value earlier = defaults->objectForKey(kTokenKey);
  if (earlier.isNil()) return platform::Value();
  // Kept in the clear by an earlier build: moved, and gone from the settings file.
  if (earlier.isObject()) store(earlier);
  defaults->removeObjectForKey(kTokenKey);
  defaults->synchronize();
  return earlier.isObject() ? earlier : platform::Value();
}

void AccessPairStore::store(const platform::Value& record) {
  if (!record.isObject()) {
    forget();
    return;
  }
  platform::Keychain::save(kTokenKey, platform::jsonText(record.json()));
}

void AccessPairStore::forget() {
  platform::Keychain::remove(kTokenKey);
  auto defaults = platform::UserDefaults::standard();
  if (!defaults->objectForKey(kTokenKey).isNil()) {
    defaults->removeObjectForKey(kTokenKey);
    defaults->synchronize();
  }
}

}  // namespace vorn
