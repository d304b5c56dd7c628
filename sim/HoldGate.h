#pragma once

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "sim/Hold.h"

namespace vorn::sim {

// What a Hold and the marketplace's serving threads share: the requests it still takes, those
// that arrived, whether it was let go and how. Thread-safe.
struct HoldGate {
  HoldGate(std::string heldKey, int count) : key(std::move(heldKey)), remaining(count) {}

  // Takes one more request to hold, from the client's port `clientPort`: its place among those
  // held (from 0); none once released or full.
  std::optional<std::size_t> admit(int clientPort);
  // Blocks the serving thread until release() and until each request held before the one in
  // `place` is answered, so that the held requests are done in the order they came (a payment
  // held before another is made first); then the request of that port waits no more.
  void wait(std::size_t place, int clientPort);
  void release(LetGo how = {});
  // Let go: it holds nothing more and may be forgotten.
  bool released() const;
  // How it was let go (a reply, until then).
  LetGo letGo() const;
  std::size_t arrived() const;
  std::size_t waiting() const;
  // The client ports of the requests waiting on it, while it is not let go.
  std::vector<int> waitingPorts() const;
  // A request it let go has been answered (or its connection dropped).
  void answer();
  std::size_t answered() const;
  // Blocks until every request it took is answered, for at most `seconds` of real time; false
  // when some is not by then.
  bool awaitAnswers(double seconds) const;

  const std::string key;

 private:
  mutable std::mutex mutex_;
  mutable std::condition_variable signal_;
  int remaining;  // requests it still takes; negative: every one until released
  std::size_t arrived_ = 0;
  std::size_t answered_ = 0;
  std::vector<int> waiting_;  // client ports
  LetGo letGo_;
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
  // How its hold let it go: a reply, unless it was held and let go otherwise.
  LetGo letGo() const { return gate_ ? gate_->letGo() : LetGo{}; }

 private:
  std::shared_ptr<HoldGate> gate_;
};

}  // namespace vorn::sim
