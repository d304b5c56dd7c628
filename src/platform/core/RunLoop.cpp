#include "platform/core/RunLoop.h"

#include "platform/core/Delays.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <vector>

namespace platform {

namespace {
constexpr int kMaxTurns = 1000000;  // a task that re-posts itself forever must not hang a test
}

void Timer::invalidate() {
  if (!valid_) return;
  valid_ = false;
  RunLoop::main().removeTimer(this);
  fn_ = nullptr;
}

void Timer::fire() {
  if (!valid_) return;
  auto fn = fn_;  // the callback may invalidate (and so clear) this timer
  if (fn) fn(*this);
  if (!repeats_ && valid_) invalidate();
}

RunLoop& RunLoop::main() {
  static RunLoop loop;
  return loop;
}

void RunLoop::post(std::function<void()> fn) {
  {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(fn));
  }
  wake_.notify_all();
}

TimerHandle RunLoop::post_delayed(double seconds, std::function<void()> fn) {
  return scheduleTimer(seconds, false, [fn = std::move(fn)](Timer&) { fn(); });
}

TimerHandle RunLoop::scheduleRepeating(double interval, std::function<void(Timer&)> fn) {
  return scheduleTimer(interval, true, std::move(fn));
}

TimerHandle RunLoop::scheduleTimer(double interval, bool repeats, std::function<void(Timer&)> fn) {
  auto t = std::make_shared<Timer>();
  t->fn_ = std::move(fn);
  t->interval_ = std::max(0.0, interval);
  t->repeats_ = repeats;
  t->fireAt_ = clock().now() + t->interval_;
  insertTimer(t);
  Delays::note(t);
  wake_.notify_all();
  return t;
}

void RunLoop::insertTimer(const TimerHandle& t) {
  std::lock_guard lock(mutex_);
  t->seq_ = nextSeq_++;
  timers_.emplace(std::make_pair(t->fireAt_, t->seq_), t);
}

void RunLoop::removeTimer(Timer* t) {
  std::lock_guard lock(mutex_);
  auto it = timers_.find({t->fireAt_, t->seq_});
  if (it != timers_.end() && it->second.get() == t) timers_.erase(it);
}

double RunLoop::nextTimerDeadline() const {
  std::lock_guard lock(mutex_);
  return timers_.empty() ? std::numeric_limits<double>::infinity() : timers_.begin()->first.first;
}

bool RunLoop::runOneTask() {
  std::function<void()> fn;
  {
    std::lock_guard lock(mutex_);
    if (tasks_.empty()) return false;
    fn = std::move(tasks_.front());
    tasks_.pop_front();
  }
  if (fn) fn();
  return true;
}

void RunLoop::drainTasks() {
  for (int i = 0; i < kMaxTurns && runOneTask(); ++i) {
  }
}

bool RunLoop::fireOneDueTimer(double now) {
  TimerHandle t;
  {
    std::lock_guard lock(mutex_);
    if (timers_.empty() || timers_.begin()->first.first > now) return false;
    t = timers_.begin()->second;
    timers_.erase(timers_.begin());
  }
  if (!t->valid_) return true;
  if (t->repeats_) {
    // Reschedule first so that the callback can invalidate it.
    t->fireAt_ = t->fireAt_ + std::max(t->interval_, 1e-6);
    if (t->fireAt_ <= now && t->interval_ > 0) {
      // Missed several periods (real clock stalled): skip to the next one ahead.
      double behind = now - t->fireAt_;
      t->fireAt_ += (std::floor(behind / t->interval_) + 1) * t->interval_;
    }
    insertTimer(t);
    auto fn = t->fn_;
    if (fn) fn(*t);
  } else {
    auto fn = std::move(t->fn_);
    t->valid_ = false;
    if (fn) fn(*t);
  }
  return true;
}

void RunLoop::run_pending() {
  for (int turn = 0; turn < kMaxTurns; ++turn) {
    drainTasks();
    if (!fireOneDueTimer(clock().now())) {
      std::lock_guard lock(mutex_);
      if (tasks_.empty()) return;
    }
  }
}

void RunLoop::advanceManualClock(ManualClock& mc, double seconds) {
  const double target = mc.now_ + std::max(0.0, seconds);
  run_pending();
  for (int turn = 0; turn < kMaxTurns; ++turn) {
    double next = nextTimerDeadline();
    if (next > target) break;
    if (next > mc.now_) mc.now_ = next;
    fireOneDueTimer(mc.now_);
    drainTasks();
  }
  mc.now_ = target;
  run_pending();
}

bool RunLoop::run_until(const std::function<bool()>& pred, double timeout) {
  using namespace std::chrono;
  const bool forever = !(timeout < 1e8);
  const auto deadline = forever ? steady_clock::time_point::max()
                                : steady_clock::now() + duration_cast<steady_clock::duration>(duration<double>(timeout));
  for (;;) {
    run_pending();
    if (pred && pred()) return true;
    {
      std::lock_guard lock(mutex_);
      if (stopped_ && !pred) {
        stopped_ = false;
        return false;
      }
    }
    auto nowSteady = steady_clock::now();
    if (nowSteady >= deadline) return pred ? pred() : false;
    steady_clock::duration wait = forever ? duration_cast<steady_clock::duration>(milliseconds(50)) : deadline - nowSteady;
    if (!clock().isManual()) {
      double next = nextTimerDeadline();
      if (next != std::numeric_limits<double>::infinity()) {
        double dt = std::max(0.0, next - clock().now());
        wait = std::min(wait, duration_cast<steady_clock::duration>(duration<double>(dt)));
      }
    }
    wait = std::min<steady_clock::duration>(wait, milliseconds(50));
    std::unique_lock lock(mutex_);
    wake_.wait_for(lock, wait, [this] { return !tasks_.empty() || stopped_; });
  }
}

void RunLoop::run() {
  {
    std::lock_guard lock(mutex_);
    stopped_ = false;
  }
  run_until(nullptr, std::numeric_limits<double>::infinity());
}

void RunLoop::stop() {
  {
    std::lock_guard lock(mutex_);
    stopped_ = true;
  }
  wake_.notify_all();
}

std::size_t RunLoop::pendingTaskCount() const {
  std::lock_guard lock(mutex_);
  return tasks_.size();
}

std::size_t RunLoop::timerCount() const {
  std::lock_guard lock(mutex_);
  return timers_.size();
}

void RunLoop::reset() {
  std::deque<std::function<void()>> tasks;
  std::multimap<std::pair<double, std::uint64_t>, TimerHandle> timers;
  {
    std::lock_guard lock(mutex_);
    tasks.swap(tasks_);
    timers.swap(timers_);
    stopped_ = false;
  }
  for (auto& [k, t] : timers) {
    t->valid_ = false;
    t->fn_ = nullptr;
  }
  // tasks and timers are destroyed here, outside the lock: their captures may post.
}

namespace {

struct NotedTimer {
  std::weak_ptr<Timer> timer;
  bool background = false;
};

struct DelayList {
  std::mutex mutex;
  std::vector<NotedTimer> timers;
  std::size_t kept = 0;  // entries after the last sweep
};

DelayList& delayList() {
  static DelayList list;
  return list;
}

// Drops the entries of timers that fired, were invalidated or are gone.
void sweep(DelayList& list) {
  std::erase_if(list.timers, [](const NotedTimer& noted) {
    auto timer = noted.timer.lock();
    return !timer || !timer->isValid();
  });
  list.kept = list.timers.size();
}

}  // namespace

void Delays::note(const TimerHandle& timer) {
  auto& list = delayList();
  std::lock_guard lock(list.mutex);
  // Swept as it grows, so that a loop that never asks keeps no more than twice what lives.
  if (list.timers.size() >= 2 * list.kept + 64) sweep(list);
  list.timers.push_back({timer, false});
}

void Delays::setBackground(const TimerHandle& timer) {
  auto& list = delayList();
  std::lock_guard lock(list.mutex);
  for (auto& noted : list.timers)
    if (noted.timer.lock() == timer) noted.background = true;
}

double Delays::nextDeadline() {
  auto& list = delayList();
  std::lock_guard lock(list.mutex);
  sweep(list);
  double next = std::numeric_limits<double>::infinity();
  for (const auto& noted : list.timers) {
    auto timer = noted.timer.lock();
    if (timer && !noted.background && !timer->repeats()) next = std::min(next, timer->fireDate().seconds);
  }
  return next;
}

}  // namespace platform
