#include "account/common/SecondTicker.h"

namespace vorn {

void SecondTicker::start(std::function<bool()> step) {
  stop();
  step_ = std::move(step);
  run();
}

void SecondTicker::stop() {
  if (timer_) timer_->invalidate();
  timer_.reset();
}

void SecondTicker::run() {
  timer_.reset();
  // The step may stop or restart the ticker itself.
  auto step = step_;
  if (!step || !step()) return;
  if (timer_) return;
  timer_ = platform::RunLoop::main().post_delayed(1.0, [this] { run(); });
}

}  // namespace vorn
