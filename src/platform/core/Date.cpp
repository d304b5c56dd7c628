/*
 * Keeps the one installed clock that dates ask for the present time, a real one until setClock()
 * puts in another. The mutex covers reading and replacing the slot, not the use of the clock
 * afterwards: a reference from clock() or a pointer from manualClock() must not be kept across
 * setClock(), which may free it.
 */
#include "platform/core/Date.h"

#include <chrono>
#include <mutex>

#include "platform/core/RunLoop.h"

namespace platform {

namespace {
std::mutex gClockMutex;
std::shared_ptr<Clock>& clockSlot() {
  static std::shared_ptr<Clock> slot = std::make_shared<RealClock>();
  return slot;
}
}  // namespace

double RealClock::now() const {
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

void ManualClock::advance(double seconds) { RunLoop::main().advanceManualClock(*this, seconds); }

Clock& clock() {
  std::lock_guard lock(gClockMutex);
  return *clockSlot();
}

void setClock(std::shared_ptr<Clock> c) {
  std::lock_guard lock(gClockMutex);
  // Null puts a real clock back, so the slot is never empty.
  clockSlot() = c ? std::move(c) : std::make_shared<RealClock>();
}

ManualClock* manualClock() {
  std::lock_guard lock(gClockMutex);
  auto& c = clockSlot();
  // The cast relies on isManual() being true only for a ManualClock or a class derived from it.
  return c->isManual() ? static_cast<ManualClock*>(c.get()) : nullptr;
}

Date Date::now() { return Date{clock().now()}; }
double Date::timeIntervalSinceNow() const { return seconds - clock().now(); }

}  // namespace platform
