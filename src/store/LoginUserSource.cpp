/*
 * Keeps one process-wide provider behind a mutex and asks it afresh on each call, so no user id is
 * cached here.
 */
#include "store/LoginUserSource.h"

#include <mutex>

#include "platform/core/Reset.h"

namespace vorn {

namespace {

struct ProviderHook {
  std::mutex mutex;
  LoginUserSource::Provider provider;
};

}  // namespace

void LoginUserSource::setProvider(Provider provider) {
  auto hook = platform::sharedInstance<ProviderHook>();
  std::lock_guard lock(hook->mutex);
  hook->provider = std::move(provider);
}

std::optional<std::string> LoginUserSource::currentUserId() {
  auto hook = platform::sharedInstance<ProviderHook>();
  Provider provider;
  {
    // Only the copy is locked: a provider may then call setProvider without deadlock.
    std::lock_guard lock(hook->mutex);
    provider = hook->provider;
  }
  return provider ? provider() : std::nullopt;
}

}  // namespace vorn
