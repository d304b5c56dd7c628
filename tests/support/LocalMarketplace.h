#pragma once

// For the test programs that link the local marketplace (vorn_sim).

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/core/Bundle.h"
#include "platform/core/DeploySettings.h"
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
