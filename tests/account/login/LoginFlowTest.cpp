/*
 * Gives the login tests their shared steps: it registers the scenes, opens the login screen from
 * home, pushes further screens onto it, and reads back what the marketplace, the session and the
 * analytics recorded. Each step that changes screens ends with runPending, so a caller sees the
 * new stack on return.
 */
#include "LoginFlowTest.h"

#include "account/login/LoginScenes.h"
#include "account/login/MeLoginController.h"
#include "foundation/app/GlobalCoordinator.h"
#include "net/records/LoginUser.h"
#include "session/NetCenter.h"
#include "platform/outside/Analytics.h"
#include "platform/ui/NavigationController.h"
#include "sim/MarketplaceState.h"
#include "sim/methods/AccountMethods.h"
#include "support/StandInScreens.h"

namespace vorn::test {

void LoginFlowTest::SetUp() {
  ScreenTest::SetUp();
  registerLoginScenes();
  registerStandInScenes();
}

std::shared_ptr<MeLoginController> LoginFlowTest::openLogin() {
  GlobalCoordinator::presentLoginController(home, false);
  runPending();
  return top<MeLoginController>();
}

void LoginFlowTest::pushOntoLoginFlow(const std::shared_ptr<ui::ViewController>& screen) {
  auto nav = flow();
  if (!nav) {
    openLogin();
    // The first lookup gave nothing, so it is repeated once the login screen is presented.
    nav = flow();
  }
  // A failed ASSERT leaves only this helper; the calling test goes on.
  ASSERT_TRUE(nav);
  ASSERT_TRUE(nav->pushViewController(screen, false));
  runPending();
}

std::vector<std::string> LoginFlowTest::tokensSent(const std::string& method) const {
  std::vector<std::string> out;
  for (const auto& record : marketplace->requestLog()) {
    if (record.endpoint != "rest.do" || record.method != method) continue;
    auto it = record.parameters.find("token");
    // A request without a token adds an empty text, keeping one element per request.
    out.push_back(it == record.parameters.end() ? "" : it->second);
  }
  return out;
}

std::string LoginFlowTest::smsCodeFor(const std::string& phone) {
  std::string code;
  marketplace->withState([&](sim::MarketplaceState& state) { code = sim::account::lastSmsCode(state, phone).value_or(""); });
  return code;
}

bool LoginFlowTest::loggedInAs(const std::string& userName) const {
  auto user = NetCenter::defaultCenter()->loginUser();
  // A record that is kept but marked logged out does not count.
  return user && user->isLogin && user->UserName == userName && !user->Token.empty();
}

std::vector<std::string> LoginFlowTest::analyticsEvents() const {
  std::vector<std::string> out;
  for (const auto& record : platform::outside::LocalAnalytics::shared()->records())
    if (record.kind == "event") out.push_back(record.name);
  return out;
}

}  // namespace vorn::test
