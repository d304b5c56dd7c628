#pragma once

// For the test programs that link the local marketplace (vorn_sim).

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Json.h"
#include "platform/core/TimeZone.h"
#include "sim/Marketplace.h"

namespace vorn::test {

// Makes the local marketplace and starts it on a free loopback port; `base` is its address. It
// writes and reads its times in the app's zone as it stands now (the platform's default zone)
// unless the options name another. A failure names the reason:
// ASSERT_TRUE(startMarketplace(marketplace, base)).
inline ::testing::AssertionResult startMarketplace(std::unique_ptr<sim::Marketplace>& marketplace, std::string& base,
                                                   sim::Marketplace::Options options = {}) {
  if (options.timeZone.empty()) options.timeZone = platform::TimeZone::defaultTimeZone().name();
  marketplace = std::make_unique<sim::Marketplace>(std::move(options));
  auto started = marketplace->start(0);
  if (!started) return ::testing::AssertionFailure() << marketplace->lastError();
  base = *started;
  return ::testing::AssertionSuccess();
}

// The parameter objects the marketplace received for a method, in order (null for a call whose
// "paraInfo" is missing or no JSON).
inline std::vector<platform::Json> receivedParameters(const sim::Marketplace& marketplace, const std::string& method) {
  std::vector<platform::Json> out;
  for (const auto& record : marketplace.requestLog()) {
    if (record.endpoint != "rest.do" || record.method != method) continue;
    auto it = record.parameters.find("paraInfo");
    auto parsed = it == record.parameters.end() ? std::nullopt : platform::parseJson(it->second);
    out.push_back(parsed ? *parsed : platform::Json());
  }
  return out;
}

}  // namespace vorn::test
