/*
 * Drives the whole home screen against a simulated marketplace. A test first prepares what the
 * marketplace, the camera or the stored defaults will say, opens the screen, acts through the
 * driver, a pull-down or a notification, and lets pending work finish before it looks at rows, the
 * navigation stack, alerts or painted pixels. Preparing comes first where the opening itself is
 * tested, because opening already asks for the layout. For another start within one test, the
 * fixture's reference is dropped and closeHome() called before opening again; the stored layout
 * and the list of received requests carry over.
 */
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "HomeTest.h"
#include "foundation/app/BaseWebViewController.h"
#include "foundation/app/RoutedScreens.h"
#include "foundation/kit/UIKitHelper.h"
#include "platform/core/Application.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/UserDefaults.h"
#include "platform/drive/Driver.h"
#include "platform/drive/ScreenPainter.h"
#include "platform/ui/AlertStack.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImagePickerController.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Refresh.h"
#include "platform/ui/RemoteImage.h"
#include "platform/ui/TableView.h"
#include "sim/MarketplaceState.h"
#include "support/PicturesOnScreen.h"
#include "sim/methods/AppMethods.h"
#include "storefront/home/IndexCellConfig.h"
#include "storefront/home/IndexModuleDataModel.h"
#include "storefront/home/IndexStartViewController.h"

namespace vorn::test {
namespace {

using platform::Json;
using Rows = std::vector<std::vector<std::string>>;

class HomeScreenTest : public HomeTest {
 protected:
  // The fixture's reference to the screen is dropped before the base class tears down its
  // surroundings.
  void TearDown() override {
    home.reset();
    HomeTest::TearDown();
  }
  // A failed assertion ends only this helper, not the test that called it, so the test would carry
  // on with a null screen.
  void open() {
    home = openHome();
    ASSERT_NE(home, nullptr);
  }
  // The rows the table shows, as the class names of its cells, by section.
  Rows shownRows() {
    // Reloads first so that the counts match the current model. Each row is then scrolled into
    // view before its cell is asked for, because a table has cells only for rows on show; a row
    // still without one appears as an empty name.
    auto table = home->tableView();
    table->reloadData();
    Rows rows;
    for (long section = 0; section < table->numberOfSections(); ++section) {
      rows.emplace_back();
      for (long row = 0; row < table->numberOfRowsInSection(section); ++row) {
        const auto path = ui::IndexPath::indexPathForRow(row, section);
        table->scrollToRowAtIndexPath(path, ui::TableViewScrollPosition::None, false);
        auto cell = table->cellForRowAtIndexPath(path);
        rows.back().push_back(cell ? cell->reuseIdentifier() : "");
      }
    }
    // Back to the top, so that later taps and measurements do not start from the last row. This
    // needs a first section with at least one row.
    table->scrollToRowAtIndexPath(ui::IndexPath::indexPathForRow(0, 0), ui::TableViewScrollPosition::Top, false);
    return rows;
  }
  // A pull-down, as the user makes it, until its requests have ended.
  void pullDown() {
    home->tableView()->refreshHeader()->beginRefreshing();
    settle();
  }
  bool refreshing() { return home->tableView()->refreshHeader()->isRefreshing(); }
  static std::vector<std::string> alertTitles() {
    std::vector<std::string> titles;
    for (const auto& alert : ui::AlertStack::shown()) titles.push_back(alert->title());
    return titles;
  }
  std::shared_ptr<ui::ViewController> presented() { return stack->presentedViewController(); }
  // The first screen of a presented navigation flow. Null both when nothing is presented and when
  // the presented screen is not a navigation controller, so callers assert it before use.
  std::shared_ptr<ui::ViewController> presentedRoot() {
    auto flow = std::dynamic_pointer_cast<ui::NavigationController>(presented());
    return flow ? flow->viewControllers().front() : nullptr;
  }
  // The "*" makes the connection drop for every method. Call it before open() if the first
  // requests are to fail as well.
  void failEverything() {
    sim::Fault down;
    down.dropConnection = true;
    marketplace->setFault("*", down);
  }

  std::shared_ptr<IndexStartViewController> home;
};

TEST_F(HomeScreenTest, AFirstStartWithoutNetworkShowsTheDefaultLayoutAndAPullDownChangesNothing) {
  // Set before opening, so the start never gets a layout and has to fall back on the default rows.
  failEverything();
  open();
  const Rows defaults = {{"CycleScrollVeiwCell", "IndexButtonViewCell"}, {"IndexImageViewCell"}};
  EXPECT_EQ(shownRows(), defaults);
  // The page keeps its own colour until a layout of the server names one.
  EXPECT_NE(home->view()->backgroundColor(), UIKitHelper::colorWithHexString("#F2F2F2"));
  pullDown();
  // The refresh has to end even when its requests fail, or the header would keep spinning.
  EXPECT_FALSE(refreshing());
  EXPECT_EQ(shownRows(), defaults);
}

TEST_F(HomeScreenTest, EveryPictureOnTheScreenIsDrawnWhenEachTakes15Megabytes) {
  serveEveryPictureAt15Megabytes();
  open();
  settle();
  const auto pictures = PicturesOnScreen::count();
  // Guards the test itself: with fewer pictures they could all fit in the memory cache, and the
  // check that none is missing would prove little. The last check makes sure that drawing them all
  // was not achieved by letting the cache outgrow its bound.
  EXPECT_GE(pictures.shown, 3) << "together past the memory cache's bound";
  EXPECT_EQ(pictures.missing, 0) << "of " << pictures.shown;
  EXPECT_LE(ui::RemoteImages::memoryBytes(), ui::RemoteImages::kMemoryBytes);
}

TEST_F(HomeScreenTest, TheServersLayoutReplacesThePageAndIsWhatTheNextStartShows) {
  open();
  // The last module holds the recharge entries.
  const Rows seeded = {{"CycleScrollVeiwCell", "IndexButtonViewCell"},
                       {"IndexImageViewCell", "IndexImageViewCell", "IndexButtonViewCell"}};
  EXPECT_EQ(shownRows(), seeded);
  EXPECT_EQ(home->view()->backgroundColor(), UIKitHelper::colorWithHexString("#F2F2F2"));
  auto table = home->tableView();
  // A section whose first module has no gap gets a header too thin to see; the second has 10.
  EXPECT_DOUBLE_EQ(table->rectForHeaderInSection(0).height(), 0.0000001);
  EXPECT_DOUBLE_EQ(table->rectForHeaderInSection(1).height(), 10);
  EXPECT_DOUBLE_EQ(table->rectForFooterInSection(1).height(), 0.0000001);
  EXPECT_FALSE(table->showsVerticalScrollIndicator());
  EXPECT_EQ(table->separatorStyle(), ui::TableViewCellSeparatorStyle::None);

  // The next start shows the stored layout at once and sends its stamp; the marketplace has
  // nothing newer, so the rows stay.
  home.reset();
  closeHome();
  // The stamp equals that of the stored layout while the content differs. Were this layout
  // applied, the page would shrink to a single banner row, so unchanged rows show that an equal
  // stamp does not count as newer.
  serveLayout(Json::array({module(101)}), "2026-01-15 09:30:00");
  open();
  EXPECT_EQ(shownRows(), seeded);
  const auto sent = received(kLayoutMethod);
  // One request for each start. The first carries no stamp at all, since nothing was stored yet.
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_FALSE(sent[0].contains("ModifiedTime"));
  EXPECT_EQ(sent[1]["ModifiedTime"], "2026-01-15 09:30:00");

  // A newer layout arrives with a pull-down.
  serveLayout(Json::array({module(103), module(102, Json::array(), 20)}), "2026-01-16 08:00:00", "#336699");
  pullDown();
  EXPECT_FALSE(refreshing());
  EXPECT_EQ(shownRows(), (Rows{{"IndexImageViewCell"}, {"IndexButtonViewCell"}}));
  EXPECT_EQ(home->view()->backgroundColor(), UIKitHelper::colorWithHexString("#336699"));
}

TEST_F(HomeScreenTest, APullDownOfALoggedInUserAsksForNewQuestionnairesAndBadgesTheirElements) {
  // Two modules with a questionnaire element each (the first has two), and one without.
  serveLayout(Json::array({module(103, Json::array({{{"Action", 140}}, {{"Action", 140}}})),
                           module(102, Json::array({{{"Action", 131}}, {{"Action", 140}}})),
                           module(103, Json::array({{{"Action", 144}}}))}),
              "s1");
  open();
  // Reads the flags from the models behind the rows, flattened in layout order. The five positions
  // are the two elements of the first module, the two of the second and the one of the third.
  auto badges = [&] {
    std::vector<bool> flags;
    for (const auto& section : home->cellDataArr)
      for (const auto& row : section)
        for (const auto& element : row->model->Element) flags.push_back(element->isNewQuestion);
    return flags;
  };
  pullDown();
  EXPECT_TRUE(received(kQuestionnaireMethod).empty()) << "nobody is logged in";

  logIn();
  pullDown();
  const auto sent = received(kQuestionnaireMethod);
  // Exactly one request, although the page has been pulled down twice: the pull-down before the
  // login sent none.
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]["CategoryId"], 1);
  EXPECT_EQ(sent[0]["investigationId"], 0);
  EXPECT_EQ(sent[0]["UId"], "10001");
  // 19 characters is the length of a date and time written like 2000-01-01 00:00:00.
  EXPECT_EQ(sent[0]["SignTime"].get<std::string>().size(), 19u);
  // Two seeded questionnaires of category 1 are newer than 0.
  EXPECT_EQ(badges(), (std::vector<bool>{true, false, false, true, false}));
  EXPECT_FALSE(refreshing());

  struct Case {
    const char* name;
    Json bizResult;
  };
  // Each answer reports success with code 0 yet lacks something that is needed, so the flags have
  // to be cleared and not left as they were.
  const Case cleared[] = {
      {"a count of 0", {{"code", 0}, {"Response", {{"count", 0}, {"maxid", 32}}}}},
      {"no maxid", {{"code", 0}, {"Response", {{"count", 3}}}}},
      {"no response", {{"code", 0}}},
      {"a null count", {{"code", 0}, {"Response", {{"count", nullptr}, {"maxid", 32}}}}},
  };
  for (const auto& c : cleared) {
    SCOPED_TRACE(c.name);
    // Raises the flags afresh for each case; otherwise the second case would start with them
    // already cleared and could not show that its answer clears them.
    answer(kQuestionnaireMethod, {{"code", 0}, {"Response", {{"count", 2}, {"maxid", 32}}}});
    pullDown();
    ASSERT_EQ(badges(), (std::vector<bool>{true, false, false, true, false}));
    answer(kQuestionnaireMethod, c.bizResult);
    pullDown();
    EXPECT_EQ(badges(), (std::vector<bool>(5, false)));
  }
  // The questionnaire known last is sent as stored.
  platform::UserDefaults::standard()->setInteger(31, "InverstigationId");
  // Ends the prepared answers, so that the marketplace's own questionnaires count again. Some are
  // still newer than 31, hence the flags return.
  marketplace->clearFaults();
  pullDown();
  EXPECT_EQ(received(kQuestionnaireMethod).back()["investigationId"], 31);
  EXPECT_EQ(badges(), (std::vector<bool>{true, false, false, true, false}));

  // The id is stored as text now: a plain whole number still goes as that number, any other id
  // whole, as its text.
  struct Stored {
    const char* text;
    Json sent;
  };
  // "0032" stays text because the number 32 would lose its leading zeros, and "Q2026-07" because
  // it is no number at all. Only "32" can be turned into a number and back without a change.
  const Stored stored[] = {{"32", 32}, {"Q2026-07", "Q2026-07"}, {"0032", "0032"}, {"", 0}};
  for (const auto& c : stored) {
    SCOPED_TRACE(c.text);
    platform::UserDefaults::standard()->setString(c.text, "InverstigationId");
    pullDown();
    // Requests pile up over the whole test, so the newest one is the last in the list.
    EXPECT_EQ(received(kQuestionnaireMethod).back()["investigationId"], c.sent);
  }
}

TEST_F(HomeScreenTest, ANewerVersionIsOfferedAndUpgradeOpensItsStorePage) {
  struct Case {
    long long latest;
    std::vector<std::string> alerts;
  };
  // The number's digits become the version shown: 330 reads 3.3.0. Neither 320 nor 319 brings an
  // alert, so a version has to be strictly newer than the running one to be offered.
  const Case cases[] = {{330, {"发现最新版本:3.3.0"}}, {320, {}}, {319, {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.latest);
    // Set before opening, because the offer is expected as soon as the screen is open.
    marketplace->withState([&](sim::MarketplaceState& state) { sim::app::setLatestVersion(state, c.latest); });
    open();
    EXPECT_EQ(alertTitles(), c.alerts);
    if (!c.alerts.empty()) {
      auto alert = ui::AlertStack::shown().front();
      EXPECT_EQ(alert->buttonTitleAtIndex(alert->cancelButtonIndex()), "取消");
      ASSERT_TRUE(ui::Driver::answerAlert("升级"));
      runPending();
      ASSERT_FALSE(platform::Application::shared()->openedURLs().empty());
      EXPECT_EQ(platform::Application::shared()->openedURLs().back(),
                "itms-apps://apps.vorn.test/cn/app/vorn-buyer/id1040000001");
    }
    // Each case needs a start of its own, so the screen is closed completely before the next one
    // opens.
    home.reset();
    closeHome();
  }
}

TEST_F(HomeScreenTest, ATappedElementOpensItsScreenAsItsJumpTypeSays) {
  // The scanner opens only when a camera is available; without one an alert would appear in its
  // place.
  ui::ImagePickerController::setSourceTypeAvailable(ui::ImagePickerSourceType::Camera, true);
  ui::ImagePickerController::setCameraDeviceAvailable(ui::ImagePickerCameraDevice::Rear, true);
  // One element for each way of opening: pushed, presented, presented with a named animation, and
  // an action that has no screen. The second and third share action 146 and differ only in the
  // transition they name.
  serveLayout(Json::array({module(102, Json::array({{{"Action", 134}, {"CommodityId", "YX26010004"}, {"ServiceType", "2"}},
                                                    {{"Action", 146}},
                                                    {{"Action", 146}, {"transitionModel", "ModalPushPopTransitionAnimation"}},
                                                    {{"Action", 142}}}))}),
              "s1");
  open();
  // Pushed: the offer's detail.
  ASSERT_TRUE(ui::Driver::tap("商品详情"));
  runPending();
  ASSERT_EQ(stack->viewControllers().size(), 2u);
  auto detail = std::dynamic_pointer_cast<CommodityDetailScreen>(stack->topViewController());
  ASSERT_NE(detail, nullptr);
  EXPECT_EQ(stack->topViewController()->className(), "CommodityDetailViewController");
  // Leaves the home screen on top again, both for the next tap and for the final check that the
  // stack holds a single screen.
  stack->popViewControllerAnimated(false);
  runPending();

  // Presented in a flow of its own: the scanner, which reports to the home screen.
  ASSERT_TRUE(ui::Driver::tap("扫一扫"));
  runPending();
  auto scanner = presentedRoot();
  ASSERT_NE(scanner, nullptr);
  EXPECT_EQ(scanner->className(), "QRViewController");
  // The delegate is held weakly, so it is locked for the comparison. The home screen is cast to
  // the delegate type first, so that both sides are pointers to the same base.
  EXPECT_EQ(dynamic_cast<QRViewScreen*>(scanner.get())->delegate.lock().get(), static_cast<QRViewDelegate*>(home.get()));
  EXPECT_NE(presented()->modalPresentationStyle(), ui::ModalPresentationStyle::Custom);
  presented()->dismissViewControllerAnimated(false);
  runPending();

  // An element naming a presentation animation is presented with it.
  ASSERT_TRUE(ui::Driver::tap("扫一扫2"));
  runPending();
  ASSERT_NE(presented(), nullptr);
  EXPECT_EQ(presented()->modalPresentationStyle(), ui::ModalPresentationStyle::Custom);
  EXPECT_NE(presented()->transitioningDelegate(), nullptr);
  presented()->dismissViewControllerAnimated(false);
  runPending();

  // An action without a screen shows nothing.
  const auto tapped = ui::Driver::tap("入口");
  // Proves that the tap reached an element, so the absence of a new screen comes from the action
  // and not from a missed tap.
  ASSERT_TRUE(tapped) << tapped.error;
  runPending();
  EXPECT_EQ(stack->viewControllers().size(), 1u);
  EXPECT_EQ(presented(), nullptr);
}

TEST_F(HomeScreenTest, TheQRButtonOpensTheScannerWhenThereIsACamera) {
  open();
  // Without a rear camera the button must lead to an alert and present nothing.
  ui::ImagePickerController::setCameraDeviceAvailable(ui::ImagePickerCameraDevice::Rear, false);
  ASSERT_TRUE(ui::Driver::tap("QRItem"));
  runPending();
  EXPECT_EQ(alertTitles(), std::vector<std::string>{"提示"});
  EXPECT_EQ(presented(), nullptr);
  // The alert is answered before the button is tapped again, so that the second tap is not made
  // with it still showing.
  ASSERT_TRUE(ui::Driver::answerAlert("确定"));
  runPending();

  ui::ImagePickerController::setSourceTypeAvailable(ui::ImagePickerSourceType::Camera, true);
  ui::ImagePickerController::setCameraDeviceAvailable(ui::ImagePickerCameraDevice::Rear, true);
  ASSERT_TRUE(ui::Driver::tap("QRItem"));
  runPending();
  auto scanner = presentedRoot();
  ASSERT_NE(scanner, nullptr);
  EXPECT_EQ(scanner->className(), "QRViewController");

  // The scanner's accepted code: its screen pushed on the home stack, the scanner gone.
  auto element = std::make_shared<IndexElementDataModel>();
  // Turns the scanned text into an element as the scanner would hand it over. The address names an
  // order, so the order's detail screen is expected in the end.
  element->configModelWithReceiveUrl("bVorn://LoKitQR?OrderId=DD2601150001&ServiceType=1");
  auto delegate = dynamic_cast<QRViewScreen*>(scanner.get())->delegate.lock();
  ASSERT_NE(delegate, nullptr);
  // The scanner is passed along with the element and has to be gone afterwards, with the new
  // screen on the home stack.
  delegate->QRSuccessEventActionWithModel(element, scanner);
  runPending();
  EXPECT_EQ(presented(), nullptr);
  ASSERT_EQ(stack->viewControllers().size(), 2u);
  EXPECT_EQ(stack->topViewController()->className(), "OrderDetailViewController");
}

TEST_F(HomeScreenTest, TheSearchFieldOpensTheKeywordSearch) {
  open();
  auto field = home->searchBar;
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->placeholder(), "搜索商品或关键字");
  // The field is the title view of the navigation bar and not part of the page below it.
  EXPECT_EQ(home->navigationItem()->titleView(), field);
  ASSERT_TRUE(ui::Driver::tap("searchBar"));
  runPending();
  auto search = presentedRoot();
  ASSERT_NE(search, nullptr);
  EXPECT_EQ(search->className(), "SearchController");
}

TEST_F(HomeScreenTest, TheAdvertisementOpensItsPageOverTheHomePage) {
  open();
  platform::UserDefaults::standard()->setString("https://127.0.0.1:18080/h5/activity/spring", "PosterWebURL");
  // The notification carries only its name, so the screen has to take the address from the stored
  // defaults, which are therefore written first.
  platform::NotificationCenter::defaultCenter().post("Notification_PushView_PosterWebView");
  runPending();
  auto page = std::dynamic_pointer_cast<BaseWebViewController>(stack->topViewController());
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->firstUrl, "https://127.0.0.1:18080/h5/activity/spring");
}

// An address other than http's names no picture of the app: the banner's page, a picture
// button and a picture of a row show nothing where it stands, on the module's white.
TEST_F(HomeScreenTest, AnHttpsPictureAddressDrawsNothingInAnyRow) {
  const Json element = {{"PicUrl", "https://pictures.test/home/banner.png"}, {"Action", 134}};
  // One banner page, two buttons and two pictures make the five elements counted below. The gap of
  // 10 between the paired elements keeps their frames apart.
  serveLayout(Json::array({module(101, Json::array({element})), module(102, Json::array({element, element}), 0, 10),
                           module(103, Json::array({element, element}), 0, 10)}),
              "s1");
  open();
  // Every picture view and button of the rows, where it stands on the screen.
  std::vector<ui::Rect> elements;
  // A std::function, because the lambda has to call itself by name. It does not descend into a
  // picture or button once found, so a picture inside a button is not counted a second time.
  const std::function<void(ui::View&)> collect = [&](ui::View& view) {
    for (const auto& sub : view.subviews()) {
      if (std::dynamic_pointer_cast<ui::ImageView>(sub) || std::dynamic_pointer_cast<ui::Button>(sub)) {
        elements.push_back(sub->convertRect(sub->bounds(), nullptr));
      } else {
        collect(*sub);
      }
    }
  };
  collect(*home->tableView());
  ASSERT_EQ(elements.size(), 5u);
  // Frame coordinates are used below as pixel positions, which relies on the screen being painted
  // at one pixel per point.
  const ui::Picture screen = ui::ScreenPainter::paintScreen({1, false});
  for (const auto& frame : elements) {
    SCOPED_TRACE(std::to_string(frame.x()) + "," + std::to_string(frame.y()));
    // A flat frame would leave the pixel loop with nothing to examine, and the test would pass
    // without having looked at anything.
    ASSERT_GT(frame.height(), 10);
    int inked = 0;
    // Stays one pixel inside the frame, so that fractional edges and whatever lies next to the
    // element are not counted. The mask keeps the lower 24 bits, so a pixel counts as inked as
    // soon as its colour differs from pure white, whatever its top byte says.
    for (int y = static_cast<int>(frame.minY()) + 1; y < static_cast<int>(frame.maxY()) - 1; ++y)
      for (int x = static_cast<int>(frame.minX()) + 1; x < static_cast<int>(frame.maxX()) - 1; ++x)
        inked += (screen.pixel(x, y) & 0xFFFFFFu) != 0xFFFFFFu;
    EXPECT_EQ(inked, 0) << "nothing drawn over the module's white";
  }
}

TEST_F(HomeScreenTest, TheHomeScreenGoesWhenNothingHoldsIt) {
  open();
  // Watches the screen without keeping it alive. Once the fixture's reference is dropped and the
  // home page closed, a pointer that has not expired means that something still holds the screen,
  // for instance a callback that captured it.
  std::weak_ptr<IndexStartViewController> weak = home;
  home.reset();
  closeHome();
  EXPECT_TRUE(weak.expired());
  // Its observer went with it.
  platform::NotificationCenter::defaultCenter().post("Notification_PushView_PosterWebView");
  runPending();
}

}  // namespace
}  // namespace vorn::test
