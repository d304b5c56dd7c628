#include "platform/http/PictureTransfers.h"

#include <algorithm>
#include <deque>

#include "platform/core/Reset.h"
#include "platform/core/RunLoop.h"

namespace platform::http {

struct PictureTransfers::Gate : std::enable_shared_from_this<Gate> {
  struct Waiter {
    Start start;
    std::function<bool()> shown;
  };

  // Starts waiting downloads while turns are free. A start may ask for another download, or let
  // its turn go at once (its picture is no longer wanted): the loop that runs takes care of both.
  void pump() {
    if (pumping) return;
    pumping = true;
    while (running < kAtOnce && !waiting.empty()) {
      auto next = std::find_if(waiting.begin(), waiting.end(), [](const Waiter& w) { return w.shown && w.shown(); });
      if (next == waiting.end()) next = waiting.begin();
      Waiter waiter = std::move(*next);
      waiting.erase(next);
      ++running;
      waiter.start(std::make_shared<Turn>(weak_from_this()));
    }
    pumping = false;
  }

  std::atomic<std::size_t> running{0};
  std::deque<Waiter> waiting;  // main run loop only
  bool pumping = false;
};

namespace {

std::shared_ptr<PictureTransfers::Gate> gate() { return platform::sharedInstance<PictureTransfers::Gate>(); }

}  // namespace

PictureTransfers::Turn::~Turn() { release(); }

void PictureTransfers::Turn::release() {
  if (released_.exchange(true)) return;
  auto held = gate_.lock();
  if (!held) return;
  --held->running;
  RunLoop::main().post([weak = gate_] {
    if (auto g = weak.lock()) g->pump();
  });
}

void PictureTransfers::wait(Start start, std::function<bool()> shown) {
  auto g = gate();
  g->waiting.push_back({std::move(start), std::move(shown)});
  g->pump();
}

std::size_t PictureTransfers::running() { return gate()->running; }

std::size_t PictureTransfers::waiting() { return gate()->waiting.size(); }

}  // namespace platform::http
