// The pass of held replies names the faults it is there for, planted on a screen of their own: a
// payment whose request is cancelled with its screen (the marketplace took the money, and no alert
// says so), and an answer kept for whoever is logged in when it lands (the user who logged in
// meanwhile finds it as theirs). The sound forms of the same screen draw no complaint.
#include <memory>
#include <string>
#include <vector>

#include "HeldPass.h"
#include "foundation/app/BaseViewController.h"
#include "net/NetRestDoBaseModel.h"
#include "net/ScreenRequests.h"
#include "net/records/LoginUser.h"
#include "platform/core/Json.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/CurrentScreen.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "session/LoginToken.h"
#include "session/NetCenter.h"
#include "sim/MarketplaceState.h"
#include "sim/Method.h"

namespace vorn::test {
namespace {

constexpr const char* kPay = "zamet.test.pay";
constexpr const char* kCollect = "zamet.test.collect";

// A request of the planted screen, posted with the logged-in user's token.
template <const char* const* Method>
class PlantedRequest : public NetRestDoBaseModel {
 public:
  void configMutablePamas() override {
    method = *Method;
    vers = "1.0";
    changesState = true;
  }
};
const char* const kPayMethod = kPay;
const char* const kCollectMethod = kCollect;
using PlantedPayment = PlantedRequest<&kPayMethod>;
using PlantedCollect = PlantedRequest<&kCollectMethod>;

std::string plantedUserId() {
  auto user = NetCenter::defaultCenter()->loginUser();
  return user ? user->UserID : std::string();
}

std::string collectedKey(const std::string& user) { return "planted-collected-" + user; }

// A pay button, a collect button, and the logged-in user's record of the collect. How the two
// answers are kept is the fault planted, or its sound form.
class PlantedHeldScreen : public BaseViewController, public UIViewControllerLoginStatusDelegate {
 public:
  bool payCancelledWithTheScreen = false;
  bool keptForWhoeverIsLoggedIn = false;

  void viewDidLoad() override {
    BaseViewController::viewDidLoad();
    auto pay = ui::Button::buttonWithType(ui::ButtonType::System);
    pay->setFrame({20, 100, 280, 44});
    pay->setName("plantedPayButton");
    pay->setTitle("支付");
    pay->addTarget(this, &PlantedHeldScreen::pay, ui::ControlEvent::TouchUpInside);
    view()->addSubview(pay);
    auto collect = ui::Button::buttonWithType(ui::ButtonType::System);
    collect->setFrame({20, 160, 280, 44});
    collect->setName("plantedCollectButton");
    collect->setTitle("领取");
    collect->addTarget(this, &PlantedHeldScreen::collect, ui::ControlEvent::TouchUpInside);
    view()->addSubview(collect);
    record_ = std::make_shared<ui::Label>(ui::Rect{20, 220, 280, 30});
    record_->setName("plantedRecord");
    view()->addSubview(record_);
    setUserLoginStatusDelegate(std::shared_ptr<UIViewControllerLoginStatusDelegate>(shared(this), this));
    showRecord();
  }
  void viewWillAppear(bool animated) override {
    BaseViewController::viewWillAppear(animated);
    showRecord();
  }
  void EventRespondWithUserLoginStatus(unsigned) override { showRecord(); }

 private:
  void pay(ui::Control&) {
    auto request = NetRestDoBaseModel::create<PlantedPayment>();
    request->pamaToken = loginToken();
    request->view = view();
    if (payCancelledWithTheScreen) {
      startScreenRequest(*this, request, platform::Value(), [](PlantedHeldScreen&) { showPaid(); });
      return;
    }
    // Sound: a payment under way outlives its screen, and its result is shown all the same.
    request->modelLoadInfoWithPamaInfo(platform::Value(), [] { showPaid(); }, nullptr);
  }
  static void showPaid() { ui::AlertView::make("支付成功", "", nullptr, "确定")->show(); }

  // The user goes by id among the parameters, not by token: the request layer cannot tell whose
  // the answer is, and the screen keeps it.
  void collect(ui::Control&) {
    auto request = NetRestDoBaseModel::create<PlantedCollect>();
    const std::string asked = plantedUserId();
    startScreenRequest(*this, request, platform::Value(platform::Json{{"UID", asked}}), [asked](PlantedHeldScreen& screen) {
      // Sound: the answer is the user's who asked.
      const std::string owner = screen.keptForWhoeverIsLoggedIn ? plantedUserId() : asked;
      platform::UserDefaults::standard()->setBool(true, collectedKey(owner));
      screen.showRecord();
    });
  }
  void showRecord() {
    if (record_)
      record_->setText(platform::UserDefaults::standard()->boolForKey(collectedKey(plantedUserId())) ? "已领取" : "未领取");
  }

  std::shared_ptr<ui::Label> record_;
};

bool plantedPaymentTaken(sim::MarketplaceState& state) { return !state.collection("plantedpayments").empty(); }

class HeldRepliesPlantedTest : public HeldPassTest {
 protected:
  void SetUp() override {
    HeldPassTest::SetUp();
    marketplace->registerMethod(kPay, "1.0", [](sim::Call& call) {
      call.state.collection("plantedpayments").push_back(call.token);
      return sim::Reply::ok(nlohmann::json::object());
    });
    marketplace->registerMethod(kCollect, "1.0", [](sim::Call&) { return sim::Reply::ok(nlohmann::json::object()); });
  }
  // The planted screen, pushed on the home tab's stack as a screen of the app would be, or in
  // place of its first screen, which a logout leaves there.
  void plant(bool payCancelledWithTheScreen, bool keptForWhoeverIsLoggedIn, bool first = false) {
    beforeRoad = [this, payCancelledWithTheScreen, keptForWhoeverIsLoggedIn, first] {
      auto screen = std::make_shared<PlantedHeldScreen>();
      screen->payCancelledWithTheScreen = payCancelledWithTheScreen;
      screen->keptForWhoeverIsLoggedIn = keptForWhoeverIsLoggedIn;
      const auto shown = ui::CurrentScreen::capture();
      ASSERT_TRUE(shown.navigation);
      if (first) shown.navigation->setViewControllers({screen}, false);
      else shown.navigation->pushViewController(screen, true);
      interpreter->settle();
    };
  }
};

TEST_F(HeldRepliesPlantedTest, APaymentCancelledWithItsScreenAndAnAnswerKeptForWhoeverIsLoggedInAreNamed) {
  HeldRoad payment{"the planted payment", kPay, Login::Buyer, "", "tap plantedPayButton", "3", {Act::Leave}};
  payment.taken = plantedPaymentTaken;
  HeldRoad collect{"the planted collect", kCollect, Login::Buyer, "", "tap plantedCollectButton", "3", {Act::Relogin}};
  collect.mine = "tab 首页; expect plantedRecord \"未领取\"";
  struct Case {
    const char* what;
    bool payCancelledWithTheScreen;
    bool keptForWhoeverIsLoggedIn;
    HeldCase heldCase;
    char rule;  // the rule broken, or 0 for none
  };
  const Case cases[] = {
      {"a payment cancelled with its screen, the user leaving it before the reply", true, false,
       {&payment, Act::Leave, Outcome::Release}, 'm'},
      {"a payment whose result outlives its screen", false, false, {&payment, Act::Leave, Outcome::Release}, 0},
      {"an answer kept for whoever is logged in when it lands, another user logged in meanwhile", false, true,
       {&collect, Act::Relogin, Outcome::Release}, 'u'},
      {"an answer kept for the user who asked", false, false, {&collect, Act::Relogin, Outcome::Release}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    plant(c.payCancelledWithTheScreen, c.keptForWhoeverIsLoggedIn, c.heldCase.act == Act::Relogin);
    expectNamed(walk(c.heldCase), c.rule);
  }
}

}  // namespace
}  // namespace vorn::test
