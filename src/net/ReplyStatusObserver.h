#pragma once

#include <functional>
#include <memory>

#include "platform/core/Value.h"

namespace vorn {

// Who hears every server reply's status. The request base hands each reply of a loud start
// to the installed observer right after mapping it; the global coordinator installs itself at
// start-up (turning Status 50 into a login prompt and blanking the stored access token on
// Status 63), so that this layer calls nothing above it. Held weakly; main run loop only.
class ReplyStatusObserver {
 public:
  virtual ~ReplyStatusObserver() = default;
  // A copy of the whole reply (a JSON object with "Status", "BizResult" and any other keys).
  virtual void receiveOpenAPIStatuSignal(const platform::Value& reply) = 0;

  static void install(const std::shared_ptr<ReplyStatusObserver>& observer);
  static std::shared_ptr<ReplyStatusObserver> installed();
};

// What a quiet start does with Status 50: log the user out. The session centre installs its
// log-out here; until then such a reply only ends the request. Dropped by resetAll().
class LoginOutHook {
 public:
  static void install(std::function<void()> loginOut);
  static void run();
};

}  // namespace vorn
