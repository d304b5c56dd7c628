#include "store/StorageFullNotice.h"

#include <mutex>
#include <utility>

#include "platform/core/Reset.h"
#include "platform/core/RunLoop.h"

namespace vorn {

namespace {

struct StorageFullState {
  std::mutex mutex;
  std::function<void()> tell;
  bool refused = false;
  bool told = false;
};

// Tells it on the main run loop, once, when both a refusal and a way to tell are there.
void tellWhenDue(const std::shared_ptr<StorageFullState>& state) {
  std::function<void()> tell;
  {
    std::lock_guard lock(state->mutex);
    if (!state->refused || !state->tell || state->told) return;
    state->told = true;
    tell = state->tell;
  }
  // Not inside the store's call: a write may be refused in the middle of a screen's work, or on
  // another thread.
  std::weak_ptr<StorageFullState> weak = state;
  platform::RunLoop::main().post([weak, tell] {
    if (weak.lock()) tell();
  });
}

}  // namespace

void StorageFullNotice::install(std::function<void()> tell) {
  auto state = platform::sharedInstance<StorageFullState>();
  {
    std::lock_guard lock(state->mutex);
    state->tell = std::move(tell);
  }
  tellWhenDue(state);
}

void StorageFullNotice::diskRefused() {
  auto state = platform::sharedInstance<StorageFullState>();
  {
    std::lock_guard lock(state->mutex);
    state->refused = true;
  }
  tellWhenDue(state);
}

bool StorageFullNotice::refusedThisRun() {
  auto state = platform::sharedInstance<StorageFullState>();
  std::lock_guard lock(state->mutex);
  return state->refused;
}

}  // namespace vorn
