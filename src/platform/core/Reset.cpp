#include "platform/core/Reset.h"

#include <vector>

#include "platform/core/NotificationCenter.h"
#include "platform/core/RunLoop.h"

namespace platform {

namespace {
std::mutex gResetMutex;
std::vector<std::function<void()>>& resets() {
  static std::vector<std::function<void()>> list;
  return list;
}
}  // namespace

void registerReset(std::function<void()> reset) {
  std::lock_guard lock(gResetMutex);
  resets().push_back(std::move(reset));
}

void resetAll() {
  // What waits on the run loop first (an animation's end holds the screens it moves, whose
  // going may still reach the singletons), while everything it may reach is there.
  RunLoop::main().reset();
  // Dropping one singleton may create or drop another: keep going until none is left.
  for (int round = 0; round < 8; ++round) {
    std::vector<std::function<void()>> list;
    {
      std::lock_guard lock(gResetMutex);
      list.swap(resets());
    }
    if (list.empty()) break;
    for (auto it = list.rbegin(); it != list.rend(); ++it) (*it)();
  }
  RunLoop::main().reset();
  NotificationCenter::defaultCenter().removeAllObservers();
}

}  // namespace platform
