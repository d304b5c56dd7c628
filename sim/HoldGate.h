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
// that arrived and how each is let go. Thread-safe.
struct HoldGate {
  HoldGate(std::string heldKey, int count) : key(std::move(heldKey)), remaining(count) {}

  // Takes one more request to hold: its place among those held (from 0); none once it takes no
  // more (let go whole, stopped, or its count taken).
  std::optional<std::size_t> admit();
  // The request in `place`, answered already as it came, waits from the client's port
  // `clientPort`: blocks until it is let go and, let go together with requests that came before
  // it, until those are answered, so that their replies leave in the order they came. Returns
  // how it was let go.
  LetGo park(std::size_t place, int clientPort);
  // Lets every request it holds go as `how` says, and takes no more: later requests pass. The
  // first way a request is let go holds.
  void release(LetGo how = {});
  // Takes no more requests; those it holds wait on until let go.
  void stop();
  // Lets the request in `place` go as `how` says; false, with the reason, when none came in that
  // place or it was let go already.
  bool releaseOne(std::size_t place, LetGo how, std::string& why);
  // It holds nothing and takes no more: it may be forgotten.
  bool released() const;
  std::size_t arrived() const;
  // Requests waiting on it now (answered as they came, not let go).
  std::size_t waiting() const;
  // The places of the requests it took and has not let go, in the order they came.
  std::vector<std::size_t> heldPlaces() const;
  // The client ports of the requests waiting on it.
  std::vector<int> waitingPorts() const;
  // The reply of the request in `place` is made (and handed to the connection, or the connection
  // dropped).
  void answer(std::size_t place);
  std::size_t answered() const;
  // Blocks until every request it took (or the one in `place`) is answered, for at most `seconds`
  // of real time; false when some is not by then.
  bool awaitAnswers(double seconds) const;
  bool awaitAnswer(std::size_t place, double seconds) const;

  const std::string key;

 private:
  struct Entry {
    int port = 0;
    bool parked = false;       // answered as it came, and waiting
    std::optional<LetGo> how;  // let go
    bool answered = false;
  };
  bool takesMore() const { return !closed_ && remaining != 0; }

  mutable std::mutex mutex_;
  mutable std::condition_variable signal_;
  int remaining;  // requests it still takes; negative: every one until let go
  std::vector<Entry> entries_;  // in the order they came
  bool closed_ = false;         // takes no more
};

// A request a hold keeps back, for the time it is served: its reply counts as made once this goes.
class HeldRequest {
 public:
  HeldRequest() = default;
  HeldRequest(std::shared_ptr<HoldGate> gate, std::size_t place) : gate_(std::move(gate)), place_(place) {}
  ~HeldRequest() {
    if (gate_) gate_->answer(place_);
  }
  HeldRequest(HeldRequest&& other) noexcept : gate_(std::move(other.gate_)), place_(other.place_), letGo_(other.letGo_) {}
  HeldRequest& operator=(HeldRequest&&) = delete;
  HeldRequest(const HeldRequest&) = delete;
  HeldRequest& operator=(const HeldRequest&) = delete;

  explicit operator bool() const { return gate_ != nullptr; }
  // Waits, answered as it came, until it is let go (see HoldGate::park); a request no hold keeps
  // back passes at once.
  LetGo park(int clientPort) {
    if (gate_) letGo_ = gate_->park(place_, clientPort);
    return letGo_;
  }
  // How its hold let it go: a reply, unless it was held and let go otherwise.
  LetGo letGo() const { return letGo_; }

 private:
  std::shared_ptr<HoldGate> gate_;
  std::size_t place_ = 0;
  LetGo letGo_;
};

}  // namespace vorn::sim
