#include "net/AccessPairStore.h"

#include "platform/core/Json.h"
#include "platform/core/Keychain.h"
#include "platform/core/Reset.h"
#include "platform/core/UserDefaults.h"

namespace vorn {

namespace {
constexpr const char* kTokenKey = "tokenKey";

// The record as last read from or written to the keychain, and its text there: a request reads
// the pair from memory instead of parsing it again.
struct Remembered {
  std::string text;
  platform::Value record;
};

std::shared_ptr<Remembered> remembered() { return platform::sharedInstance<Remembered>(); }

}  // namespace

platform::Value AccessPairStore::stored() {
  auto memory = remembered();
  std::string text = platform::Keychain::get(kTokenKey);
  if (!text.empty() && text == memory->text) return memory->record;
  if (auto record = platform::parseJson(text); record && record->is_object()) {
    memory->record = platform::Value(std::move(*record));
    memory->text = std::move(text);
    return memory->record;
  }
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
  std::string text = platform::jsonText(record.json());
  if (!platform::Keychain::save(kTokenKey, text)) return;
  auto memory = remembered();
  memory->text = std::move(text);
  memory->record = record;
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
