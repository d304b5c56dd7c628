#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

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

// Who is logged in, as the session centre knows it: the request base hands an answer only to the
// user who asked. A start that carries the logged-in user's token belongs to that user, and its
// answer (a reply or a failure) reaches its callbacks only while a user of that id is logged in;
// the id, not the token, so that the same user's new login keeps it. A refusal of the login
// (Status 50) is matched by the token, to the login the start was made in: one made before the
// login now does not end it. The session centre installs its view here; until then nobody is
// logged in and no request belongs to a user. Dropped by resetAll().
class LoggedInUserHook {
 public:
  struct User {
    std::string id;
    std::string token;
  };
  static void install(std::function<std::optional<User>()> current);
  static std::optional<User> current();
};

}  // namespace vorn
