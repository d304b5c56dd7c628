#pragma once

#include <cstddef>

#include <gtest/gtest.h>

namespace vorn::test {

// Turns the run loop until no transfer is under way and nothing is posted or due, so that the
// replies and what they set off (follow-up requests, store steps, refresh blocks) have run; a
// failure, naming what was left, when that did not happen within the real-time limit. Screen
// tests call ScreenTest::settle(); fixtures without a window use this:
//
//   ASSERT_TRUE(settleRunLoop());
//
// `heldBack` transfers may stay under way: those whose replies the marketplace holds back.
::testing::AssertionResult settleRunLoop(std::size_t heldBack = 0);

}  // namespace vorn::test
