#pragma once

#include <cstddef>
#include <functional>

#include <gtest/gtest.h>

namespace platform {
class ManualClock;
}

namespace vorn::test {

// Turns the run loop until no transfer nor job of the background worker (platform::BackgroundWork)
// is under way and nothing is posted or due, so that the replies and what they set off (follow-up
// requests, store steps, refresh blocks) have run; a failure, naming what was left, when that did
// not happen within the real-time limit. Screen
// tests call ScreenTest::settle(); fixtures without a window use this:
//
//   ASSERT_TRUE(settleRunLoop());
//
// `heldBack` transfers may stay under way: those whose replies the marketplace holds back.
::testing::AssertionResult settleRunLoop(std::size_t heldBack = 0);
// The same, how many may stay under way asked anew as it waits: those a hold keeps back as they
// reach it (sim::Hold::waiting).
::testing::AssertionResult settleRunLoop(const std::function<std::size_t()>& heldBack);

// Lets the app answer as vorn lets it after a command: the run loop settled, then the manual clock
// moved on to each of the short delays a user waits out (platform/core/Delays.h: an animation's
// end, a reload put off a moment) that falls due within `horizon` seconds, the run loop settled
// after each, `heldBack` transfers let stay under way (see settleRunLoop; none: no transfer). What
// a finger's tap gives the screen before the keys (ScreenTest::finger()).
::testing::AssertionResult settleDelays(platform::ManualClock& clock, const std::function<std::size_t()>& heldBack = nullptr,
                                        double horizon = 5);

}  // namespace vorn::test
