#include "sim/Hold.h"

#include "sim/HoldGate.h"

namespace vorn::sim {

bool HoldGate::admit() {
  std::lock_guard lock(mutex_);
  if (released_ || remaining == 0) return false;
  if (remaining > 0) --remaining;
  ++arrived_;
  ++waiting_;
  return true;
}

void HoldGate::wait() {
  std::unique_lock lock(mutex_);
  signal_.wait(lock, [this] { return released_; });
  --waiting_;
}

void HoldGate::release() {
  {
    std::lock_guard lock(mutex_);
    released_ = true;
  }
  signal_.notify_all();
}

bool HoldGate::released() const {
  std::lock_guard lock(mutex_);
  return released_;
}

std::size_t HoldGate::arrived() const {
  std::lock_guard lock(mutex_);
  return arrived_;
}

std::size_t HoldGate::waiting() const {
  std::lock_guard lock(mutex_);
  return waiting_;
}

void HoldGate::answer() {
  std::lock_guard lock(mutex_);
  ++answered_;
}

std::size_t HoldGate::answered() const {
  std::lock_guard lock(mutex_);
  return answered_;
}

Hold::Hold(std::shared_ptr<HoldGate> gate) : gate_(std::move(gate)) {}

Hold::~Hold() { release(); }

Hold& Hold::operator=(Hold&& other) noexcept {
  if (this != &other) {
    release();
    gate_ = std::move(other.gate_);
  }
  return *this;
}

std::size_t Hold::arrived() const { return gate_ ? gate_->arrived() : 0; }

std::size_t Hold::waiting() const { return gate_ ? gate_->waiting() : 0; }

std::size_t Hold::answered() const { return gate_ ? gate_->answered() : 0; }

void Hold::release() {
  if (gate_) gate_->release();
}

}  // namespace vorn::sim
