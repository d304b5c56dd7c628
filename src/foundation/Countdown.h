#pragma once

#include <functional>

#include "platform/core/RunLoop.h"

namespace vorn {

// A count of whole seconds down to zero on the main run loop (the SMS resend wait, a lockout,
// the time left to pay). The screen, view or cell that shows it keeps it as a member: when the
// owner goes, the countdown stops with it, so its callbacks may use the owner freely.
//
//   Countdown resend;   // a member of the screen
//   resend.start(60,
//       [this](long long left) { button->setTitle("(" + std::to_string(left) + ")重新发送"); },
//       [this] { button->setEnabled(true); });
//
// start(n, tick, done) ticks at once and then once a second with the seconds still left after
// that second: n-1, n-2, …, 0; done() follows a second after the 0 (n seconds after the start).
// start(0, …) runs done() at once. Starting again replaces the running count. Main run loop only.
class Countdown {
 public:
  using Tick = std::function<void(long long left)>;
  using Done = std::function<void()>;

  Countdown() = default;
  ~Countdown() { stop(); }
  Countdown(const Countdown&) = delete;
  Countdown& operator=(const Countdown&) = delete;

  void start(long long seconds, Tick tick, Done done = nullptr);
  // Ends the count without a word: no more ticks, no done().
  void stop();
  // Ends the count now and runs done() (when it was running).
  void finish();

  bool isRunning() const { return running_; }
  // The value of the last tick (0 when not running).
  long long left() const { return running_ ? left_ : 0; }

 private:
  void step();

  platform::TimerHandle timer_;
  Tick tick_;
  Done done_;
  long long left_ = 0;
  bool running_ = false;
  unsigned long long run_ = 0;  // which start a step belongs to
};

}  // namespace vorn
