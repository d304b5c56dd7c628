#pragma once

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>

namespace vorn::sim {

// What a Hold and the marketplace's serving threads share: the requests it still takes, those
// that arrived and whether it was let go. Thread-safe.
struct HoldGate {
  HoldGate(std::string heldKey, int count) : key(std::move(heldKey)), remaining(count) {}

  // Takes one more request to hold; false once released or full.
  bool admit();
  // Blocks the serving thread until release().
  void wait();
  void release();
  // Let go: it holds nothing more and may be forgotten.
  bool released() const;
  std::size_t arrived() const;
  std::size_t waiting() const;
  // A request it let go has been answered (or its connection dropped).
  void answer();
  std::size_t answered() const;

  const std::string key;

 private:
  mutable std::mutex mutex_;
  std::condition_variable signal_;
  int remaining;  // requests it still takes; negative: every one until released
  std::size_t arrived_ = 0;
  std::size_t waiting_ = 0;
  std::size_t answered_ = 0;
  bool released_ = false;
};

// A request a hold kept back, for the time it is served: its reply counts as made once this goes.
class HeldRequest {
 public:
  HeldRequest() = default;
  explicit HeldRequest(std::shared_ptr<HoldGate> gate) : gate_(std::move(gate)) {}
  ~HeldRequest() {
    if (gate_) gate_->answer();
  }
  HeldRequest(HeldRequest&& other) noexcept = default;
  HeldRequest& operator=(HeldRequest&& other) noexcept {
    if (this != &other) {
      if (gate_) gate_->answer();
      gate_ = std::move(other.gate_);
    }
    return *this;
  }

 private:
  std::shared_ptr<HoldGate> gate_;
};

}  // namespace vorn::sim
