#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

#include "platform/core/Date.h"

namespace platform {

class RunLoop;

// A one-shot or repeating timer on the main run loop. The run loop keeps it until it fires
// (one-shot) or is invalidated.
class Timer {
 public:
  void invalidate();
  void cancel() { invalidate(); }
  bool isValid() const { return valid_; }
  Date fireDate() const { return Date{fireAt_}; }
  double timeInterval() const { return interval_; }
  bool repeats() const { return repeats_; }
  // Fires now, out of schedule (a repeating timer keeps its schedule).
  void fire();

 private:
  friend class RunLoop;
  std::function<void(Timer&)> fn_;
  double fireAt_ = 0;
  double interval_ = 0;
  bool repeats_ = false;
  bool valid_ = true;
  std::uint64_t seq_ = 0;
};

using TimerHandle = std::shared_ptr<Timer>;

// The app's one run loop. Everything runs here; other threads only post().
class RunLoop {
 public:
  static RunLoop& main();

  // Thread-safe: runs fn on a later turn, in posting order.
  void post(std::function<void()> fn);
  // Runs fn once after `seconds` of the clock. Cancel with the handle.
  TimerHandle post_delayed(double seconds, std::function<void()> fn);
  // A timer that fires every `interval` seconds (first after one interval) until invalidated.
  TimerHandle scheduleRepeating(double interval, std::function<void(Timer&)> fn);
  TimerHandle scheduleTimer(double interval, bool repeats, std::function<void(Timer&)> fn);

  // Runs every posted task and every due timer, including what they post, until none is left.
  void run_pending();
  // Turns the loop until pred() holds or `timeout` real seconds pass; true when pred() held.
  // Under the real clock timers fire as they fall due; under a manual clock only posts
  // (such as finished transfers) arrive while waiting.
  bool run_until(const std::function<bool()>& pred, double timeout);
  // Turns the loop until stop().
  void run();
  void stop();

  std::size_t pendingTaskCount() const;
  std::size_t timerCount() const;
  // When the next timer falls due, in seconds of the clock; +inf when no timer is scheduled.
  double nextTimerDeadline() const;
  // Drops every task and timer (between tests).
  void reset();

 private:
  friend class ManualClock;
  friend class Timer;
  void advanceManualClock(ManualClock& clock, double seconds);
  bool runOneTask();
  bool fireOneDueTimer(double now);
  void drainTasks();
  void insertTimer(const TimerHandle& t);
  void removeTimer(Timer* t);

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> tasks_;
  std::multimap<std::pair<double, std::uint64_t>, TimerHandle> timers_;
  std::uint64_t nextSeq_ = 1;
  bool stopped_ = false;
};

}  // namespace platform
