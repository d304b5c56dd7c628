#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <tuple>
#include <utility>

namespace vorn {

// One start of a request and the callbacks it owes its caller. begin() opens a run with its
// callbacks; take() hands them over at most once. Whatever may still answer the run (a transfer,
// a wait for the access pair) holds its watch(); when the last watch goes while the callbacks
// are still owed, nothing can answer any more: the run is abandoned, its callbacks are let go at
// once (callers' callbacks often hold the request itself, which would otherwise keep itself
// alive) and abandoned() says so. The next begin(), or end() (a cancel), closes the run: its
// callbacks go and work it left waiting finds its serial stale, so a late answer does nothing.
// Main run loop only.
template <class... Callbacks>
class RequestRun {
 public:
  using Serial = std::uint64_t;

  RequestRun() = default;
  RequestRun(const RequestRun&) = delete;
  RequestRun& operator=(const RequestRun&) = delete;

  // Closes the run before (its callbacks go) and opens a new one; answers its serial.
  Serial begin(Callbacks... callbacks) {
    auto earlier = std::exchange(state_, std::make_shared<State>());
    state_->callbacks.emplace(std::move(callbacks)...);
    return ++serial_;
  }

  // Closes the run without an answer: its callbacks go, what it left waiting is stale.
  void end() {
    auto earlier = std::exchange(state_, nullptr);
    ++serial_;
  }

  // The current run's serial, for work that must later tell whether it still applies.
  Serial serial() const { return serial_; }
  bool isCurrent(Serial serial) const { return state_ && serial == serial_; }

  // The callbacks, once: empty ones after the first take, after end(), or once abandoned.
  std::tuple<Callbacks...> take() {
    if (!state_ || !state_->callbacks) return {};
    auto callbacks = std::move(*state_->callbacks);
    state_->callbacks.reset();
    return callbacks;
  }

  // The callbacks are still owed: begun, neither handed over, abandoned nor ended.
  bool owed() const { return state_ && state_->callbacks.has_value(); }
  // The callbacks while they are owed, to read without handing them over; null otherwise.
  const std::tuple<Callbacks...>* owedCallbacks() const { return owed() ? &*state_->callbacks : nullptr; }
  // Every watch of the current run went while its callbacks were owed.
  bool abandoned() const { return state_ && state_->abandoned; }

  // A hold on the current run by what may still answer it; one shared by all its holders. None
  // when no run is open.
  std::shared_ptr<void> watch() {
    if (!state_) return nullptr;
    if (auto held = state_->watch.lock()) return held;
    std::weak_ptr<State> weak = state_;
    std::shared_ptr<void> held(static_cast<void*>(new char), [weak](void* token) {
      delete static_cast<char*>(token);
      auto state = weak.lock();
      if (!state || !state->callbacks) return;
      state->abandoned = true;
      auto dropped = std::move(*state->callbacks);  // released before `state`
      state->callbacks.reset();
    });
    state_->watch = held;
    return held;
  }

 private:
  struct State {
    std::optional<std::tuple<Callbacks...>> callbacks;
    std::weak_ptr<void> watch;
    bool abandoned = false;
  };

  std::shared_ptr<State> state_;
  Serial serial_ = 0;
};

}  // namespace vorn
