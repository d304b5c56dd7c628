#pragma once

#include <algorithm>

#include "platform/core/Date.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/Animation.h"

namespace vorn::test {

// Lets the animations under way run to their ends on the manual clock, and those that their
// completions start, up to `horizon` seconds on, as vorn waits out the short delays after a
// command: for a test that reads the screen once an animated step has played (a sheet slid in, a
// bar slid out), whatever the animation's length. What else falls due on the way runs too.
// Returns the seconds that passed. Needs vorn_platform_ui.
//
//   tap("cancelButton");
//   finishAnimations(clock());   // ScreenTest: finishAnimations()
inline double finishAnimations(platform::ManualClock& clock, double horizon = 5) {
  const double start = clock.now();
  for (int step = 0; step < 1000; ++step) {
    platform::RunLoop::main().run_pending();
    const double next = ui::Animations::nextEnd();
    if (next > start + horizon) break;
    clock.advance(std::max(0.0, next - clock.now()));
  }
  platform::RunLoop::main().run_pending();
  return clock.now() - start;
}

}  // namespace vorn::test
