/*
 * Makes requests wait on a shared gate until someone says how they are to go. A request passes
 * through admit, which gives it a place, then park, which blocks its thread, and then answer,
 * which records that its reply was dealt with. The controlling side marks entries through release
 * or releaseOne and can wait for the answers; Hold is its owning handle and lets everything go
 * when destroyed. All of this state is guarded by one mutex, and one condition variable serves
 * every kind of waiter.
 */
#include "sim/Hold.h"

#include <algorithm>
#include <chrono>

#include "sim/HoldGate.h"

namespace vorn::sim {

// The place is the entry's index, 0 for the first. Entries are not removed here, so a place stays
// valid while others come and go.
std::optional<std::size_t> HoldGate::admit() {
  std::lock_guard lock(mutex_);
  if (!takesMore()) return std::nullopt;
  if (remaining > 0) --remaining;
  entries_.emplace_back();
  return entries_.size() - 1;
}

LetGo HoldGate::park(std::size_t place, int clientPort) {
  std::unique_lock lock(mutex_);
  entries_[place].port = clientPort;
  entries_[place].parked = true;
  // Waits for its own release and for the answers of earlier requests already let go, but not for
  // those still held. With 0 held and 1 and 2 let go, 2 waits for 1 only.
  signal_.wait(lock, [this, place] {
    if (!entries_[place].how) return false;
    for (std::size_t earlier = 0; earlier < place; ++earlier)
      if (entries_[earlier].how && !entries_[earlier].answered) return false;
    return true;
  });
  entries_[place].parked = false;
  return *entries_[place].how;
}

void HoldGate::release(LetGo how) {
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
    for (auto& entry : entries_)
      if (!entry.how) entry.how = how;
  }
  // Wakes all, since parked requests and the await calls share this signal and each checks its own
  // condition.
  signal_.notify_all();
}

void HoldGate::stop() {
  std::lock_guard lock(mutex_);
  closed_ = true;
}

bool HoldGate::releaseOne(std::size_t place, LetGo how, std::string& why) {
  {
    std::lock_guard lock(mutex_);
    if (place >= entries_.size()) {
      why = "no request came in that place (" + std::to_string(entries_.size()) + " came)";
      return false;
    }
    if (entries_[place].how) {
      why = "that request is let go already";
      return false;
    }
    entries_[place].how = how;
  }
  signal_.notify_all();
  return true;
}

bool HoldGate::released() const {
  std::lock_guard lock(mutex_);
  // Says nothing of answers: a request let go but not yet answered counts as released.
  return !takesMore() && std::all_of(entries_.begin(), entries_.end(), [](const Entry& entry) { return entry.how; });
}

std::size_t HoldGate::arrived() const {
  std::lock_guard lock(mutex_);
  return entries_.size();
}

std::size_t HoldGate::waiting() const {
  std::lock_guard lock(mutex_);
  // A request admitted but not yet parked is missing here, though arrived and heldPlaces count it.
  return std::count_if(entries_.begin(), entries_.end(), [](const Entry& entry) { return entry.parked && !entry.how; });
}

std::vector<std::size_t> HoldGate::heldPlaces() const {
  std::lock_guard lock(mutex_);
  std::vector<std::size_t> places;
  for (std::size_t place = 0; place < entries_.size(); ++place)
    if (!entries_[place].how) places.push_back(place);
  return places;
}

std::vector<int> HoldGate::waitingPorts() const {
  std::lock_guard lock(mutex_);
  std::vector<int> ports;
  for (const auto& entry : entries_)
    if (entry.parked && !entry.how) ports.push_back(entry.port);
  return ports;
}

// Must follow park for each place let go: until then, later places let go stay blocked behind it.
void HoldGate::answer(std::size_t place) {
  {
    std::lock_guard lock(mutex_);
    entries_[place].answered = true;
  }
  signal_.notify_all();
}

std::size_t HoldGate::answered() const {
  std::lock_guard lock(mutex_);
  return std::count_if(entries_.begin(), entries_.end(), [](const Entry& entry) { return entry.answered; });
}

bool HoldGate::awaitAnswers(double seconds) const {
  std::unique_lock lock(mutex_);
  // Covers requests still held too, so with one of those it runs to the time limit and gives
  // false; with no entries it is true at once.
  return signal_.wait_for(lock, std::chrono::duration<double>(seconds), [this] {
    return std::all_of(entries_.begin(), entries_.end(), [](const Entry& entry) { return entry.answered; });
  });
}

bool HoldGate::awaitAnswer(std::size_t place, double seconds) const {
  std::unique_lock lock(mutex_);
  // A place nobody has taken yet counts as unanswered, so this also waits for the request to come.
  return signal_.wait_for(lock, std::chrono::duration<double>(seconds),
                          [this, place] { return place < entries_.size() && entries_[place].answered; });
}

Hold::Hold(std::shared_ptr<HoldGate> gate) : gate_(std::move(gate)) {}

Hold::~Hold() { release(); }

Hold& Hold::operator=(Hold&& other) noexcept {
  if (this != &other) {
    // The old gate's requests go first; once the handle to it is replaced, this Hold could no
    // longer release them.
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

void Hold::stop() {
  if (gate_) gate_->stop();
}

std::vector<std::size_t> Hold::heldPlaces() const { return gate_ ? gate_->heldPlaces() : std::vector<std::size_t>(); }

bool Hold::letGoOne(std::size_t place, LetGo how, std::string& why) {
  if (!gate_) {
    why = "nothing is held";
    return false;
  }
  return gate_->releaseOne(place, how, why);
}

bool Hold::awaitAnswer(std::size_t place, double seconds) const { return !gate_ || gate_->awaitAnswer(place, seconds); }

bool Hold::over() const { return !gate_ || gate_->released(); }

}  // namespace vorn::sim
