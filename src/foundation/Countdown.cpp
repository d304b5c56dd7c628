#include "foundation/Countdown.h"

#include <utility>

namespace vorn {

void Countdown::start(long long seconds, Tick tick, Done done) {
  stop();
  tick_ = std::move(tick);
  done_ = std::move(done);
  left_ = seconds;
  running_ = true;
  const auto run = ++run_;
  step();
  // The first tick may have finished or restarted the count.
  if (!running_ || run != run_) return;
  timer_ = platform::RunLoop::main().scheduleRepeating(1.0, [this](platform::Timer&) { step(); });
}

void Countdown::stop() {
  if (timer_) timer_->invalidate();
  timer_.reset();
  tick_ = nullptr;
  done_ = nullptr;
  running_ = false;
}

void Countdown::finish() {
  if (!running_) return;
  auto done = std::exchange(done_, nullptr);
  stop();
  if (done) done();
}

void Countdown::step() {
  if (!running_) return;
  if (left_ <= 0) {
    finish();
    return;
  }
  --left_;
  // A copy: the tick may stop or restart the count, which replaces tick_.
  auto tick = tick_;
  if (tick) tick(left_);
}

}  // namespace vorn
