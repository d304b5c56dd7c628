#pragma once

#include <memory>
#include <string>
#include <vector>

#include "shell/AppDelegate.h"
#include "platform/core/Json.h"
#include "platform/core/Value.h"
#include "sim/Marketplace.h"
#include "support/AppTest.h"

namespace vorn::test {

// The local marketplace on a free loopback port, the app pointed at it, a device with one
// outward address, and the app launched on demand as the process launches it.
class ShellTest : public AppTest {
 protected:
  static constexpr const char* kAddress = "192.168.31.7";

  void SetUp() override;
  void TearDown() override;

  // Launches the app (scenes, window, delegate, launch, becoming active) and lets the
  // start-up requests finish.
  std::shared_ptr<AppDelegate> launch(const platform::Value& launchOptions = platform::Value());
  // A new process on the same home: every singleton dropped; files, keychain, the clock and
  // the marketplace stay.
  void relaunchPlatform();
  // Turns the loop until no transfer runs and nothing is posted; false when that did not
  // happen in time.
  bool settle();

  // The rest.do calls of a method the marketplace received, and their parameters.
  std::vector<sim::RequestRecord> received(const std::string& method) const;
  static platform::Json paraInfo(const sim::RequestRecord& record);
  // A reply of Status 0 with this BizResult for a method, in place of its handler.
  void answer(const std::string& method, const platform::Json& bizResult);
  // A seeded user logged in on the marketplace and in the app.
  std::string logIn(const std::string& userId = "10001");

  std::unique_ptr<sim::Marketplace> marketplace;
  std::string base;
  std::shared_ptr<AppDelegate> delegate;

 private:
  void pointAppAtMarketplace();
};

}  // namespace vorn::test
