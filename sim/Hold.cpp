#include "sim/Hold.h"

#include <algorithm>
#include <chrono>

#include "sim/HoldGate.h"

namespace vorn::sim {

std::optional<std::size_t> HoldGate::admit(int clientPort) {
  std::lock_guard lock(mutex_);
  if (released_ || remaining == 0) return std::nullopt;
  if (remaining > 0) --remaining;
  waiting_.push_back(clientPort);
  return arrived_++;
}

void HoldGate::wait(std::size_t place, int clientPort) {
  std::unique_lock lock(mutex_);
  signal_.wait(lock, [this, place] { return released_ && answered_ >= place; });
  if (auto it = std::find(waiting_.begin(), waiting_.end(), clientPort); it != waiting_.end()) waiting_.erase(it);
}

void HoldGate::release(LetGo how) {
  {
    std::lock_guard lock(mutex_);
    if (released_) return;
    released_ = true;
    letGo_ = how;
  }
  signal_.notify_all();
}

bool HoldGate::released() const {
  std::lock_guard lock(mutex_);
  return released_;
}

LetGo HoldGate::letGo() const {
  std::lock_guard lock(mutex_);
  return letGo_;
}

std::size_t HoldGate::arrived() const {
  std::lock_guard lock(mutex_);
  return arrived_;
}

std::size_t HoldGate::waiting() const {
  std::lock_guard lock(mutex_);
  return waiting_.size();
}

std::vector<int> HoldGate::waitingPorts() const {
  std::lock_guard lock(mutex_);
  return released_ ? std::vector<int>() : waiting_;
}

void HoldGate::answer() {
  {
    std::lock_guard lock(mutex_);
    ++answered_;
  }
  signal_.notify_all();
}

std::size_t HoldGate::answered() const {
  std::lock_guard lock(mutex_);
  return answered_;
}

bool HoldGate::awaitAnswers(double seconds) const {
  std::unique_lock lock(mutex_);
  return signal_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return answered_ >= arrived_; });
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

void Hold::release() { letGo({}); }

bool Hold::awaitAnswers(double seconds) const { return !gate_ || gate_->awaitAnswers(seconds); }

void Hold::letGo(LetGo how) {
  if (gate_) gate_->release(how);
}

}  // namespace vorn::sim
