#pragma once

// For the test programs that link the local marketplace (vorn_sim).

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "sim/Marketplace.h"

namespace vorn::test {

// Makes the local marketplace and starts it on a free loopback port; `base` is its address.
// A failure names the reason: ASSERT_TRUE(startMarketplace(marketplace, base)).
inline ::testing::AssertionResult startMarketplace(std::unique_ptr<sim::Marketplace>& marketplace,
                                                   std::string& base) {
  marketplace = std::make_unique<sim::Marketplace>();
  auto started = marketplace->start(0);
  if (!started) return ::testing::AssertionFailure() << marketplace->lastError();
  base = *started;
  return ::testing::AssertionSuccess();
}

}  // namespace vorn::test
