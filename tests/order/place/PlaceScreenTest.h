#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/app/BaseNavigationController.h"
#include "foundation/Money.h"
#include "foundation/app/RoutedScreens.h"
#include "foundation/widgets/WidgetNibs.h"
#include "order/follow/records/OrderListDataModel.h"
#include "order/place/form/OrderFillViewController.h"
#include "order/place/records/OrderConfigModel.h"
#include "order/place/scenes/OrderPlaceScenes.h"
#include "platform/ui/AlertStack.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"
#include "platform/ui/WebView.h"
#include "sim/MarketplaceState.h"
#include "session/NetCenter.h"
#include "store/DBManger.h"
#include "support/ScreenTest.h"
#include "support/StandInScreens.h"

namespace vorn::test {

// The screen fixture with the order placement scenes and the marketplace's web pages, and a
// navigation stack presented over the home screen, onto which the order form is pushed as the
// goods detail pushes it. Header only.
class PlaceScreenTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    registerWidgetNibs();
    registerOrderPlaceScenes();
    registerStandInScenes();
    marketplace->withState([](sim::MarketplaceState& state) {
      for (const auto& page : state.collection("webpages"))
        ui::WebPages::registerPage(page.value("Address", ""),
                                   {.title = page.value("Title", ""), .redirect = page.value("Redirect", "")});
    });
    root = std::make_shared<ui::ViewController>();
    nav = present(root);
  }
  void TearDown() override {
    form.reset();
    nav.reset();
    root.reset();
    ScreenTest::TearDown();
  }

  // Answers the top alert with the button of that title.
  void answerAlert(const std::string& button) {
    std::string error;
    ASSERT_TRUE(ui::AlertStack::answer(button, &error)) << error;
    runPending();
  }

  // Opens the order form of an offer as the goods detail does; its requests wait on `hold` where
  // one is given.
  std::shared_ptr<OrderFillViewController> openForm(const char* offer, int mode, const char* game, const char* area,
                                                    const char* server, const char* price,
                                                    const sim::Hold* hold = nullptr) {
    auto model = std::make_shared<OrderConfigModel>();
    model->BizOfferId = offer;
    model->ServiceType = mode;
    model->GameId = game;
    model->AreaId = area;
    model->ServiceId = server;
    model->singlePrice = Money::parse(price).value_or(Money());
    form = ui::Storyboard::storyboardWithName("Main")->instantiate<OrderFillViewController>("OrderFillViewController");
    EXPECT_NE(form, nullptr);
    form->model = model;
    form->pushPayVC = [this](const std::shared_ptr<OrderListDataModel>& order) { handedOver.push_back(order); };
    nav->pushViewController(form, false);
    if (hold) settle(*hold);
    else settle();
    return form;
  }

  // The row's cell, scrolled into view as a user would.
  template <class Cell>
  std::shared_ptr<Cell> cellOf(const std::shared_ptr<ui::TableView>& table, long section, long row) {
    const auto path = ui::IndexPath::indexPathForRow(row, section);
    table->scrollToRowAtIndexPath(path, ui::TableViewScrollPosition::None, false);
    return std::dynamic_pointer_cast<Cell>(table->cellForRowAtIndexPath(path));
  }
  // The screen at the end of the presentations over the stack.
  std::shared_ptr<ui::ViewController> outermost() const {
    std::shared_ptr<ui::ViewController> screen = nav;
    while (screen->presentedViewController()) screen = screen->presentedViewController();
    if (auto stack = std::dynamic_pointer_cast<ui::NavigationController>(screen)) return stack->topViewController();
    return screen;
  }
  template <class Screen>
  std::shared_ptr<Screen> presented() const {
    return std::dynamic_pointer_cast<Screen>(outermost());
  }

  std::shared_ptr<ui::ViewController> root;
  std::shared_ptr<BaseNavigationController> nav;
  std::shared_ptr<OrderFillViewController> form;
  std::vector<std::shared_ptr<OrderListDataModel>> handedOver;
};

}  // namespace vorn::test
