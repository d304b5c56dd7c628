#pragma once

#include "platform/core/RunLoop.h"

namespace platform {

// The delays of the main run loop that a user waits out: one-shot timers such as an animation's
// end, a toast's stay or a reload put off a moment. `vorn` lets the app's clock run on to them
// after each command, so that the command ends once the app has settled. Repeating timers and
// background ones (polls, which nobody waits to see) are no such delays. Main run loop only.
class Delays {
 public:
  // Marks a timer as work the app does on its own (a poll): not a delay.
  static void setBackground(const TimerHandle& timer);
  // When the next delay falls due, in seconds of the clock; +inf when none is scheduled.
  static double nextDeadline();

 private:
  friend class RunLoop;
  // Each timer the run loop schedules is noted here.
  static void note(const TimerHandle& timer);
};

}  // namespace platform
