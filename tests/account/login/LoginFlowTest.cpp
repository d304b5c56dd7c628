#include "LoginFlowTest.h"

#include "account/login/LoginScenes.h"
#include "account/login/MeLoginController.h"
#include "foundation/app/GlobalCoordinator.h"
#include "foundation/app/PlaceholderScreen.h"
#include "foundation/kit/TopAlertView.h"
#include "net/records/LoginUser.h"
#include "session/NetCenter.h"
#include "platform/http/HttpClient.h"
#include "platform/outside/Analytics.h"
#include "platform/ui/AlertStack.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Toast.h"
#include "sim/MarketplaceState.h"
#include "sim/methods/AccountMethods.h"

namespace vorn::test {

void LoginFlowTest::SetUp() {
  MarketTest::SetUp();
  registerLoginScenes();
  registerCoordinatorScenes();
  home = std::make_shared<ui::ViewController>();
  window = ui::Window::makeKeyWindowWithRoot(home);
  runPending();
}

void LoginFlowTest::TearDown() {
  window.reset();
  home.reset();
  MarketTest::TearDown();
}

std::shared_ptr<MeLoginController> LoginFlowTest::openLogin() {
  GlobalCoordinator::presentLoginController(home, false);
  runPending();
  return top<MeLoginController>();
}

std::shared_ptr<ui::NavigationController> LoginFlowTest::flow() const {
  return std::dynamic_pointer_cast<ui::NavigationController>(home->presentedViewController());
}

std::shared_ptr<ui::ViewController> LoginFlowTest::topScreen() const {
  auto nav = flow();
  return nav ? nav->topViewController() : nullptr;
}

void LoginFlowTest::pushOntoLoginFlow(const std::shared_ptr<ui::ViewController>& screen) {
  auto nav = flow();
  if (!nav) {
    openLogin();
    nav = flow();
  }
  ASSERT_TRUE(nav);
  ASSERT_TRUE(nav->pushViewController(screen, false));
  runPending();
}

void LoginFlowTest::type(const std::string& field, const std::string& text) {
  auto screen = topScreen();
  ASSERT_TRUE(screen);
  auto target = screen->find<ui::TextField>(field);
  ASSERT_TRUE(target) << "no field " << field;
  if (!target->isEditing()) target->becomeFirstResponder();
  std::string error;
  ASSERT_TRUE(target->typeText(text, &error)) << error;
  runPending();
}

void LoginFlowTest::tap(const std::string& name) {
  auto screen = topScreen();
  ASSERT_TRUE(screen);
  std::string error;
  if (auto view = screen->find(name)) {
    ASSERT_TRUE(view->tap(&error)) << name << ": " << error;
  } else if (auto item = screen->findItem(name)) {
    ASSERT_TRUE(item->tap(&error)) << name << ": " << error;
  } else {
    FAIL() << "nothing named " << name;
  }
  runPending();
}

void LoginFlowTest::settle() {
  for (int round = 0; round < 4; ++round) {
    ASSERT_TRUE(runUntil([] { return platform::http::HttpClient::shared()->runningCount() == 0; }));
    runPending();
  }
}

std::string LoginFlowTest::warning() const {
  for (const auto& view : window->subviews()) {
    if (auto bar = std::dynamic_pointer_cast<TopAlertView>(view)) return bar->message();
  }
  return "";
}

std::string LoginFlowTest::overlayText() const {
  auto overlay = ui::ProgressOverlay::sharedOverlay();
  return overlay && ui::ProgressOverlay::isVisible() ? overlay->labelText() : "";
}

std::string LoginFlowTest::toastText() const {
  auto toast = ui::Toast::current();
  return toast ? toast->text : "";
}

std::string LoginFlowTest::alertText() const {
  auto alert = std::dynamic_pointer_cast<ui::AlertView>(ui::AlertStack::top());
  return alert ? alert->title() + "|" + alert->message() : "";
}

void LoginFlowTest::dismissWarning() {
  clock().advance(5.1);
  runPending();
}

std::vector<std::string> LoginFlowTest::tokensSent(const std::string& method) const {
  std::vector<std::string> out;
  for (const auto& record : marketplace->requestLog()) {
    if (record.endpoint != "rest.do" || record.method != method) continue;
    auto it = record.parameters.find("token");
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
  return user && user->isLogin && user->UserName == userName && !user->Token.empty();
}

std::vector<std::string> LoginFlowTest::analyticsEvents() const {
  std::vector<std::string> out;
  for (const auto& record : platform::outside::LocalAnalytics::shared()->records())
    if (record.kind == "event") out.push_back(record.name);
  return out;
}

}  // namespace vorn::test
