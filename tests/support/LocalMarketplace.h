#pragma once

// For the test programs that link the local marketplace (vorn_sim).

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/core/Json.h"
#include "platform/core/TimeZone.h"
#include "platform/core/Bundle.h"
#include "platform/core/DeploySettings.h"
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

// A marketplace of a deployment that names plain http (the default one's copy, written into
// `folder`, with an http base address), for the tests of what plain http may carry.
inline ::testing::AssertionResult startPlainMarketplace(std::unique_ptr<sim::Marketplace>& marketplace,
                                                        const std::filesystem::path& folder, std::string& base) {
  auto text = platform::Bundle::main()->contentsOfResource("deploy", "json");
  auto deployment = nlohmann::json::parse(text.value_or(""), nullptr, false);
  if (!deployment.is_object()) return ::testing::AssertionFailure() << "no deploy.json to copy";
  deployment["server"]["baseAddress"] = "http://127.0.0.1:18080/openapi/";
  const auto file = folder / "deploy-plain-http.json";
  std::ofstream(file) << deployment.dump(2);
  marketplace = std::make_unique<sim::Marketplace>(sim::Marketplace::Options({}, file));
  auto started = marketplace->start(0);
  if (!started) return ::testing::AssertionFailure() << marketplace->lastError();
  base = *started;
  return ::testing::AssertionSuccess();
}

// Points the app at the marketplace, as a deployment names its server: the address, and the
// authority that signed its certificate for the app to trust.
inline void useMarketplace(const sim::Marketplace& marketplace) {
  auto settings = platform::DeploySettings::shared();
  settings->setOverride("server.baseAddress", marketplace.baseAddress());
  settings->setOverride("server.certificateAuthorities", marketplace.certificateAuthorities().string());
}

}  // namespace vorn::test
