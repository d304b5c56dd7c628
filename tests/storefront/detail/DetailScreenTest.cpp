/*
 * Runs the offer detail screen against a simulated marketplace and follows an action from the tap
 * or load that starts it to the request sent and the view left behind. A test opens an offer by id
 * and trading mode in a presented navigation flow, then reads the screen's rows, bar items and
 * panels and the requests received. Waiting steps are let through by hand: runPending for queued
 * work, finishAnimations for slides and closings, settle for replies. Footprints stored by one
 * open are the history a later one lists, so the order of opens matters.
 */
#include <algorithm>
#include <string>
#include <utility>

#include "foundation/app/BaseNavigationController.h"
#include "foundation/app/GlobalCoordinator.h"
#include "foundation/app/RoutedScreens.h"
#include "foundation/widgets/BaseButton.h"
#include "foundation/widgets/LoadFailedView.h"
#include "foundation/widgets/WidgetNibs.h"
#include "order/follow/records/OrderListDataModel.h"
#include "order/place/records/OrderConfigModel.h"
#include "platform/outside/Analytics.h"
#include "platform/core/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Gesture.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextView.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Storyboard.h"
#include "search/records/DataSearchModel.h"
#include "platform/ui/TableView.h"
#include "storefront/detail/CommodityAccessoryView.h"
#include "storefront/detail/CommodityDetailViewController.h"
#include "storefront/detail/DetailScenes.h"
#include "foundation/widgets/EquipmentView.h"
#include "foundation/widgets/SingleRollView.h"
#include "foundation/widgets/TotalPriceView.h"
#include "storefront/detail/DetailTest.h"
#include "storefront/records/CollectionModel.h"
#include "sim/MarketplaceState.h"
#include "sim/methods/GoodsMethods.h"
#include "store/DBManger.h"
#include "support/StandInScreens.h"

namespace vorn::test {
namespace {

using platform::Json;

// The trading mode decides which request loads the detail: 1 sends this one, 2 the consignment one
// and 5 the account one, while 3 and 0 send none of them.
constexpr const char* kGuaranteeMethod = "zamet.trade.db.bizoffer.get";
constexpr const char* kConsignmentMethod = "Zamet.trade.bizoffer.detail.get";
constexpr const char* kAccountMethod = "zamet.trade.id.gooddetail.get";
constexpr const char* kFavourite = "zamet.mobileservice.collection.create";

// Seeded offers: a guarantee equipment offer with 3 pictures and 3 signs, an account offer with
// screenshot groups, a consignment gold offer, and a guarantee point-card offer of seller02.
constexpr const char* kEquipment = "YX26010024";
constexpr const char* kAccountOffer = "YX26010003";
constexpr const char* kGold = "YX26010004";
constexpr const char* kSellersOwn = "YX26010045";

class DetailScreenTest : public DetailTest {
 protected:
  // The nibs and scenes have to be registered before open() asks the storyboard for the screen by
  // name.
  void SetUp() override {
    DetailTest::SetUp();
    registerWidgetNibs();
    registerDetailScenes();
    registerStandInScenes();
  }

  // The detail of an offer, pushed as the root of a presented navigation flow, once loaded.
  std::shared_ptr<CommodityDetailViewController> open(const std::string& id, int mode) {
    auto screen = ui::Storyboard::storyboardWithName("Main")->instantiate<CommodityDetailViewController>(
        "CommodityDetailViewController");
    EXPECT_TRUE(screen) << ui::Storyboard::lastError();
    if (!screen) return nullptr;
    auto offer = std::make_shared<DataSearchModel>();
    offer->Id = id;
    offer->ServiceType = mode;
    // The offer goes in before the screen is presented, because the load that starts with the
    // screen takes the id and the mode from it.
    screen->setDetailModel(offer);
    flow = BaseNavigationController::withRoot(screen);
    EXPECT_TRUE(home->presentViewController(flow, false));
    settle();
    return screen;
  }


  // Reads the rows the screen holds after its load rather than working them out afresh, so the
  // result also shows that the reply reached the table's data.
  std::vector<std::vector<long long>> rowTypes(const CommodityDetailViewController& screen) const {
    std::vector<std::vector<long long>> types;
    for (const auto& rows : screen.dataArray) {
      types.emplace_back();
      for (const auto& row : rows) types.back().push_back(row->cellType);
    }
    return types;
  }

  static std::vector<std::string> rightItems(CommodityDetailViewController& screen) {
    std::vector<std::string> names;
    for (const auto& item : screen.navigationItem()->rightBarButtonItems()) names.push_back(item->name());
    return names;
  }

  // Returns as soon as the call does, so it relies on the callback having run by then. A failed
  // read gives the same empty list as an empty history.
  static std::vector<Json> footprints() {
    std::vector<Json> rows;
    DBManger::shareDBManager()->getZujiListWithSuccessCallBack(
        [&](platform::Value list) {
          for (std::size_t i = 0; i < list.count(); ++i) rows.push_back(list[i].json());
        },
        [] {});
    return rows;
  }

  std::shared_ptr<ui::ViewController> top() const { return flow ? flow->topViewController() : nullptr; }

  // The browser is looked up by tag in the window, not in the screen's own view; null is how the
  // tests see that it is closed.
  std::shared_ptr<EquipmentView> browser() const {
    return std::dynamic_pointer_cast<EquipmentView>(window->viewWithTag(CommodityDetailViewController::kEquipmentViewTag));
  }

  // Keeps the navigation stack, and with it the screen, alive during a test. A test that checks
  // the screen's release has to reset it first.
  std::shared_ptr<BaseNavigationController> flow;
};

TEST_F(DetailScreenTest, GuaranteeOfferIsLaidOutAndLeavesOneFootprint) {
  auto screen = open(kEquipment, 1);
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->title(), "商品详情");
  EXPECT_EQ(received(kGuaranteeMethod).size(), 1u);
  EXPECT_EQ(rowTypes(*screen), (std::vector<std::vector<long long>>{{103, 104, 105, 106}, {113}, {107}, {109, 108}}));
  EXPECT_EQ(screen->commodityModel->ServiceType, 1);
  EXPECT_EQ(screen->totalPriceLabel.lock()->text(), screen->commodityModel->Price);
  EXPECT_TRUE(screen->paymentButton.lock()->isEnabled());
  EXPECT_EQ(rightItems(*screen), std::vector<std::string>{"footmarkItem"});  // logged out
  EXPECT_EQ(screen->loadFailView->alpha(), 0);

  auto table = screen->tableView.lock();
  ASSERT_TRUE(table);
  EXPECT_EQ(table->numberOfSections(), 4);
  EXPECT_EQ(table->rectForHeaderInSection(2).height(), 30);
  auto signs = table->cellForRowAtIndexPath({2, 0});
  ASSERT_TRUE(signs);
  EXPECT_EQ(signs->reuseIdentifier(), "CommodityDetailSignsCell");
  EXPECT_EQ(table->rectForRowAtIndexPath({2, 0}).height(), 40);  // three signs, one line

  auto stored = footprints();
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0]["CategoryId"], 4);
  // Content is JSON kept as text inside the row, so a second parse is needed to reach the id and
  // the mode, the two values a load from the history starts from.
  auto content = platform::parseJson(stored[0]["Content"].get<std::string>());
  ASSERT_TRUE(content);
  EXPECT_EQ((*content)["Id"], kEquipment);
  EXPECT_EQ((*content)["ServiceType"], 1);

  // The same offer opened again is not stored twice.
  home->dismissViewControllerAnimated(false);
  // Lets the dismissal finish, so that home is free to present the next flow.
  runPending();
  open(kEquipment, 1);
  EXPECT_EQ(footprints().size(), 1u);
}

// The detail shows the price with two decimals of it as a double, as the goods list's rows and the
// search results do, whether the server writes it as text (every decimal) or as a number.
TEST_F(DetailScreenTest, ThePriceShowsAsTheOffersRowsShowIt) {
  // The rounding cases need a price that still carries its third decimal when it reaches the
  // client; one already cut to two would leave nothing to round.
  marketplace->withState([](sim::MarketplaceState& state) { sim::goods::setPriceDigits(state, sim::goods::PriceDigits::kExact); });
  struct Case {
    long long units;
    const char* shown;
  };
  // Ten thousand units make 1.00. The doubles nearest to 1.005 and 2.675 lie just below the half,
  // so they show as 1.00 and 2.67, while the one nearest to 1.235 lies just above and shows as
  // 1.24. Rounding half up in decimal would give 1.01 and 2.68 for the first two.
  const Case cases[] = {{10050, "1.00"}, {26750, "2.67"}, {12350, "1.24"}, {12345678900, "1234567.89"}, {125000, "12.50"}};
  for (const auto& [offerNo, mode] : {std::pair{kEquipment, 1}, std::pair{kAccountOffer, 5}}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(offerNo) + " at " + std::to_string(c.units));
      // The id is an init-capture because a lambda cannot capture a structured binding such as
      // offerNo before C++20. The price has to change before open(), which loads it.
      marketplace->withState([&, id = std::string(offerNo)](sim::MarketplaceState& state) {
        for (auto& offer : state.collection("offers"))
          if (offer.value("OfferNo", "") == id) offer["UnitPrice"] = c.units;
      });
      auto screen = open(offerNo, mode);
      ASSERT_TRUE(screen->commodityModel);
      EXPECT_EQ(screen->totalPriceLabel.lock()->text(), c.shown);
      home->dismissViewControllerAnimated(false);
      runPending();
    }
  }
}

TEST_F(DetailScreenTest, OffersOfOtherTradingModesLoadNothing) {
  // With no detail request there is no loaded offer, so no footprint is stored and even the
  // footprint item, which logged-out users get on a loaded offer, stays off the bar.
  for (int mode : {3, 0}) {
    SCOPED_TRACE(mode);
    auto screen = open("YX26010023", mode);
    EXPECT_TRUE(marketplace->requestLog().empty() || received(kGuaranteeMethod).empty());
    EXPECT_TRUE(received(kAccountMethod).empty());
    EXPECT_TRUE(received(kConsignmentMethod).empty());
    EXPECT_TRUE(screen->dataArray.empty());
    EXPECT_TRUE(rightItems(*screen).empty());
    home->dismissViewControllerAnimated(false);
    runPending();
  }
  EXPECT_TRUE(footprints().empty());
}

TEST_F(DetailScreenTest, FavouriteItemShowsForLoggedInUsersOnOffersThatCanBeKept) {
  logIn();
  auto account = open(kAccountOffer, 5);
  EXPECT_EQ(rightItems(*account), (std::vector<std::string>{"collectionItem", "footmarkItem"}));
  EXPECT_EQ(account->commodityModel->BizOfferId, kAccountOffer);
  EXPECT_EQ(account->commodityModel->ServiceType, 5);
  // Index 0 is the newest footprint, so this reads the offer just opened: 6 for the account here,
  // 2 for the gold offer further down.
  EXPECT_EQ(footprints().at(0)["CategoryId"], 6);
  home->dismissViewControllerAnimated(false);
  runPending();

  auto gold = open(kGold, 2);
  EXPECT_EQ(rightItems(*gold), std::vector<std::string>{"footmarkItem"});
  EXPECT_EQ(footprints().at(0)["CategoryId"], 2);
  home->dismissViewControllerAnimated(false);
  runPending();

  // This equipment offer comes with an area but no server id, and the favourite item then stays
  // away although the user is logged in.
  answer(kGuaranteeMethod, {{"BizOfferId", "X"}, {"BasicType", 0}, {"AreaId", 10101}, {"Price", "1"}});
  auto noServer = open("X", 1);
  EXPECT_EQ(rightItems(*noServer), std::vector<std::string>{"footmarkItem"});
}

// Three failures give three texts: a null answer shows the screen's general wording, a failed call
// the server-trouble text, and an answer with IsSucceed 0 the server's own ErrorMessage.
TEST_F(DetailScreenTest, FailedLoadsShowTheReasonAndATapLoadsAgain) {
  answer(kConsignmentMethod, nullptr);
  auto screen = open(kGold, 2);
  EXPECT_FALSE(screen->loadFailView->subViewHidden);
  EXPECT_EQ(screen->loadFailView->statusTitle.lock()->text(), "详情获取失败");
  EXPECT_TRUE(screen->dataArray.empty());
  EXPECT_TRUE(footprints().empty());

  sim::Fault down;
  down.status = 3;
  marketplace->setFault(kConsignmentMethod, down);
  // A touch on the failure view sends the same request again, which makes two together with the
  // one from opening.
  screen->loadFailView->touchesBegan({});
  settle();
  EXPECT_EQ(received(kConsignmentMethod).size(), 2u);
  EXPECT_EQ(screen->loadFailView->statusTitle.lock()->text(), "抱歉服务器异常");

  // Drops the prepared failures for the method, so the next touch gets the seeded gold offer and
  // the failure view has to fade out.
  marketplace->clearFaults();
  screen->loadFailView->touchesBegan({});
  settle();
  EXPECT_EQ(rowTypes(*screen).at(0).front(), 102);
  EXPECT_EQ(screen->loadFailView->alpha(), 0);

  home->dismissViewControllerAnimated(false);
  runPending();
  answer(kAccountMethod, {{"IsSucceed", 0}, {"ErrorMessage", "商品已售出"}});
  auto account = open(kAccountOffer, 5);
  EXPECT_EQ(account->loadFailView->statusTitle.lock()->text(), "商品已售出");
}

TEST_F(DetailScreenTest, FavouriteIsSentOnceAndItsAnswerShown) {
  logIn();
  auto screen = open(kEquipment, 1);
  auto item = screen->collectionItem();
  // The item is disabled in the tap itself, not when the reply comes, so there is no gap in which
  // a second request could go out.
  ASSERT_TRUE(item->tap());
  EXPECT_FALSE(item->isEnabled());
  EXPECT_FALSE(item->tap());  // disabled: a second tap sends nothing
  settle();
  auto sent = received(kFavourite);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]["CategoryId"], 4);
  auto content = platform::parseJson(sent[0]["Content"].get<std::string>());
  EXPECT_EQ((*content)["productid"], kEquipment);
  // A semicolon follows each sign id, the last one included: 3, 8 and 9 give "3;8;9;".
  EXPECT_EQ((*content)["sigh"], "3;8;9;");
  EXPECT_EQ(warning(), "收藏成功");
  EXPECT_EQ(item->image()->name(), "CollectionButton_Seleted");
  EXPECT_FALSE(item->isEnabled());

  // Time moves on between answers, so that a message still showing is not mistaken for the next
  // one.
  clock().advance(3);
  runPending();
  home->dismissViewControllerAnimated(false);
  runPending();
  auto again = open(kEquipment, 1);
  // A new screen starts with the normal picture although the offer is already kept; it learns that
  // from the reply to a tap. That reply enables the item again, whereas a success leaves it
  // disabled.
  EXPECT_EQ(again->collectionItem()->image()->name(), "CollectionButton_Normal");
  ASSERT_TRUE(again->collectionItem()->tap());
  settle();
  EXPECT_EQ(warning(), "已在您的收藏夹中");
  EXPECT_TRUE(again->collectionItem()->isEnabled());

  clock().advance(3);
  runPending();
  // For code 3 the text shown does not come from the reply's message.
  answer(kFavourite, {{"code", 3}, {"message", ""}});
  ASSERT_TRUE(again->collectionItem()->tap());
  settle();
  EXPECT_EQ(warning(), "你已收藏过了");
}

TEST_F(DetailScreenTest, BuyingAnAccountAsksALoggedOutUserToLogIn) {
  auto screen = open(kAccountOffer, 5);
  ASSERT_TRUE(screen->paymentButton.lock()->tap());
  runPending();
  auto presented = flow->presentedViewController();
  ASSERT_TRUE(presented);
  auto login = std::dynamic_pointer_cast<ui::NavigationController>(presented);
  ASSERT_TRUE(login);
  EXPECT_EQ(login->viewControllers().front()->storyboardIdentifier(), "loginController");
  // The login is presented over the flow and not pushed onto it, so the detail is still on top of
  // its own stack once the login closes. The equipment offer in the next test reaches the order
  // form without a login.
  EXPECT_EQ(top(), screen);
}

TEST_F(DetailScreenTest, BuyingOpensTheOrderFormAndTheCreatedOrderGoesOnToPayment) {
  auto screen = open(kEquipment, 1);
  ASSERT_TRUE(screen->paymentButton.lock()->tap());
  runPending();
  auto form = std::dynamic_pointer_cast<OrderFillScreen>(top());
  ASSERT_TRUE(form);
  EXPECT_EQ(top()->storyboardIdentifier(), "OrderFillViewController");
  ASSERT_TRUE(form->model);
  EXPECT_EQ(form->model->BizOfferId.stringValue(), kEquipment);
  EXPECT_EQ(form->model->ServiceType.intValue(), 1);
  EXPECT_EQ(form->model->singlePrice, Money::parse(*screen->commodityModel->Price));
  // An id missing from the detail becomes "unset" in these comparisons, so it cannot match a form
  // that lacks the id as well.
  EXPECT_EQ(form->model->GameId.stringValue(), screen->commodityModel->GameId.value_or("unset"));
  EXPECT_EQ(form->model->AreaId.stringValue(), screen->commodityModel->AreaId.value_or("unset"));
  EXPECT_EQ(form->model->ServiceId.stringValue(), screen->commodityModel->ServerId.value_or("unset"));
  // The records hold other kinds besides events, so they are filtered. Comparing the whole list
  // also proves that one purchase tap is counted once.
  std::vector<std::string> events;
  for (const auto& record : platform::outside::LocalAnalytics::shared()->records())
    if (record.kind == "event") events.push_back(record.name);
  EXPECT_EQ(events, std::vector<std::string>{"kUMGameEquipmentDetailBuyClick"});

  auto order = std::make_shared<OrderListDataModel>();
  order->Id = "DD1";
  ASSERT_TRUE(form->pushPayVC);
  // Calls the form's callback directly, in place of creating an order. The payment screen takes
  // the form's place in the stack, so going back from it leads to the detail and not to a form
  // already used.
  form->pushPayVC(order);
  runPending();
  ASSERT_EQ(flow->viewControllers().size(), 2u);
  EXPECT_EQ(flow->viewControllers()[0], screen);
  auto pay = std::dynamic_pointer_cast<OrderDetailScreen>(top());
  ASSERT_TRUE(pay);
  EXPECT_EQ(pay->listModel, order);
  EXPECT_TRUE(pay->isImmediatelyPay);
}

TEST_F(DetailScreenTest, PictureBrowserReopensWhereItWasClosedAndBuysAfterClosing) {
  auto screen = open(kEquipment, 1);
  auto table = screen->tableView.lock();
  ASSERT_TRUE(table->tapRow({0, 0}));
  runPending();
  auto opened = browser();
  ASSERT_TRUE(opened);
  EXPECT_EQ(opened->indexLabel->text(), "1");
  EXPECT_EQ(platform::Application::shared()->statusBarStyle(), 1);
  ui::TapGestureRecognizer tap;
  // The browser is closed from the third of three pictures. The screen keeps that place in
  // imageIndex as the number shown, counted from 1, and the next opening starts from it.
  opened->find<SingleRollView>("page3")->handleSingleTap(tap);
  finishAnimations();
  EXPECT_FALSE(browser());
  EXPECT_EQ(screen->imageIndex, 3);

  ASSERT_TRUE(table->tapRow({0, 0}));
  runPending();
  ASSERT_TRUE(browser());
  EXPECT_EQ(browser()->indexLabel->text(), "3");

  // The bottom bar's buy button with the browser still up closes it first.
  ASSERT_TRUE(screen->paymentButton.lock()->tap());
  // The browser is still up right after the tap: the order form waits for the closing animation to
  // end, so it is not pushed underneath an open browser.
  EXPECT_TRUE(browser());
  finishAnimations();
  EXPECT_FALSE(browser());
  EXPECT_EQ(top()->storyboardIdentifier(), "OrderFillViewController");
}

TEST_F(DetailScreenTest, OwnOfferCannotBeBoughtUntilABuyableOneIsChosenFromTheHistory) {
  open(kEquipment, 1);  // leaves a footprint to come back to
  home->dismissViewControllerAnimated(false);
  runPending();
  // This is the id the reply below gives as PostUserId, which makes the offer the user's own.
  logIn("10002");
  answer(kGuaranteeMethod, {{"BizOfferId", kSellersOwn},
                      {"BasicType", 0},
                      {"Price", "9.50"},
                      {"PostUserId", 10002},
                      {"TCImagePaths", {{{"OriginalUrl", "http://pictures/1.png"}}}}});
  auto screen = open(kSellersOwn, 1);
  // The prepared reply answers for the method and not for one offer, so it has to go before the
  // history asks for the other one; otherwise that load would bring the user's own offer again.
  marketplace->clearFaults();
  EXPECT_EQ(rowTypes(*screen).at(0).front(), 101);
  EXPECT_FALSE(screen->paymentButton.lock()->isEnabled());
  auto table = screen->tableView.lock();
  std::string error;
  // The status row takes row 0 here, which moves the title row with the picture to row 1.
  ASSERT_TRUE(table->tapRow({0, 1}, &error)) << error;
  runPending();
  ASSERT_TRUE(browser());
  // The browser carries a buy button of its own, which has to follow the same rule as the one in
  // the bottom bar.
  EXPECT_FALSE(browser()->totalPriceView()->paymentButton.lock()->isEnabled());
  browser()->dismissEquipmentViewCompletion(nullptr);
  finishAnimations();

  // The history lists the offers, newest first; choosing one closes the sheet, then loads it.
  ASSERT_TRUE(screen->footmarkItem()->tap());
  runPending();
  EXPECT_FALSE(screen->footmarkItem()->isEnabled());
  auto panel = screen->commodityAccessoryView;
  EXPECT_FALSE(panel->isHidden());
  ASSERT_EQ(panel->dataSource.size(), 2u);
  EXPECT_EQ(panel->dataSource[0]->detailModel->Id.stringValue(), kSellersOwn);
  EXPECT_EQ(panel->dataSource[1]->detailModel->Id.stringValue(), kEquipment);
  // The two requests so far come from the two open() calls. The count stays at 2 through the tap
  // and the queued work, and reaches 3 once the sheet has slid away and the chosen offer loads.
  ASSERT_TRUE(panel->tableView.lock()->tapRow({0, 1}));
  EXPECT_TRUE(received(kGuaranteeMethod).size() == 2u);  // nothing sent before the panel closed
  runPending();
  EXPECT_EQ(received(kGuaranteeMethod).size(), 2u) << "it slides away first";
  finishAnimations();
  settle();
  EXPECT_TRUE(panel->isHidden());
  EXPECT_TRUE(screen->commodityAccessoryBottomView->isHidden());
  EXPECT_EQ(screen->commodityAccessoryBottomView->alpha(), 0.5);
  EXPECT_EQ(received(kGuaranteeMethod).size(), 3u);
  EXPECT_EQ(screen->commodityModel->BizOfferId, kEquipment);
  EXPECT_TRUE(screen->paymentButton.lock()->isEnabled());
  EXPECT_TRUE(screen->footmarkItem()->isEnabled());
  // A place among the old offer's pictures means nothing for the new one, so the index is back at
  // 0.
  EXPECT_EQ(screen->imageIndex, 0);
}

TEST_F(DetailScreenTest, HistoryLeavesGameLevelFootprintsOut) {
  // This footprint has a game's id and name but no offer Id, so a history row made from it would
  // have nothing to load.
  DBManger::shareDBManager()->cacheZujiWith(Json{{"gm", "101"}, {"gameName", "阿露娜远航"}}, 3);
  auto screen = open(kGold, 2);
  screen->showFootmarkView();
  runPending();
  ASSERT_EQ(screen->commodityAccessoryView->dataSource.size(), 1u);
  EXPECT_EQ(screen->commodityAccessoryView->dataSource[0]->detailModel->Id.stringValue(), kGold);
  EXPECT_EQ(screen->commodityAccessoryView->accessoryViewTitle.lock()->text(), "历史记录");
  const double height = screen->view()->bounds().height();
  // The open sheet covers the lower 70 percent: in a view 600 points high its top would be at 180.
  // Once closed, its top lies on the view's bottom edge, just out of sight.
  EXPECT_NEAR(screen->commodityAccessoryView->frame().y(), height * 0.3, 1e-9);

  // A tap on the backdrop slides the sheet away and gives the footprint item back.
  screen->cmmodityAccessoryBottomViewClick();
  finishAnimations();
  EXPECT_TRUE(screen->commodityAccessoryView->isHidden());
  EXPECT_NEAR(screen->commodityAccessoryView->frame().y(), height, 1e-9);
  EXPECT_TRUE(screen->commodityAccessoryBottomView->isHidden());
  EXPECT_TRUE(screen->footmarkItem()->isEnabled());
}

// The history reads the footprints of every offer category the detail asks for: gold (2),
// equipment (4), accounts (6) and every other kind, point cards among them (8).
TEST_F(DetailScreenTest, HistoryListsOfferFootprintsOfEveryKind) {
  struct Case {
    long long category;
    const char* id;
  };
  const Case kCases[] = {{2, "YXGOLD"}, {4, "YXEQUIP"}, {6, "YXACCOUNT"}, {8, "YXCARD"}};
  for (const auto& c : kCases) {
    DBManger::shareDBManager()->cacheZujiWith(Json{{"Id", c.id}, {"ServiceType", 1}, {"Name", c.id}}, c.category);
    // A step of the clock after each write keeps the stored times apart, since the history is
    // ordered by them.
    clock().advance(1);
  }
  auto screen = open(kEquipment, 1);
  screen->showFootmarkView();
  runPending();
  std::vector<std::string> listed;
  for (const auto& record : screen->commodityAccessoryView->dataSource) listed.push_back(record->detailModel->Id.stringValue());
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.category);
    EXPECT_NE(std::find(listed.begin(), listed.end(), c.id), listed.end());
  }
  // Finding the four ids would not reveal an entry listed twice; the count does.
  EXPECT_EQ(listed.size(), 5u) << "the four and the offer just opened";
}

// A history row is 82 points high; one whose title needs more lines grows by them.
TEST_F(DetailScreenTest, HistoryRowsGrowWithTheirTitles) {
  const std::string kLong = "【官方直售】+12 寒霜战刃 附魔完成 全服仅此一把 附带稀有宝石三颗与传说级饰品两件 可议价";
  DBManger::shareDBManager()->cacheZujiWith(Json{{"Id", "YXLONG"}, {"ServiceType", 1}, {"Name", kLong}}, 4);
  clock().advance(1);
  DBManger::shareDBManager()->cacheZujiWith(Json{{"Id", "YXSHORT"}, {"ServiceType", 1}, {"Name", "金币"}}, 2);
  clock().advance(1);
  auto screen = open(kEquipment, 1);
  screen->showFootmarkView();
  runPending();
  auto table = screen->commodityAccessoryView->tableView.lock();
  ASSERT_TRUE(table);
  const auto& records = screen->commodityAccessoryView->dataSource;
  // A record's position in dataSource is also its row in the table, so one index serves both. The
  // offer opened by this test is listed too, but no height is checked for it.
  for (std::size_t row = 0; row < records.size(); ++row) {
    const std::string name = records[row]->detailModel->Name.stringValue();
    SCOPED_TRACE(name);
    const double height = table->rectForRowAtIndexPath(ui::IndexPath::indexPathForRow(static_cast<long>(row), 0)).height();
    if (name == kLong) {
      EXPECT_GT(height, 82) << "three lines of title";
    } else if (name == "金币") {
      EXPECT_EQ(height, 82);
    }
  }
}

// When loads overlap (a reload, or another offer chosen, before the first reply came), only the
// reply of the latest one is shown, whatever order the replies come in.
TEST_F(DetailScreenTest, OnlyTheLatestOfOverlappingLoadsIsShown) {
  struct Case {
    const char* first;
    int firstMode;
    const char* firstMethod;
  };
  // Both first offers load through a method other than the gold offer's, so holding the next reply
  // of firstMethod cannot catch the gold request as well.
  const Case kCases[] = {{kEquipment, 1, kGuaranteeMethod}, {kAccountOffer, 5, kAccountMethod}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.first);
    auto screen = open(c.first, c.firstMode);
    ASSERT_TRUE(screen->commodityModel);
    // The hold has to be set before the reload it is meant to catch. The check of held() then
    // confirms that the reply is waiting; without that the loads would not overlap and the test
    // would prove nothing.
    auto hold = holdNext(c.firstMethod);
    screen->touchViewLoadDataAgain();  // the slow reload of the first offer
    ASSERT_TRUE(held(hold));
    auto gold = std::make_shared<DataSearchModel>();
    gold->Id = kGold;
    gold->ServiceType = 2;
    screen->setDetailModel(gold);
    screen->touchViewLoadDataAgain();
    // Lets the gold offer's reply in while the held one stays out, so the older request is the
    // last to be answered.
    settle(hold);
    hold.release();  // the first offer's reply comes last
    settle();
    EXPECT_EQ(screen->commodityModel->BizOfferId, kGold);
    EXPECT_EQ(screen->totalPriceLabel.lock()->text(), "60.00");
    EXPECT_EQ(screen->commodityModel->BasicType, 1) << "the gold offer's rows, not the first offer's";
    home->dismissViewControllerAnimated(false);
    runPending();
  }
}

TEST_F(DetailScreenTest, SignsAndDescriptionRowsOpenTheirCards) {
  auto screen = open(kEquipment, 1);
  auto table = screen->tableView.lock();
  auto panel = screen->commodityAccessoryView;
  ASSERT_TRUE(table->tapRow({2, 0}));
  runPending();
  EXPECT_EQ(panel->type, 1);
  EXPECT_EQ(panel->accessoryViewTitle.lock()->text(), "帐号保障服务");
  // The cards use the scroll view and the history uses the table of the same panel, so the one not
  // in use has to be hidden.
  EXPECT_TRUE(panel->tableView.lock()->isHidden());
  auto scroller = panel->signInfoScrollView.lock();
  EXPECT_EQ(scroller->find<ui::Label>("signKey0")->text(), "担保交易");
  // Three signs make six views, two for each.
  EXPECT_EQ(scroller->subviews().size(), 6u);
  EXPECT_EQ(panel->cornerRadius(), 8);
  EXPECT_EQ(panel->transform(), ui::AffineTransform::identity());

  screen->cmmodityAccessoryBottomViewClick();
  finishAnimations();
  EXPECT_TRUE(panel->isHidden());
  // Alpha and transform are back at their resting values once the panel is hidden. The panel is
  // used again for the next card, which a leftover value would show faded or out of place.
  EXPECT_EQ(panel->alpha(), 1);
  EXPECT_EQ(panel->transform(), ui::AffineTransform::identity());

  ASSERT_TRUE(table->tapRow({1, 0}));
  runPending();
  EXPECT_EQ(panel->accessoryViewTitle.lock()->text(), "商品描述");
  auto describe = scroller->find<ui::TextView>("sellerDescribeText");
  ASSERT_TRUE(describe) << "a text view, which scrolls a long description";
  EXPECT_EQ(describe->text(), *screen->commodityModel->Content);
  EXPECT_FALSE(describe->isEditable());
  EXPECT_EQ(describe->textColor(), ui::Color::rgb255(37, 37, 37));
  EXPECT_EQ(scroller->contentSize().height, describe->frame().maxY()) << "the card reaches the whole text view";

  // Even an empty list of signs has to clear away the description left from the card before.
  panel->configAccessoryViewWithSignArray({});
  EXPECT_EQ(scroller->contentSize().height, 20);
  EXPECT_TRUE(scroller->subviews().empty());
}

TEST_F(DetailScreenTest, StatusRowLeadsHomeAndTheScreenGoes) {
  auto tabs = std::make_shared<ui::TabBarController>();
  tabs->setViewControllers({std::make_shared<ui::ViewController>(), std::make_shared<ui::ViewController>()});
  // Starting on the second tab makes the final index of 0 a real switch.
  tabs->setSelectedIndex(1);
  GlobalCoordinator::sharedInstance()->MainTabBarController = tabs;
  answer(kGuaranteeMethod, {{"BizOfferId", "X"}, {"BasicType", 0}, {"NotBuyStatus", 4}, {"Price", "1"}});
  // A strong pointer here would itself keep the screen alive, so the test holds a weak one and
  // drops flow before the last check. A cycle through one of the screen's callbacks or panels
  // would then show as a pointer that has not expired.
  std::weak_ptr<CommodityDetailViewController> weak = open("X", 1);
  ASSERT_TRUE(weak.lock()->tableView.lock()->tapRow({0, 0}));
  runPending();
  EXPECT_EQ(tabs->selectedIndex(), 0u);
  EXPECT_FALSE(home->presentedViewController());
  flow.reset();
  runPending();
  EXPECT_TRUE(weak.expired());
}

}  // namespace
}  // namespace vorn::test
