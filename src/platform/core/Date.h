#pragma once

#include <compare>
#include <memory>

namespace platform {

// A point in time: seconds since 1970-01-01 00:00:00 UTC, as the phone platform's date holds it.
struct Date {
  double seconds = 0;

  static Date now();
  static Date fromTimeIntervalSince1970(double s) { return Date{s}; }
  double timeIntervalSince1970() const { return seconds; }
  double timeIntervalSinceNow() const;
  double timeIntervalSinceDate(const Date& other) const { return seconds - other.seconds; }
  Date addingTimeInterval(double s) const { return Date{seconds + s}; }

  auto operator<=>(const Date&) const = default;
  bool operator==(const Date&) const = default;
};

// Where "now" comes from. The app uses the real clock; tests install a ManualClock.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual double now() const = 0;
  virtual bool isManual() const { return false; }
};

class RealClock : public Clock {
 public:
  double now() const override;
};

// A clock that only moves when told to. advance() fires the main run loop's timers that fall
// due on the way, in deadline order, each at its own deadline.
class ManualClock : public Clock {
 public:
  // 2026-01-15 10:00:00 UTC: a fixed, ordinary weekday morning.
  static constexpr double kDefaultStart = 1768471200.0;

  explicit ManualClock(double start = kDefaultStart) : now_(start) {}
  double now() const override { return now_; }
  bool isManual() const override { return true; }

  void advance(double seconds);
  // Moves the time without firing timers (for setting up a starting point).
  void set(double secondsSince1970) { now_ = secondsSince1970; }

 private:
  friend class RunLoop;
  double now_;
};

Clock& clock();
void setClock(std::shared_ptr<Clock> clock);
// The installed clock when it is manual, otherwise nullptr.
ManualClock* manualClock();

}  // namespace platform
