/*
 * Joins the app under test to a simulated marketplace that the fixture owns. Where the app sends
 * its requests and which network addresses the device has are platform state, so they are set at
 * the start and again after each platform reset. Tests then look at the traffic from the
 * marketplace's side: its log tells what was asked, and its faults replace what it answers.
 */
#include "ShellTest.h"

#include "shell/ApplicationMain.h"
#include "session/NetCenter.h"
#include "platform/core/DeploySettings.h"
#include "platform/core/NetworkInterfaces.h"
#include "platform/core/Reset.h"
#include "platform/core/RunLoop.h"
#include "platform/http/HttpClient.h"
#include "sim/MarketplaceState.h"
#include "support/LocalMarketplace.h"
#include "support/Settle.h"

namespace vorn::test {

void ShellTest::SetUp() {
  AppTest::SetUp();
  ASSERT_TRUE(startMarketplace(marketplace, base));
  pointAppAtMarketplace();
}

void ShellTest::TearDown() {
  // Taken down from the app outwards: the delegate, then the platform's singletons, and the
  // marketplace they talk to last.
  delegate.reset();
  platform::resetAll();
  marketplace.reset();
  AppTest::TearDown();
}

void ShellTest::pointAppAtMarketplace() {
  useMarketplace(*marketplace);
  platform::NetworkInterfaces::setListForTesting(
      std::vector<platform::InterfaceAddress>{{"lo", 4, "127.0.0.1", true, true}, {"eth0", 4, kAddress, true, false}});
}

std::shared_ptr<AppDelegate> ShellTest::launch(const platform::Value& launchOptions) {
  delegate = ApplicationMain::launch(launchOptions);
  EXPECT_TRUE(settle()) << "the start-up requests did not finish";
  return delegate;
}

void ShellTest::relaunchPlatform() {
  delegate.reset();
  platform::resetAll();
  pointAppAtMarketplace();
}

bool ShellTest::settle() { return settleRunLoop(); }

std::vector<sim::RequestRecord> ShellTest::received(const std::string& method) const {
  std::vector<sim::RequestRecord> out;
  for (auto& record : marketplace->requestLog())
    if (record.endpoint == "rest.do" && record.method == method) out.push_back(record);
  return out;
}

// The parameter is itself JSON text inside the request, so it is parsed a second time. A missing
// parameter and an unreadable one both give null.
platform::Json ShellTest::paraInfo(const sim::RequestRecord& record) {
  auto it = record.parameters.find("paraInfo");
  if (it == record.parameters.end()) return nullptr;
  return platform::parseJson(it->second).value_or(nullptr);
}

void ShellTest::answer(const std::string& method, const platform::Json& bizResult) {
  sim::Fault fault;
  fault.body = platform::jsonText({{"Status", 0}, {"BizResult", bizResult}});
  marketplace->setFault(method, fault);
}

std::string ShellTest::logIn(const std::string& userId) {
  std::string token, name;
  marketplace->withState([&](sim::MarketplaceState& state) {
    token = state.logIn(userId);
    // The user is dereferenced without a check, so userId must be one the marketplace was seeded
    // with.
    name = (*state.userById(userId))["UserName"].get<std::string>();
  });
  NetCenter::defaultCenter()->cacheLoginStatusWithLoginToken(token, name, userId);
  return token;
}

}  // namespace vorn::test
