#include "store/StorageFullNotice.h"

#include <mutex>
#include <set>
#include <utility>

#include "platform/core/Reset.h"
#include "platform/core/RunLoop.h"

namespace vorn {

namespace {

using Refusal = StorageFullNotice::Refusal;

struct StorageFullState {
  std::mutex mutex;
  std::function<void(Refusal)> tell;
  std::set<Refusal> refused;
  std::set<Refusal> told;
};

// Tells each refusal on the main run loop, once, when both it and a way to tell are there.
void tellWhenDue(const std::shared_ptr<StorageFullState>& state) {
  std::function<void(Refusal)> tell;
  std::set<Refusal> due;
  {
    std::lock_guard lock(state->mutex);
    if (!state->tell) return;
    for (Refusal refusal : state->refused)
      if (state->told.insert(refusal).second) due.insert(refusal);
    tell = state->tell;
  }
  // Not inside the store's call: a write may be refused in the middle of a screen's work, or on
  // another thread.
  std::weak_ptr<StorageFullState> weak = state;
  for (Refusal refusal : due)
    platform::RunLoop::main().post([weak, tell, refusal] {
      if (weak.lock()) tell(refusal);
    });
}

void refuse(Refusal refusal) {
  auto state = platform::sharedInstance<StorageFullState>();
  {
    std::lock_guard lock(state->mutex);
    state->refused.insert(refusal);
  }
  tellWhenDue(state);
}

}  // namespace

void StorageFullNotice::install(std::function<void(Refusal)> tell) {
  auto state = platform::sharedInstance<StorageFullState>();
  {
    std::lock_guard lock(state->mutex);
    state->tell = std::move(tell);
  }
  tellWhenDue(state);
}

void StorageFullNotice::diskRefused(platform::DiskFault fault) {
  switch (fault) {
    case platform::DiskFault::none: return;
    case platform::DiskFault::full: refuse(Refusal::full); return;
    case platform::DiskFault::failing: refuse(Refusal::failing); return;
    case platform::DiskFault::unopenable: refuse(Refusal::unopenable); return;
  }
}

void StorageFullNotice::loginChangeNotKept() { refuse(Refusal::loginNotKept); }

bool StorageFullNotice::refusedThisRun() {
  auto state = platform::sharedInstance<StorageFullState>();
  std::lock_guard lock(state->mutex);
  return !state->refused.empty();
}

bool StorageFullNotice::refusedThisRun(Refusal refusal) {
  auto state = platform::sharedInstance<StorageFullState>();
  std::lock_guard lock(state->mutex);
  return state->refused.count(refusal) > 0;
}

}  // namespace vorn
