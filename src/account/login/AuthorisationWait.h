#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vorn {

// The one outside sign-in a login screen asked for and still waits for. An answer counts only
// while its request waits, and only once: a sign-in answer that arrives unasked (any app may
// open the return address) must log nobody in. Services that echo a state (WeChat) get a new
// unpredictable one for each request, and the answer must bring it back; for services whose
// answers carry none (Weibo), the wait alone decides. Main run loop only.
class AuthorisationWait {
 public:
  // Starts waiting for a request that carries the returned state: 32 hex digits from the
  // system's random source, new for each request. None (and no wait) when that source fails.
  std::optional<std::string> beginWithState();
  // Starts waiting for a request whose answer carries no state.
  void begin();
  // True for the answer to the waiting request (with its state, when it was given one), which
  // ends the wait; false for any other answer, which leaves the wait as it was.
  bool accept(std::string_view state);
  // The request could not be made, or the screen gives up on it.
  void end();

 private:
  bool waiting_ = false;
  std::optional<std::string> state_;
};

}  // namespace vorn
