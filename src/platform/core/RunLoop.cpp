#include "platform/core/RunLoop.h"

#include "platform/core/Delays.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <map>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Log.h"

namespace platform {

namespace {

// The times a manual clock stops at in one advance: a timer that puts itself off by a hair each
// time still lets the clock arrive.
constexpr int kMaxClockSteps = 1000000;
// The chain of the task or timer this thread runs now; 0 on a thread that runs none.
thread_local std::uint32_t tRunningChain = 0;

std::string where(const PostedFrom& from) {
  std::string_view file = from.file;
  if (const auto slash = file.rfind('/'); slash != std::string_view::npos) file.remove_prefix(slash + 1);
  return std::string(file) + ":" + std::to_string(from.line) + " (" + from.function + ")";
}

}  // namespace

// One run of the loop from outside it: the count of runs starts afresh at the outermost only, so
// that work that runs the loop itself does not hide a loop that never ends.
class RunLoop::Run {
 public:
  explicit Run(RunLoop& loop) : loop_(loop) {
    if (loop_.depth_++ == 0) loop_.startCounting();
  }
  ~Run() { --loop_.depth_; }
  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;
  // The clock moved: what runs now is counted afresh.
  void clockMoved() {
    if (loop_.depth_ == 1) loop_.startCounting();
  }

 private:
  RunLoop& loop_;
};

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

void RunLoop::post(std::function<void()> fn, PostedFrom from) {
  {
    std::lock_guard lock(mutex_);
    tasks_.push_back({std::move(fn), originOf(from)});
  }
  wake_.notify_all();
}

TimerHandle RunLoop::post_delayed(double seconds, std::function<void()> fn, PostedFrom from) {
  return scheduleTimer(seconds, false, [fn = std::move(fn)](Timer&) { fn(); }, from);
}

TimerHandle RunLoop::scheduleRepeating(double interval, std::function<void(Timer&)> fn, PostedFrom from) {
  return scheduleTimer(interval, true, std::move(fn), from);
}

TimerHandle RunLoop::scheduleTimer(double interval, bool repeats, std::function<void(Timer&)> fn, PostedFrom from) {
  auto t = std::make_shared<Timer>();
  t->fn_ = std::move(fn);
  t->origin_ = originOf(from);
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

WorkOrigin RunLoop::originOf(const PostedFrom& from) const {
  // Only the loop's thread runs work, and reads its time of the clock.
  if (tRunningChain == 0) return {from, 1, 0};
  return {from, tRunningChain + 1, stretch_};
}

template <class Work>
void RunLoop::runAs(const WorkOrigin& origin, Work&& work) {
  // Posted at an earlier time of the clock, or by none that ran: a chain of its own.
  const std::uint32_t chain = origin.stretch == stretch_ ? origin.chain : 1;
  recent_[runs_ % recent_.size()] = origin.from;
  const bool past = ++runs_ >= kMaxRunsAtOneTime || chain >= kMaxChainAtOneTime;
  const auto outer = std::exchange(tRunningChain, chain);
  work();
  tRunningChain = outer;
  // Said once it ran, so that what is left is what it left.
  if (past) giveUp(chain);
}

void RunLoop::giveUp(std::uint32_t chain) {
  if (!gaveUp_.empty()) return;
  std::map<std::string, int> posters;
  const auto named = std::min<std::uint64_t>(runs_, recent_.size());
  for (std::uint64_t i = 0; i < named; ++i) ++posters[where(recent_[(runs_ - 1 - i) % recent_.size()])];
  std::vector<std::pair<std::string, int>> byCount(posters.begin(), posters.end());
  std::stable_sort(byCount.begin(), byCount.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
  std::string message = "the run loop gave up at one time of the clock after ";
  message += chain >= kMaxChainAtOneTime
                 ? "a chain of " + std::to_string(chain) + " tasks and timers, each posted by the one before"
                 : std::to_string(runs_) + " tasks and timers";
  message += "; the last " + std::to_string(named) + " were posted at";
  for (std::size_t i = 0; i < byCount.size(); ++i)
    message += (i == 0 ? " " : ", ") + byCount[i].first + " " + std::to_string(byCount[i].second) + " times";
  const auto tasks = pendingTaskCount();
  const auto timers = timerCount();
  message += "; " + std::to_string(tasks) + (tasks == 1 ? " task" : " tasks") + " still posted, " +
             std::to_string(timers) + (timers == 1 ? " timer" : " timers") + " scheduled";
  gaveUp_ = message;
  logError(message);
}

bool RunLoop::runOneTask() {
  Task task;
  {
    std::lock_guard lock(mutex_);
    if (tasks_.empty()) return false;
    task = std::move(tasks_.front());
    tasks_.pop_front();
  }
  runAs(task.origin, [&task] {
    if (task.fn) task.fn();
  });
  return true;
}

void RunLoop::drainTasks() {
  while (gaveUp_.empty() && runOneTask()) {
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
  std::function<void(Timer&)> fn;
  if (t->repeats_) {
    // Reschedule first so that the callback can invalidate it.
    t->fireAt_ = t->fireAt_ + std::max(t->interval_, 1e-6);
    if (t->fireAt_ <= now && t->interval_ > 0) {
      // Missed several periods (real clock stalled): skip to the next one ahead.
      double behind = now - t->fireAt_;
      t->fireAt_ += (std::floor(behind / t->interval_) + 1) * t->interval_;
    }
    insertTimer(t);
    fn = t->fn_;
  } else {
    fn = std::move(t->fn_);
    t->valid_ = false;
  }
  runAs(t->origin_, [&fn, &t] {
    if (fn) fn(*t);
  });
  return true;
}

void RunLoop::run_pending() {
  Run run(*this);
  runDue();
}

void RunLoop::runDue() {
  while (gaveUp_.empty()) {
    drainTasks();
    if (!gaveUp_.empty() || fireOneDueTimer(clock().now())) continue;
    std::lock_guard lock(mutex_);
    if (tasks_.empty()) return;
  }
}

void RunLoop::advanceManualClock(ManualClock& mc, double seconds) {
  Run run(*this);
  const double target = mc.now_ + std::max(0.0, seconds);
  runDue();
  for (int step = 0; step < kMaxClockSteps && gaveUp_.empty(); ++step) {
    double next = nextTimerDeadline();
    if (next > target) break;
    if (next > mc.now_) {
      mc.now_ = next;
      run.clockMoved();
    }
    fireOneDueTimer(mc.now_);
    drainTasks();
  }
  if (target > mc.now_) run.clockMoved();
  mc.now_ = target;
  runDue();
}

bool RunLoop::run_until(const std::function<bool()>& pred, double timeout) {
  using namespace std::chrono;
  const bool forever = !(timeout < 1e8);
  const auto deadline = forever ? steady_clock::time_point::max()
                                : steady_clock::now() + duration_cast<steady_clock::duration>(duration<double>(timeout));
  for (;;) {
    run_pending();
    if (pred && pred()) return true;
    if (!gaveUp_.empty()) return false;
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
  std::deque<Task> tasks;
  std::multimap<std::pair<double, std::uint64_t>, TimerHandle> timers;
  {
    std::lock_guard lock(mutex_);
    tasks.swap(tasks_);
    timers.swap(timers_);
    stopped_ = false;
  }
  startCounting();
  gaveUp_.clear();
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
