#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/Value.h"

namespace platform {

struct Notification {
  std::string name;
  Value userInfo;                 // nil when the poster gave none
  std::shared_ptr<void> object;   // the poster's object, when it gave one
};

// Named notifications delivered synchronously on the posting (main) thread. Observers are keyed
// by an owner pointer; an owner given as shared_ptr is held weakly and skipped once it is gone.
class NotificationCenter {
 public:
  using Callback = std::function<void(const Notification&)>;

  static NotificationCenter& defaultCenter();

  void addObserver(const void* owner, const std::string& name, Callback callback);
  void addObserver(const std::shared_ptr<void>& owner, const std::string& name, Callback callback);
  void removeObserver(const void* owner);
  void removeObserver(const void* owner, const std::string& name);
  void removeAllObservers();

  void post(const std::string& name, const Value& userInfo = Value(), std::shared_ptr<void> object = nullptr);
  void post(const Notification& notification);

  std::size_t observerCount(const std::string& name) const;

 private:
  struct Entry {
    const void* owner;
    std::weak_ptr<void> weakOwner;
    bool weak = false;
    std::string name;
    std::shared_ptr<Callback> callback;
  };
  mutable std::mutex mutex_;
  std::vector<Entry> entries_;
};

}  // namespace platform
