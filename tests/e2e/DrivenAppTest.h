#pragma once

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RunningAppTest.h"
#include "foundation/app/GlobalCoordinator.h"
#include "platform/core/DeploySettings.h"
#include "platform/core/Json.h"
#include "platform/drive/Driver.h"
#include "platform/outside/Alipay.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "session/NetCenter.h"
#include "sim/MarketplaceState.h"
#include "sim/methods/OrderFollowMethods.h"

namespace vorn::test {

// The running app driven through the vorn interpreter (on the manual clock) with what cases of a
// table of mended faults need: a seeded user logged in, orders and offers opened by their app
// links, screens pushed in front, the marketplace's state changed and its requests read, and
// Alipay's answers made. Header only.
class DrivenAppTest : public RunningAppTest {
 public:
  using RunningAppTest::launch;
  using RunningAppTest::marketplace;
  using RunningAppTest::quit;
  using RunningAppTest::run;
  using AppTest::home;
  using AppTest::runUntil;
  using Json = platform::Json;
  using LocalAlipay = platform::outside::LocalAlipay;
  void SetUp() override {
    RunningAppTest::SetUp();
    launch();
    run("swipe scrollView left; swipe scrollView left; swipe scrollView left");
  }

  // buyer01 logs in on the login screen, presented over the screen shown.
  void logIn() { run("include " VORN_SCRIPTS "/scripts/include/buyer-login.vorn"); }
  std::string show() { return run("show"); }
  // An order opened as a payment code opens it: its detail, with the instruction to pay.
  std::string openOrder(const std::string& orderId, int serviceType) {
    run("open \"bVorn://LoKitQR?OrderId=" + orderId + "&ServiceType=" + std::to_string(serviceType) + "\"");
    return show();
  }
  std::string openOffer(const std::string& offerId, int serviceType) {
    run("open \"bVorn://GoodDetail?id=" + offerId + "&ServiceType=" + std::to_string(serviceType) + "\"");
    return show();
  }
  using RunningAppTest::sent;
  void change(const std::function<void(sim::MarketplaceState&)>& edit) { marketplace->withState(edit); }
  void setOrder(const std::string& orderId, const char* key, const Json& value) {
    change([&](sim::MarketplaceState& state) { (*sim::orders::find(state, orderId))[key] = value; });
  }
  void setOffer(const std::string& offerId, const char* key, const Json& value) {
    change([&](sim::MarketplaceState& state) {
      for (auto& offer : state.collection("offers"))
        if (offer["OfferNo"] == offerId) offer[key] = value;
    });
  }
  void answerWith(const std::string& method, const Json& bizResult) {
    sim::Fault fault;
    fault.body = platform::jsonText({{"Status", 0}, {"BizResult", bizResult}});
    marketplace->setFault(method, fault);
  }
  template <class T>
  std::shared_ptr<T> onScreen(const std::string& name) const {
    return ui::Driver::findOnScreen<T>(name);
  }
  // The text field of a table row on screen.
  std::shared_ptr<ui::TextField> fieldOfRow(long section, long row, const char* name) {
    auto table = onScreen<ui::TableView>("tableView");
    if (!table) return nullptr;
    const auto path = ui::IndexPath::indexPathForRow(row, section);
    table->scrollToRowAtIndexPath(path, ui::TableViewScrollPosition::None, false);
    auto cell = table->cellForRowAtIndexPath(path);
    return cell ? cell->find<ui::TextField>(name) : nullptr;
  }
  // The navigation container in front: the selected tab's, or the last one presented over it.
  static std::shared_ptr<ui::NavigationController> frontNavigation() {
    std::shared_ptr<ui::ViewController> front = GlobalCoordinator::sharedInstance()->MainTabBarController->selectedViewController();
    std::shared_ptr<ui::NavigationController> navigation;
    for (; front; front = front->presentedViewController())
      if (auto container = std::dynamic_pointer_cast<ui::NavigationController>(front)) navigation = container;
    return navigation;
  }
  // Pushes a scene in front, as the home page's actions and the lists do.
  void push(const std::string& storyboard, const std::string& id,
            const std::function<void(ui::ViewController&)>& prepare) {
    auto screen = ui::Storyboard::storyboardWithName(storyboard)->instantiateViewControllerWithIdentifier(id);
    ASSERT_TRUE(screen) << ui::Storyboard::lastError();
    prepare(*screen);
    auto navigation = frontNavigation();
    ASSERT_TRUE(navigation);
    navigation->pushViewController(screen, false);
    run("wait 1");
  }
  static std::string alipayScheme() { return platform::DeploySettings::shared()->string("outside.alipayScheme"); }
  static std::string weChatAppId() { return platform::DeploySettings::shared()->string("outside.weChatAppId"); }
  // Alipay's return for a paid order string: its result text names the trade number paid.
  static std::string alipayReturn(const std::string& status, const std::string& tradeNumber) {
    return LocalAlipay::returnURL(alipayScheme(), "safepay", status, "",
                                  "out_trade_no=\"" + tradeNumber + "\"&total_fee=\"0.69\"&success=\"true\"");
  }
  // The trade number of the order string last handed to Alipay ("" for none).
  static std::string handedTradeNumber() {
    auto alipay = LocalAlipay::installed();
    if (!alipay || alipay->calls().empty()) return "";
    return platform::outside::Alipay::tradeNumberOf(alipay->calls().back().url).value_or("");
  }
  // The label's text in what `show` printed ("" when there is none).
  static std::string labelText(const std::string& shown, const std::string& name) {
    const std::string key = "Label " + name + " \"";
    const auto at = shown.find(key);
    if (at == std::string::npos) return "";
    const auto begin = at + key.size();
    return shown.substr(begin, shown.find('"', begin) - begin);
  }
};

// One case of a table of faults: its name (the test's) and what it runs on the fixture.
template <class Fixture>
struct AppCase {
  const char* name;
  void (*run)(Fixture& test);
};
template <class Fixture>
void PrintTo(const AppCase<Fixture>& fault, std::ostream* out) {
  *out << fault.name;
}

}  // namespace vorn::test
