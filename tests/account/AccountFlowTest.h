#pragma once

#include <string>

#include "account/login/LoginFlowTest.h"
#include "account/login/MeLoginController.h"
#include "account/password/PasswordScenes.h"
#include "account/register/RegisterScenes.h"
#include "foundation/app/GlobalCoordinator.h"
#include "foundation/widgets/BaseButton.h"
#include "platform/core/DeploySettings.h"
#include "platform/outside/Weibo.h"
#include "platform/ui/AlertStack.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"
#include "sim/MarketplaceState.h"

namespace vorn::test {

// The login flow with the registration and password scenes, as the app registers them, and
// what a user does on the login screen. Header only.
class AccountFlowTest : public LoginFlowTest {
 protected:
  void SetUp() override {
    LoginFlowTest::SetUp();
    registerRegisterScenes();
    registerPasswordScenes();
  }

  // Logs in on the login screen (opened when it is not shown) with the password.
  void logInOnLoginScreen(const std::string& name, const std::string& password) {
    auto screen = top<MeLoginController>();
    if (!screen) screen = openLogin();
    ASSERT_TRUE(screen);
    type("userName", name);
    type("userPwd", password);
    // The button follows the keystrokes; a user taps it once both fields hold text.
    screen->loginButton.lock()->setEnabled(true);
    tap("loginButton");
    settle();
  }

  // Signs in with that Weibo account from the login screen (opened when it is not shown), as the
  // user does; the app is registered with Weibo first, as the launch does.
  void signInWithWeibo(const std::string& uid) {
    const std::string appKey = platform::DeploySettings::shared()->string("outside.weiboAppKey");
    platform::outside::WeiboApi::shared()->registerApp(appKey);
    if (!top<MeLoginController>()) openLogin();
    tap("weiboLoginBtn");
    GlobalCoordinator::sharedInstance()->receiveActionWithOpenUrl(
        platform::outside::LocalWeiboApi::authorizeURL(appKey, 0, uid, "wb-token"));
    runPending();
    settle();
  }

  // A control of the top screen.
  template <class T = ui::Button>
  std::shared_ptr<T> control(const std::string& name) const {
    auto screen = topScreen();
    return screen ? screen->find<T>(name) : nullptr;
  }
  std::string title(const std::string& button) const {
    auto shown = control(button);
    return shown ? shown->currentTitle() : "";
  }
  bool enabled(const std::string& name) const {
    auto shown = control<ui::Control>(name);
    return shown && shown->isEnabled();
  }
  // The bar's title as shown: the title activity's text while it runs.
  std::string barTitle() const {
    auto item = topScreen()->navigationItem();
    if (auto view = item->titleView()) {
      for (const auto& sub : view->subviews())
        if (auto label = std::dynamic_pointer_cast<ui::Label>(sub)) return label->text();
    }
    return item->title();
  }
  // The marketplace's user of that name.
  platform::Json user(const std::string& name) {
    platform::Json found;
    marketplace->withState([&](sim::MarketplaceState& state) {
      if (auto* record = state.userByName(name)) found = *record;
    });
    return found;
  }
  // Lets `seconds` pass on the app's clock, with what falls due.
  void pass(double seconds) {
    clock().advance(seconds);
    runPending();
  }
  // The next call of a method answered with this BizResult (null: refused with Status 3), held
  // back until the hold is released, so that what the screen shows while it waits can be read.
  sim::Hold answerHeld(const std::string& method, const platform::Json& bizResult) {
    sim::Fault fault;
    if (bizResult.is_null()) {
      fault.status = 3;
    } else {
      fault.body = platform::jsonText({{"Status", 0}, {"BizResult", bizResult}});
    }
    fault.times = 1;
    marketplace->setFault(method, fault);
    return holdNext(method);
  }
  void answerAlert(const std::string& button) {
    ASSERT_TRUE(ui::AlertStack::answer(button)) << button;
    runPending();
  }
};

}  // namespace vorn::test
