// The pass of what lies over a screen names the faults it is there for, planted on screens of
// their own: a login screen presented from a pushed screen of another tab when the login ends
// (the app's own ending of the login not heard, as before one owner took charge of it), and a
// result that closes only the topmost screen (the push's screen over its sheet, the sheet left).
// The sound forms of the same screens draw no complaint.
#include <memory>
#include <string>
#include <vector>

#include "CoverPass.h"
#include "foundation/app/BaseNavigationController.h"
#include "foundation/app/BaseViewController.h"
#include "foundation/app/GlobalCoordinator.h"
#include "foundation/kit/UIKitHelper.h"
#include "net/NetRestDoBaseModel.h"
#include "net/ScreenRequests.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"
#include "session/LoginToken.h"
#include "session/NetCenter.h"
#include "sim/MarketplaceState.h"
#include "sim/Method.h"

namespace vorn::test {
namespace {

constexpr const char* kPlantedPay = "zamet.test.coverpay";

// A button of a planted screen, by its name and title, that runs `action` of the screen.
template <class Screen>
void plantButton(Screen& screen, const char* name, const char* title, void (Screen::*action)(ui::Control&)) {
  auto button = ui::Button::buttonWithType(ui::ButtonType::System);
  button->setFrame({20, 100, 280, 44});
  button->setName(name);
  button->setTitle(title);
  button->addTarget(&screen, action, ui::ControlEvent::TouchUpInside);
  screen.view()->addSubview(button);
}

// A screen with a button that ends the login as the gesture lock did: the first tab chosen, the
// user logged out, the login screen presented from the screen regarded as current.
class CoverPlantedLock : public BaseViewController {
 public:
  bool presentsFromTheCurrentScreen = false;

  void viewDidLoad() override {
    BaseViewController::viewDidLoad();
    plantButton(*this, "plantedOtherAccount", "登录其他帐号", &CoverPlantedLock::otherAccount);
  }

 private:
  void otherAccount(ui::Control&) {
    auto coordinator = GlobalCoordinator::sharedInstance();
    if (!presentsFromTheCurrentScreen) {
      NetCenter::defaultCenter()->LoginOut();
      coordinator->loginEnded();
      return;
    }
    // The pushed screen of the tab left behind is regarded as current: nothing can be presented
    // from it once the first tab shows.
    auto current = coordinator->currentController.lock();
    coordinator->MainTabBarController->setSelectedIndex(0);
    NetCenter::defaultCenter()->LoginOut();
    GlobalCoordinator::presentLoginController(current);
  }
};

class CoverPlantedPayment : public NetRestDoBaseModel {
 public:
  void configMutablePamas() override {
    method = kPlantedPay;
    vers = "1.0";
    changesState = true;
  }
};

// A sheet presented over the tabs whose payment's result closes it: only the topmost screen (what
// lies over the sheet), or the sheet with what it presents.
class CoverPlantedSheet : public BaseViewController, public ui::AlertViewDelegate {
 public:
  bool closesOnlyTheTop = false;

  void viewDidLoad() override {
    BaseViewController::viewDidLoad();
    plantButton(*this, "plantedPayButton", "支付", &CoverPlantedSheet::pay);
  }
  void clickedButtonAtIndex(ui::AlertView&, int) override {
    if (closesOnlyTheTop) dismissViewControllerAnimated(true);
    else GlobalCoordinator::closePresentedScreen(shared(this), true);
  }

 private:
  void pay(ui::Control&) {
    auto request = NetRestDoBaseModel::create<CoverPlantedPayment>();
    request->pamaToken = loginToken();
    auto screen = shared(this);
    request->modelLoadInfoWithPamaInfo(platform::Value(), [screen] {
      ui::AlertView::make("支付成功", "", std::shared_ptr<ui::AlertViewDelegate>(screen, screen.get()), "确定")->show();
    }, nullptr);
  }
};

class CoverPassPlantedTest : public CoverPassTest {
 protected:
  void SetUp() override {
    CoverPassTest::SetUp();
    marketplace->registerMethod(kPlantedPay, "1.0", [](sim::Call&) { return sim::Reply::ok(nlohmann::json::object()); });
  }
};

TEST_F(CoverPassPlantedTest, ALoginPresentedFromAPushedScreenOfAnotherTabIsNamed) {
  struct Case {
    const char* what;
    bool presentsFromTheCurrentScreen;
    char rule;  // the rule broken, or 0 for none
  };
  const Case cases[] = {
      {"the login presented from the pushed screen of the category tab", true, 'l'},
      {"the login's end left to the coordinator", false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    beforeRoad = [this, c] {
      auto coordinator = GlobalCoordinator::sharedInstance();
      // The app as it was before the coordinator took charge: it does not hear the logout.
      if (c.presentsFromTheCurrentScreen) platform::NotificationCenter::defaultCenter().removeObserver(coordinator.get());
      auto screen = std::make_shared<CoverPlantedLock>();
      screen->presentsFromTheCurrentScreen = c.presentsFromTheCurrentScreen;
      auto tabs = coordinator->MainTabBarController;
      tabs->setSelectedIndex(1);
      auto stack = std::dynamic_pointer_cast<ui::NavigationController>(tabs->selectedViewController());
      ASSERT_TRUE(stack);
      stack->pushViewController(screen, true);
      interpreter->settle();
    };
    LoginEndCase ending{"the planted screen", Login::Buyer, ""};
    ending.ending = "tap plantedOtherAccount";
    expectNamed(walk(ending), c.rule);
  }
}

TEST_F(CoverPassPlantedTest, AResultThatClosesOnlyTheTopmostScreenIsNamed) {
  struct Case {
    const char* what;
    bool closesOnlyTheTop;
    char rule;
  };
  const Case cases[] = {
      {"a result that closes only what lies over its sheet", true, 'g'},
      {"a result that closes its sheet with what lies over it", false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    beforeRoad = [this, c] {
      auto sheet = std::make_shared<CoverPlantedSheet>();
      sheet->closesOnlyTheTop = c.closesOnlyTheTop;
      auto tabs = GlobalCoordinator::sharedInstance()->MainTabBarController;
      ASSERT_TRUE(tabs->presentViewController(BaseNavigationController::withRoot(sheet), true));
      interpreter->settle();
    };
    ResultCase result{"the planted sheet", Login::Buyer, "hold " + std::string(kPlantedPay) + "; tap plantedPayButton",
                      "release " + std::string(kPlantedPay), "CoverPlantedSheet"};
    expectNamed(walk(result), c.rule);
  }
}

}  // namespace
}  // namespace vorn::test
