#pragma once

#include <memory>
#include <string>
#include <vector>

#include "catalogue/MarketTest.h"
#include "foundation/app/BaseNavigationController.h"
#include "foundation/app/GlobalCoordinator.h"
#include "foundation/app/RoutedScreens.h"
#include "foundation/kit/TopAlertView.h"
#include "foundation/widgets/WidgetNibs.h"
#include "order/follow/records/OrderListDataModel.h"
#include "order/place/form/OrderFillViewController.h"
#include "order/place/records/OrderConfigModel.h"
#include "order/place/scenes/OrderPlaceScenes.h"
#include "platform/http/HttpClient.h"
#include "platform/ui/AlertStack.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"
#include "session/NetCenter.h"
#include "sim/MarketplaceState.h"
#include "store/DBManger.h"

namespace vorn::test {

// The local marketplace with its web pages, and a key window whose root is a navigation stack
// over a plain home screen, from which the order placement screens are pushed or presented.
// Header only.
class PlaceScreenTest : public MarketTest {
 protected:
  void SetUp() override {
    MarketTest::SetUp();
    registerWidgetNibs();
    registerOrderPlaceScenes();
    registerRoutedScenes();
    marketplace->withState([](sim::MarketplaceState& state) {
      for (const auto& page : state.collection("webpages"))
        ui::WebPages::registerPage(page.value("Address", ""),
                                   {.title = page.value("Title", ""), .redirect = page.value("Redirect", "")});
    });
    root = std::make_shared<ui::ViewController>();
    nav = BaseNavigationController::withRoot(root);
    window = ui::Window::makeKeyWindowWithRoot(nav);
    runPending();
  }
  void TearDown() override {
    form.reset();
    window.reset();
    nav.reset();
    root.reset();
    MarketTest::TearDown();
  }

  // Lets requests in flight end and what they start run, without moving the clock.
  void settle() {
    for (int round = 0; round < 4; ++round) {
      ASSERT_TRUE(runUntil([] { return platform::http::HttpClient::shared()->runningCount() == 0; }));
      runPending();
    }
  }
  std::string warning() const {
    for (const auto& view : window->subviews())
      if (auto bar = std::dynamic_pointer_cast<TopAlertView>(view)) return bar->message();
    return "";
  }
  void dismissWarning() {
    clock().advance(3);
    runPending();
  }
  // The message of the top alert, or "".
  static std::string alertMessage() {
    auto alert = std::dynamic_pointer_cast<ui::AlertView>(ui::AlertStack::top());
    return alert ? alert->message() : std::string();
  }
  static std::string alertTitle() {
    auto alert = ui::AlertStack::top();
    return alert ? alert->title() : std::string();
  }
  void answerAlert(const std::string& button) {
    std::string error;
    ASSERT_TRUE(ui::AlertStack::answer(button, &error)) << error;
    runPending();
  }

  // Logs a seeded user in on the marketplace and in the app ("10001" buyer01, "10002" seller02).
  void logIn(const std::string& userId = "10001") {
    std::string token, name;
    marketplace->withState([&](sim::MarketplaceState& state) {
      token = state.logIn(userId);
      if (auto* user = state.userById(userId)) name = user->value("UserName", "");
    });
    NetCenter::defaultCenter()->cacheLoginStatusWithLoginToken(token, name, userId);
    settle();
  }

  // Opens the order form of an offer as the goods detail does.
  std::shared_ptr<OrderFillViewController> openForm(const char* offer, int mode, const char* game, const char* area,
                                                    const char* server, double price) {
    auto model = std::make_shared<OrderConfigModel>();
    model->BizOfferId = offer;
    model->ServiceType = mode;
    model->GameId = game;
    model->AreaId = area;
    model->ServiceId = server;
    model->singlePrice = price;
    form = ui::Storyboard::storyboardWithName("Main")->instantiate<OrderFillViewController>("OrderFillViewController");
    EXPECT_NE(form, nullptr);
    form->model = model;
    form->pushPayVC = [this](const std::shared_ptr<OrderListDataModel>& order) { handedOver.push_back(order); };
    nav->pushViewController(form, false);
    settle();
    return form;
  }

  template <class Cell>
  std::shared_ptr<Cell> cellOf(const std::shared_ptr<ui::TableView>& table, long section, long row) {
    const auto path = ui::IndexPath::indexPathForRow(row, section);
    table->scrollToRowAtIndexPath(path, ui::TableViewScrollPosition::None, false);
    return std::dynamic_pointer_cast<Cell>(table->cellForRowAtIndexPath(path));
  }
  // The flow presented over the stack, its root, or none.
  std::shared_ptr<ui::ViewController> presentedRoot() const {
    auto presented = nav->presentedViewController();
    auto flow = std::dynamic_pointer_cast<ui::NavigationController>(presented);
    return flow ? flow->topViewController() : presented;
  }
  template <class Screen>
  std::shared_ptr<Screen> presented() const {
    return std::dynamic_pointer_cast<Screen>(presentedRoot());
  }
  template <class Screen>
  std::shared_ptr<Screen> top() const {
    return std::dynamic_pointer_cast<Screen>(nav->topViewController());
  }

  std::shared_ptr<ui::ViewController> root;
  std::shared_ptr<BaseNavigationController> nav;
  std::shared_ptr<ui::Window> window;
  std::shared_ptr<OrderFillViewController> form;
  std::vector<std::shared_ptr<OrderListDataModel>> handedOver;
};

}  // namespace vorn::test
