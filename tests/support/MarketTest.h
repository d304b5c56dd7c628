#pragma once

#include <memory>
#include <string>
#include <vector>

#include "net/NetRestDoBaseModel.h"
#include "platform/core/DeploySettings.h"
#include "platform/core/Json.h"
#include "platform/core/RunLoop.h"
#include "sim/Marketplace.h"
#include "support/AppTest.h"
#include "support/LocalMarketplace.h"

namespace vorn::test {

// The local marketplace on a free loopback port with the app pointed at it, for the test programs
// that link it (vorn_sim). Header only. Screen tests take ScreenTest (support/ScreenTest.h).
class MarketTest : public AppTest {
 protected:
  struct Outcome {
    int successes = 0;
    int failures = 0;
    bool done() const { return successes + failures > 0; }
  };

  void SetUp() override {
    AppTest::SetUp();
    std::string base;
    ASSERT_TRUE(startMarketplace(marketplace, base));
    useMarketplace(*marketplace);
  }
  void TearDown() override {
    marketplace.reset();
    AppTest::TearDown();
  }

  // Starts the request and turns the loop until one of its callbacks ran.
  std::shared_ptr<Outcome> run(const std::shared_ptr<NetRestDoBaseModel>& request, const platform::Value& params) {
    auto outcome = std::make_shared<Outcome>();
    request->modelLoadInfoWithPamaInfo(
        params, [outcome] { ++outcome->successes; }, [outcome] { ++outcome->failures; });
    EXPECT_TRUE(runUntil([&] { return outcome->done(); })) << "no callback ran";
    return outcome;
  }

  // What the marketplace received for a method: the parameter objects, in order.
  std::vector<platform::Json> received(const std::string& method) const { return receivedParameters(*marketplace, method); }

  // A reply of Status 0 with this BizResult for a method, in place of its handler.
  void answer(const std::string& method, const platform::Json& bizResult, int status = 0) {
    sim::Fault fault;
    fault.body = platform::jsonText({{"Status", status}, {"BizResult", bizResult}});
    marketplace->setFault(method, fault);
  }
  // Keeps back the replies of the next `count` calls of a method (or endpoint, or service path)
  // until the hold is released or goes.
  sim::Hold holdNext(const std::string& key, int count = 1) { return marketplace->holdNext(key, count); }
  // Turns the run loop until `count` requests wait on the hold.
  bool held(const sim::Hold& hold, std::size_t count = 1) {
    return runUntil([&] { return hold.waiting() >= count; });
  }

  std::unique_ptr<sim::Marketplace> marketplace;
};

}  // namespace vorn::test
