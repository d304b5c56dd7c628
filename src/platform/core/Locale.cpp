/*
 * Keeps the locale identifier and the clock setting in one shared instance. Each call fetches it
 * and holds its mutex for one read or write, and the getters return copies, so no caller keeps a
 * reference into the guarded state.
 */
#include "platform/core/Locale.h"

#include <mutex>

#include "platform/core/Reset.h"

namespace platform {

namespace {
struct LocaleState {
  std::mutex mutex;
  std::string identifier = Locale::kDefaultIdentifier;
  std::optional<bool> uses24Hour;
};
}  // namespace

std::string Locale::currentIdentifier() {
  auto s = sharedInstance<LocaleState>();
  std::lock_guard lock(s->mutex);
  return s->identifier;
}

void Locale::setCurrentIdentifier(const std::string& identifier) {
  auto s = sharedInstance<LocaleState>();
  std::lock_guard lock(s->mutex);
  // An empty identifier puts the default back.
  s->identifier = identifier.empty() ? kDefaultIdentifier : identifier;
}

std::optional<bool> Locale::uses24HourClockSetting() {
  auto s = sharedInstance<LocaleState>();
  std::lock_guard lock(s->mutex);
  return s->uses24Hour;
}

void Locale::setUses24HourClock(std::optional<bool> setting) {
  auto s = sharedInstance<LocaleState>();
  std::lock_guard lock(s->mutex);
  s->uses24Hour = setting;
}

}  // namespace platform
