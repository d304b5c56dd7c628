#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vorn {

// The one answer of an outside service (a sign-in, a payment) a screen asked for and still waits
// for. An answer counts only while its request waits, and only once: an answer that arrives
// unasked (any app may open the return address, and a person may type it) must change nothing.
// A request is matched by what its answer brings back: a new unpredictable state for services
// that echo one (WeChat's sign-in), what the request named (the order a payment is for), or, for
// services whose answers carry nothing to match (Weibo), the wait alone. Main run loop only.
class OutsideAnswerWait {
 public:
  // Starts waiting for a request that carries the returned state: 32 hex digits from the
  // system's random source, new for each request. None (and no wait) when that source fails.
  std::optional<std::string> beginWithState();
  // Starts waiting for an answer that names `expected` (not empty; an empty one starts no wait).
  void beginExpecting(std::string expected);
  // Starts waiting for a request whose answer carries no state.
  void begin();
  // True for the answer to the waiting request (with what it must bring back, when it must),
  // which ends the wait; false for any other answer, which leaves the wait as it was.
  bool accept(std::string_view state);
  // The request could not be made, or the screen gives up on it.
  void end();

  bool isWaiting() const { return waiting_; }

 private:
  bool waiting_ = false;
  std::optional<std::string> state_;
};

}  // namespace vorn
