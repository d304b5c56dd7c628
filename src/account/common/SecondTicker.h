#pragma once

#include <functional>

#include "platform/core/RunLoop.h"

namespace vorn {

// A step run at once and then once a second on the main run loop for as long as it returns
// true: the resend countdowns of the registration and password screens. Stopping it, starting
// it again or destroying it cancels what is pending, so a screen that goes stops counting.
// Main run loop only.
class SecondTicker {
 public:
  SecondTicker() = default;
  SecondTicker(const SecondTicker&) = delete;
  SecondTicker& operator=(const SecondTicker&) = delete;
  ~SecondTicker() { stop(); }

  void start(std::function<bool()> step);
  void stop();
  bool isRunning() const { return timer_ != nullptr; }

 private:
  void run();

  std::function<bool()> step_;
  platform::TimerHandle timer_;
};

}  // namespace vorn
