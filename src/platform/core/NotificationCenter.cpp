/*
 * Keeps the registrations in one list under a mutex. A post picks the matching callbacks under the
 * lock and runs them after letting it go, so a callback may itself add, remove or post without a
 * deadlock.
 */
#include "platform/core/NotificationCenter.h"

#include <algorithm>

namespace platform {

NotificationCenter& NotificationCenter::defaultCenter() {
  static NotificationCenter center;
  return center;
}

// Nothing tells the center that a raw owner is gone: its entries stay until they are removed.
void NotificationCenter::addObserver(const void* owner, const std::string& name, Callback callback) {
  std::lock_guard lock(mutex_);
  entries_.push_back(Entry{owner, {}, false, name, std::make_shared<Callback>(std::move(callback))});
}

void NotificationCenter::addObserver(const std::shared_ptr<void>& owner, const std::string& name, Callback callback) {
  std::lock_guard lock(mutex_);
  entries_.push_back(Entry{owner.get(), owner, true, name, std::make_shared<Callback>(std::move(callback))});
}

void NotificationCenter::removeObserver(const void* owner) {
  std::lock_guard lock(mutex_);
  std::erase_if(entries_, [&](const Entry& e) { return e.owner == owner; });
}

void NotificationCenter::removeObserver(const void* owner, const std::string& name) {
  std::lock_guard lock(mutex_);
  std::erase_if(entries_, [&](const Entry& e) { return e.owner == owner && e.name == name; });
}

void NotificationCenter::removeAllObservers() {
  // Declared before the lock, so the callbacks are destroyed after the mutex is released; what
  // they captured may then call the center.
  std::vector<Entry> dropped;
  std::lock_guard lock(mutex_);
  dropped.swap(entries_);
}

void NotificationCenter::post(const std::string& name, const Value& userInfo, std::shared_ptr<void> object) {
  post(Notification{name, userInfo, std::move(object)});
}

void NotificationCenter::post(const Notification& n) {
  // Deliver to the observers registered when the post began; one removed meanwhile is skipped.
  std::vector<std::pair<std::shared_ptr<Callback>, std::shared_ptr<void>>> targets;
  {
    std::lock_guard lock(mutex_);
    std::erase_if(entries_, [](const Entry& e) { return e.weak && e.weakOwner.expired(); });
    for (const auto& e : entries_) {
      if (e.name != n.name) continue;
      // The locked owner is held until the whole post ends, so it cannot die while its callback
      // runs.
      targets.emplace_back(e.callback, e.weak ? e.weakOwner.lock() : nullptr);
    }
  }
  for (auto& target : targets) {
    const auto& cb = target.first;
    bool stillThere;
    {
      std::lock_guard lock(mutex_);
      // Each registration has a callback pointer of its own, so comparing pointers finds this very
      // registration, not another of the same owner and name.
      stillThere = std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.callback == cb; });
    }
    if (stillThere && *cb) (*cb)(n);
  }
}

std::size_t NotificationCenter::observerCount(const std::string& name) const {
  std::lock_guard lock(mutex_);
  return std::count_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
    return e.name == name && !(e.weak && e.weakOwner.expired());
  });
}

}  // namespace platform
