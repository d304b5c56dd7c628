#pragma once

#include <functional>
#include <memory>
#include <mutex>

namespace platform {

// Every singleton of the platform and the app registers how to drop itself; resetAll() empties
// the run loop, drops them all (newest first), then empties the run loop again and the
// notification centre. Tests call it between cases so that each starts from nothing.
void registerReset(std::function<void()> reset);
void resetAll();

// The shared instance of T, made by `make` on first use and dropped by resetAll().
template <class T, class Make>
std::shared_ptr<T> sharedInstance(Make make) {
  static std::mutex mutex;
  static std::shared_ptr<T> instance;
  std::lock_guard lock(mutex);
  if (!instance) {
    instance = make();
    registerReset([] {
      std::shared_ptr<T> dropped;
      {
        std::lock_guard inner(mutex);
        dropped.swap(instance);
      }
    });
  }
  return instance;
}

template <class T>
std::shared_ptr<T> sharedInstance() {
  return sharedInstance<T>([] { return std::make_shared<T>(); });
}

}  // namespace platform
