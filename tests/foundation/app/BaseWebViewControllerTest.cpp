#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "RoutingTest.h"
#include "foundation/app/BaseWebViewController.h"
#include "foundation/app/LeftBarbutttonItem.h"
#include "foundation/app/RoutedScreens.h"
#include "foundation/app/WebViewResponse.h"
#include "net/NetRequestManage.h"
#include "session/NetCenter.h"
#include "platform/core/DeploySettings.h"
#include "platform/core/PropertyList.h"
#include "platform/core/Reachability.h"
#include "platform/core/UserDefaults.h"
#include "platform/drive/Driver.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/WebView.h"
#include "search/records/DataSearchModel.h"
#include "sim/MarketplaceState.h"
#include "sim/methods/PayCodes.h"
#include "sim/methods/SessionMethods.h"
#include "sim/methods/WebMethods.h"
#include "storefront/records/IndexElementDataModel.h"
#include "support/Settle.h"

namespace vorn::test {
namespace {

using nlohmann::json;

constexpr const char* kSign = "https://127.0.0.1:18080/h5/sign";
constexpr const char* kRules = "https://127.0.0.1:18080/h5/rules";
constexpr const char* kGuarantee = "https://127.0.0.1:18080/h5/rules/guarantee";
constexpr const char* kConsignment = "https://127.0.0.1:18080/h5/rules/consignment";
constexpr const char* kTicketMethod = "zamet.passport.facility.createusertempidentity";

class BaseWebViewControllerTest : public RoutingTest {
 protected:
  void SetUp() override {
    RoutingTest::SetUp();
    platform::Reachability::shared()->setStatusForTesting(2);
  }

  // The screen from its scene with that page, pushed on the home tab, loaded.
  std::shared_ptr<BaseWebViewController> open(const std::string& url, const std::string& code = "") {
    auto screen = ui::Storyboard::storyboardWithName("Main")->instantiate<BaseWebViewController>("BaseWebViewController");
    EXPECT_TRUE(screen);
    screen->url = url;
    screen->code = code;
    stacks[0]->pushViewController(screen, false);
    settle();
    return screen;
  }
  static bool requestsRunning() {
    for (const auto& [owner, running] : NetRequestManage::defaultNetRequestManage()->netRequestDic) {
      if (!running.empty()) return true;
    }
    return false;
  }
  // Lets requests and page loads finish.
  void settle() { EXPECT_TRUE(settleRunLoop()); }
  void close(std::shared_ptr<BaseWebViewController>& screen) {
    std::weak_ptr<BaseWebViewController> weak = screen;
    screen.reset();
    stacks[0]->popToRootViewControllerAnimated(false);
    runPending();
    EXPECT_TRUE(weak.expired()) << "a closed page is let go";
  }
  static std::shared_ptr<ui::WebView> page(const std::shared_ptr<BaseWebViewController>& screen) {
    return screen->webView.lock();
  }
  static std::string shown(const std::shared_ptr<BaseWebViewController>& screen) { return page(screen)->pageURL(); }
  platform::Value ticketCache() const {
    return platform::UserDefaults::standard()->dictionaryForKey(BaseWebViewController::kTicketCacheKey);
  }
  std::size_t tickets() const { return requests(kTicketMethod); }
  static bool hasItem(const std::shared_ptr<BaseWebViewController>& screen, const char* name) {
    auto item = screen->findItem(name);
    return item != nullptr;
  }
};

TEST_F(BaseWebViewControllerTest, APageWithoutACodeLoadsAsGivenWithItsTitle) {
  logIn();
  auto screen = open(kRules);
  EXPECT_EQ(shown(screen), kRules);
  EXPECT_EQ(tickets(), 0u) << "no ticket without a code";
  EXPECT_EQ(screen->navigationItem()->title(), "交易规则");
  EXPECT_EQ(screen->firstUrl, kRules);
  EXPECT_FALSE(screen->leftButtonItem);
  EXPECT_FALSE(screen->closeButtonItem);
  EXPECT_FALSE(screen->navigationItem()->hidesBackButton()) << "the bar's own back button";
  ASSERT_TRUE(screen->progressView);
  // Made the bar's height plus 20 down a view as high as the screen, keeping its distance to the
  // view's foot: once the view lies below the navigation bar, the progress runs along the bar's foot.
  const auto bar = screen->navigationController()->navigationBar();
  EXPECT_EQ(screen->progressView->convertRect(screen->progressView->bounds(), nullptr),
            ui::Rect(0, bar->frame().maxY(), ui::Screen::mainScreen().bounds().size.width, 2));
  EXPECT_EQ(screen->progressView->progress(), 1.0);
  EXPECT_EQ(screen->progressView->superview(), screen->view());
}

TEST_F(BaseWebViewControllerTest, ATicketIsFetchedReusedForSixHundredSecondsAndFetchedAgainAfter) {
  logIn();
  auto screen = open(kSign, "SignActivity");
  ASSERT_EQ(tickets(), 1u);
  EXPECT_EQ(shown(screen), std::string(kSign) + "?token=880001");
  EXPECT_EQ(screen->token, "880001");
  const platform::Value cache = ticketCache();
  EXPECT_EQ(cache.count(), 2u) << "the date and one ticket";
  EXPECT_EQ(cache["SignActivity10001"].json(), 880001);
  EXPECT_EQ(platform::PropertyList::dateOf(cache[BaseWebViewController::kTicketDateKey]), at(0));
  marketplace->withState([&](sim::MarketplaceState& state) {
    EXPECT_TRUE(sim::web::ticketHolds(state, "880001", "SignActivity", kUser, marketplace->now()));
  });
  close(screen);

  clock().advance(599);
  screen = open(kSign, "SignActivity");
  EXPECT_EQ(tickets(), 1u) << "599 seconds old: reused";
  EXPECT_EQ(shown(screen), std::string(kSign) + "?token=880001");
  close(screen);

  clock().advance(2);
  screen = open(kSign, "SignActivity");
  EXPECT_EQ(tickets(), 2u) << "601 seconds old: fetched again";
  EXPECT_EQ(shown(screen), std::string(kSign) + "?token=880002");
  EXPECT_EQ(platform::PropertyList::dateOf(ticketCache()[BaseWebViewController::kTicketDateKey]), at(601));
  close(screen);

  // Another page code needs its own ticket, which replaces the cached one.
  screen = open("https://127.0.0.1:18080/h5/lottery?from=home", "LuckyDraw");
  EXPECT_EQ(tickets(), 3u);
  EXPECT_EQ(shown(screen), "https://127.0.0.1:18080/h5/lottery?token=880003") << "its own query is dropped";
  EXPECT_EQ(ticketCache().count(), 2u);
  EXPECT_TRUE(ticketCache()["SignActivity10001"].isNil());
  close(screen);

  // A ticket cached for another user is not this user's.
  auto defaults = platform::UserDefaults::standard();
  defaults->setObject(platform::Value(json{{"UserTempIdentityDate", platform::PropertyList::dateJson(platform::Date::now())},
                                           {"SignActivity10002", 990001}}),
                      BaseWebViewController::kTicketCacheKey);
  screen = open(kSign, "SignActivity");
  EXPECT_EQ(tickets(), 4u);
  EXPECT_EQ(shown(screen), std::string(kSign) + "?token=880004");

  // The parameters the server got.
  const auto log = marketplace->requestLog();
  const auto last = std::find_if(log.rbegin(), log.rend(), [](const auto& r) { return r.method == kTicketMethod; });
  ASSERT_NE(last, log.rend());
  EXPECT_EQ(json::parse(last->parameters.at("paraInfo")), (json{{"Code", "SignActivity"}, {"UserId", kUser}}));
}

TEST_F(BaseWebViewControllerTest, TheTicketGoesOnlyToTheMarketplacesOwnPages) {
  logIn();
  auto screen = open(kSign, "SignActivity");
  ASSERT_EQ(shown(screen), std::string(kSign) + "?token=880001");
  close(screen);
  // A layout that names another site gets the page, never the login ticket (one is cached):
  // another host, or the marketplace's host on another port or scheme.
  const char* foreign[] = {
      "http://evil.example/h5/sign",
      "https://evil.example/h5/sign?from=home",
      "http://127.0.0.1.evil.example/h5/sign",
      "http://127.0.0.1@evil.example/h5/sign",
      "https://127.0.0.1:18080@evil.example/h5/sign",
      "ftp://127.0.0.1/h5/sign",
      "http://127.0.0.1:18080/h5/sign",
      "https://127.0.0.1:18081/h5/sign",
      "https://127.0.0.1/h5/sign",
      "http://localhost:18080/h5/sign",
      "https://localhost:8443/h5/sign",
  };
  for (const char* address : foreign) {
    SCOPED_TRACE(address);
    const auto before = ui::WebPages::loaded().size();
    screen = open(address, "SignActivity");
    EXPECT_EQ(page(screen)->request().url, address);
    const auto& loaded = ui::WebPages::loaded();
    for (auto i = before; i < loaded.size(); ++i) EXPECT_EQ(loaded[i].find("token="), std::string::npos) << loaded[i];
    EXPECT_TRUE(screen->token.empty());
    close(screen);
  }
  EXPECT_EQ(tickets(), 1u) << "nor is one fetched for such a page";
}

TEST_F(BaseWebViewControllerTest, APageOpenedLoggedOutLoadsAgainWithATicketAfterALoginElsewhere) {
  auto screen = open(kSign, "SignActivity");
  EXPECT_EQ(shown(screen), kSign);
  EXPECT_EQ(tickets(), 0u);
  EXPECT_TRUE(hasItem(screen, "leftButtonItem")) << "a page with a code has its own items";
  EXPECT_TRUE(screen->navigationItem()->hidesBackButton());

  logIn();
  settle();
  EXPECT_EQ(tickets(), 1u);
  EXPECT_EQ(shown(screen), std::string(kSign) + "?token=880001");
  EXPECT_FALSE(page(screen)->isHidden());
}

TEST_F(BaseWebViewControllerTest, ARefusedOrEmptyTicketHidesThePageOnceAndTheBackItemCloses) {
  logIn();
  // A code the server does not know.
  auto screen = open(kSign, "NoSuchPage");
  EXPECT_EQ(tickets(), 1u);
  EXPECT_TRUE(page(screen)->isHidden());
  EXPECT_TRUE(screen->isCanClose);
  close(screen);

  // "Issued" without a ticket: no endless asking.
  sim::Fault empty;
  empty.body = R"({"Status": 0, "BizResult": {"ResultNo": 0, "ResultDescription": ""}})";
  marketplace->setFault(kTicketMethod, empty);
  screen = open(kSign, "SignActivity");
  ASSERT_TRUE(settleRunLoop());
  EXPECT_EQ(tickets(), 2u) << "asked once";
  EXPECT_TRUE(page(screen)->isHidden());
  EXPECT_TRUE(screen->isCanClose);
  EXPECT_TRUE(ticketCache().isNil());

  // A reply that is no JSON fails like a refusal.
  sim::Fault notJson;
  notJson.body = "<html>busy</html>";
  marketplace->setFault(kTicketMethod, notJson);
  close(screen);
  screen = open(kSign, "SignActivity");
  EXPECT_TRUE(page(screen)->isHidden());

  ASSERT_TRUE(screen->leftButtonItem);
  // The warning bar over the navigation bar takes the finger until it goes.
  ASSERT_TRUE(settleDelays(clock()));
  ASSERT_TRUE(ui::Driver::back());
  runPending();
  EXPECT_EQ(stacks[0]->topViewController(), home) << "the back item closes the screen";
}

TEST_F(BaseWebViewControllerTest, ALostLoginLeavesThePageToTheLoginPrompt) {
  const std::string token = logIn();
  marketplace->withState([&](sim::MarketplaceState& state) { sim::session::revokeLogin(state, token, -2); });
  auto screen = open(kSign, "SignActivity");
  EXPECT_EQ(tickets(), 1u);
  EXPECT_FALSE(page(screen)->isHidden()) << "the page is left as it is";
  ASSERT_TRUE(presentedRoot());
  EXPECT_EQ(presentedRoot()->className(), "MeLoginController");
  ASSERT_TRUE(ui::AlertStack::answer("确定"));
  dismissAll();

  logIn();
  settle();
  EXPECT_EQ(tickets(), 2u);
  EXPECT_EQ(shown(screen), std::string(kSign) + "?token=880001") << "the first ticket issued";
}

TEST_F(BaseWebViewControllerTest, TheBackItemReturnsToTheFirstPageAndCloseClosesFromAnywhere) {
  logIn();
  // Set before the view loads, as callers do.
  auto screen = ui::Storyboard::storyboardWithName("Main")->instantiate<BaseWebViewController>("BaseWebViewController");
  screen->url = kRules;
  screen->backItem = true;
  stacks[0]->pushViewController(screen, false);
  settle();
  EXPECT_TRUE(screen->isCanClose);
  EXPECT_EQ(screen->navigationItem()->leftBarButtonItem(), screen->leftButtonItem);
  EXPECT_FALSE(screen->navigationItem()->rightBarButtonItem());

  page(screen)->clickLink(kGuarantee);
  settle();
  page(screen)->clickLink(kConsignment);
  settle();
  EXPECT_EQ(shown(screen), kConsignment);
  EXPECT_EQ(screen->url, kConsignment);
  EXPECT_FALSE(screen->isCanClose);
  ASSERT_EQ(screen->navigationItem()->rightBarButtonItem(), screen->closeButtonItem);
  EXPECT_EQ(screen->closeButtonItem->title(), "关闭");

  // Back: the first page again, not the one before.
  screen->leftButtonItem->backView->touchesEnded({});
  settle();
  EXPECT_EQ(shown(screen), kRules);
  EXPECT_TRUE(screen->isCanClose);
  EXPECT_FALSE(screen->navigationItem()->rightBarButtonItem()) << "no 关闭 on the first page";

  // Deeper again, then 关闭 closes from there.
  page(screen)->clickLink(kGuarantee);
  settle();
  ASSERT_TRUE(ui::Driver::tap("关闭"));
  runPending();
  EXPECT_EQ(stacks[0]->topViewController(), home);

  // Shown modally, the screen closes by going away.
  auto flowScreen = ui::Storyboard::storyboardWithName("Main")->instantiate<BaseWebViewController>("BaseWebViewController");
  flowScreen->url = kRules;
  flowScreen->backItem = true;
  ASSERT_TRUE(tabs->presentViewController(BaseNavigationController::withRoot(flowScreen), false));
  settle();
  flowScreen->closeItemClick();
  runPending();
  EXPECT_FALSE(tabs->presentedViewController());

  // A page without items of its own, shown modally, keeps the flow's close item.
  auto plain = ui::Storyboard::storyboardWithName("Main")->instantiate<BaseWebViewController>("BaseWebViewController");
  plain->url = kRules;
  ASSERT_TRUE(tabs->presentViewController(BaseNavigationController::withRoot(plain), false));
  settle();
  ASSERT_TRUE(plain->navigationItem()->leftBarButtonItem()) << "the close item";
  ASSERT_TRUE(ui::Driver::back());
  runPending();
  EXPECT_FALSE(tabs->presentedViewController());
}

TEST_F(BaseWebViewControllerTest, TokenInvalidFetchesANewTicketOrAsksForALogin) {
  logIn();
  auto screen = open(kSign, "SignActivity");
  ASSERT_EQ(tickets(), 1u);
  page(screen)->clickLink("bVorn://TokenInvalid");
  settle();
  EXPECT_EQ(tickets(), 2u) << "a new ticket though the cached one is young";
  EXPECT_EQ(shown(screen), std::string(kSign) + "?token=880002");

  NetCenter::defaultCenter()->LoginOut();
  settle();
  page(screen)->clickLink("bVorn://TokenInvalid");
  runPending();
  ASSERT_TRUE(presentedRoot());
  EXPECT_EQ(presentedRoot()->className(), "MeLoginController");
  EXPECT_EQ(tickets(), 2u);
}

TEST_F(BaseWebViewControllerTest, AppLinksActOnlyFromTheMarketplacesPages) {
  logIn();
  ui::WebPages::registerPage("http://promo.example.net/offer", {.title = "外站活动"});
  ui::WebPages::registerPage("http://promo.example.net/go", {.redirect = "bVorn://LoKitQR?OrderId=1&ServiceType=1"});
  auto screen = open("https://127.0.0.1:18080/h5/activity/spring");

  // From the marketplace's page: the offer's detail, over the selected tab; the page stays.
  page(screen)->clickLink("bVorn://GoodDetail?id=123&ServiceType=1");
  runPending();
  auto detail = presentedRoot();
  ASSERT_TRUE(detail);
  EXPECT_EQ(detail->className(), "CommodityDetailViewController");
  EXPECT_EQ(presentedFlow()->modalTransitionStyle(), ui::ModalTransitionStyle::FlipHorizontal);
  EXPECT_EQ(dynamic_cast<CommodityDetailScreen&>(*detail).detailModel->Id.json(), "123");
  EXPECT_EQ(shown(screen), "https://127.0.0.1:18080/h5/activity/spring") << "the page does not navigate";
  dismissAll();

  // A marketplace page that redirects to a link acts the same.
  page(screen)->clickLink("https://127.0.0.1:18080/h5/go/offer");
  settle();
  ASSERT_TRUE(presentedRoot());
  EXPECT_EQ(dynamic_cast<CommodityDetailScreen&>(*presentedRoot()).detailModel->Id.json(), "YX26010004");
  dismissAll();

  // A page elsewhere, reached from the first: its links do nothing, nor do its redirects.
  page(screen)->clickLink("http://promo.example.net/offer");
  settle();
  EXPECT_EQ(shown(screen), "http://promo.example.net/offer");
  page(screen)->clickLink("bVorn://LoKitQR?OrderId=456&ServiceType=1");
  page(screen)->clickLink("bVorn://TokenInvalid");
  settle();
  page(screen)->clickLink("http://promo.example.net/go");
  settle();
  EXPECT_FALSE(tabs->presentedViewController());
  EXPECT_EQ(tickets(), 0u);
}

TEST_F(BaseWebViewControllerTest, WithoutNetworkThePageMakesWayForTheFailureImageUntilATap) {
  logIn();
  auto screen = open(kRules);
  platform::Reachability::shared()->setStatusForTesting(0);
  runPending();
  EXPECT_TRUE(page(screen)->isHidden());
  auto image = screen->backImageView.lock();
  ASSERT_TRUE(image && image->image());
  EXPECT_EQ(image->image()->name(), "ConnectFail");

  platform::Reachability::shared()->setStatusForTesting(2);
  ASSERT_TRUE(ui::Driver::tap("backImageView"));
  settle();
  EXPECT_FALSE(page(screen)->isHidden());
  EXPECT_EQ(shown(screen), kRules);
}

TEST_F(BaseWebViewControllerTest, ALoadErrorHidesTheFirstPageButNotADeeperOne) {
  ui::WebPages::registerPage("https://127.0.0.1:18080/h5/down",
                             {.failure = ui::WebError{ui::WebError::kURLErrorDomain, -1009, "offline"}});
  auto screen = open("https://127.0.0.1:18080/h5/down", "");
  screen->isCanClose = true;
  screen->didFailLoadWithError(*page(screen), ui::WebError{ui::WebError::kURLErrorDomain, -1009, "offline"});
  EXPECT_TRUE(page(screen)->isHidden());
  close(screen);

  screen = open(kRules);
  page(screen)->clickLink(kGuarantee);
  settle();
  page(screen)->clickLink("https://127.0.0.1:18080/h5/down");
  settle();
  EXPECT_FALSE(page(screen)->isHidden()) << "deeper: the page stays";

  // A load cut short by the next one is no failure.
  close(screen);
  screen = open(kRules);
  screen->isCanClose = true;
  screen->didFailLoadWithError(*page(screen), ui::WebError{ui::WebError::kURLErrorDomain, ui::WebError::kCancelled, ""});
  EXPECT_FALSE(page(screen)->isHidden());
}

TEST_F(BaseWebViewControllerTest, AClosedPageCancelsItsTicketRequest) {
  logIn();
  auto hold = marketplace->holdNext(kTicketMethod);
  auto screen = ui::Storyboard::storyboardWithName("Main")->instantiate<BaseWebViewController>("BaseWebViewController");
  screen->url = kSign;
  screen->code = "SignActivity";
  stacks[0]->pushViewController(screen, false);
  runPending();
  EXPECT_TRUE(requestsRunning());
  ASSERT_TRUE(runUntil([&] { return hold.waiting() == 1; }));
  close(screen);
  EXPECT_FALSE(requestsRunning());
  hold.release();
  ASSERT_TRUE(runUntil([&] { return hold.answered() == 1; }));
  ASSERT_TRUE(settleRunLoop());
  EXPECT_TRUE(ticketCache().isNil()) << "the late reply reaches nobody";
}

// ---- the resolver of scanned addresses

class WebViewResponseTest : public RoutingTest {
 protected:
  struct Told {
    int successes = 0;
    int failures = 0;
    std::shared_ptr<IndexElementDataModel> model;
  };
  std::shared_ptr<Told> resolve(const std::shared_ptr<WebViewResponse>& response, const std::string& url) {
    auto told = std::make_shared<Told>();
    response->webViewCodeUrl(
        url,
        [told](const std::shared_ptr<IndexElementDataModel>& model) {
          ++told->successes;
          told->model = model;
        },
        [told] { ++told->failures; });
    runPending();
    return told;
  }
  // Nothing told before 20 seconds of the app's clock, the empty element at 20.
  void expectTimedOut(const std::shared_ptr<Told>& told) {
    clock().advance(19.9);
    runPending();
    EXPECT_EQ(told->successes, 0);
    clock().advance(0.2);
    runPending();
    ASSERT_EQ(told->successes, 1);
    EXPECT_TRUE(told->model->Action.isNil());
    EXPECT_EQ(told->failures, 0);
  }
};

TEST_F(WebViewResponseTest, AnAddressResolvesToTheActionItLeadsTo) {
  auto response = std::make_shared<WebViewResponse>();
  auto told = resolve(response, "https://127.0.0.1:18080/h5/pay/qr");
  ASSERT_EQ(told->successes, 1);
  EXPECT_EQ(told->model->Action.json(), 143);
  EXPECT_EQ(told->model->OrderId.json(), "DD2601150001");
  EXPECT_EQ(told->model->ServiceType.json(), "1");
  EXPECT_TRUE(response->webCodeSuccess);

  // A redirect to an ordinary page: an empty element.
  told = resolve(response, "https://127.0.0.1:18080/h5/go/news");
  ASSERT_EQ(told->successes, 1);
  EXPECT_TRUE(told->model->Action.isNil());

  // An address that is itself a link.
  told = resolve(response, "bVorn://GoodDetail?id=5&ServiceType=2");
  ASSERT_EQ(told->successes, 1);
  EXPECT_EQ(told->model->Action.json(), 134);

  // A page elsewhere that redirects to a link: no action.
  ui::WebPages::registerPage("http://promo.example.net/qr", {.redirect = "bVorn://LoKitQR?OrderId=9&ServiceType=1"});
  told = resolve(response, "http://promo.example.net/qr");
  ASSERT_EQ(told->successes, 1);
  EXPECT_TRUE(told->model->Action.isNil());

  clock().advance(30);
  EXPECT_EQ(told->successes, 1) << "told once: the time-out was cancelled";
  EXPECT_EQ(told->failures, 0);
}

TEST_F(WebViewResponseTest, AnAddressIsLoadedFromItsServerAndItsFirstNavigationDecides) {
  // The marketplace's own site, on the port it runs on: no page of it is registered; the
  // deployment names that origin as the site's.
  const std::string origin = "https://127.0.0.1:" + std::to_string(marketplace->port());
  platform::DeploySettings::shared()->setOverride("links.pageOrigins", platform::Value(nlohmann::json::array({origin})));
  auto response = std::make_shared<WebViewResponse>();
  const auto load = [&, this](const std::string& url) {
    auto told = resolve(response, url);
    EXPECT_TRUE(settleRunLoop());
    return told;
  };
  // A printed payment code's page redirects to the order's link.
  auto told = load(sim::paycodes::pageOf(origin, "DD2601150001", 1));
  ASSERT_EQ(told->successes, 1);
  EXPECT_EQ(told->model->Action.json(), 143);
  EXPECT_EQ(told->model->OrderId.json(), "DD2601150001");
  EXPECT_EQ(told->model->ServiceType.json(), "1");
  EXPECT_EQ(response->webLoadCount, 2) << "the address, then its redirect";

  // A page that leads to an ordinary page: an empty element at the second navigation.
  told = load(origin + "/h5/go/news");
  ASSERT_EQ(told->successes, 1);
  EXPECT_TRUE(told->model->Action.isNil());

  // An ordinary page, and an unknown order's code (a page not found): no link within 20 seconds
  // of the app's clock.
  for (const std::string& page : {origin + "/h5/rules", sim::paycodes::pageOf(origin, "DD0000000000", 1)}) {
    SCOPED_TRACE(page);
    told = load(page);
    expectTimedOut(told);
  }

  // Nobody answers at the address: the failure block, and no time-out after it.
  told = load("http://127.0.0.1:1/h5/pay/qr");
  EXPECT_EQ(told->failures, 1);
  clock().advance(21);
  runPending();
  EXPECT_EQ(told->successes, 0);
}

TEST_F(WebViewResponseTest, SilenceEndsAfterTwentySecondsAndAFailureInTheFailureBlock) {
  ui::WebPages::registerPage("https://127.0.0.1:18080/h5/never", {.hangs = true});
  auto response = std::make_shared<WebViewResponse>();
  auto told = resolve(response, "https://127.0.0.1:18080/h5/never");
  expectTimedOut(told);

  ui::WebPages::registerPage("https://127.0.0.1:18080/h5/down",
                             {.failure = ui::WebError{ui::WebError::kURLErrorDomain, -1009, "offline"}});
  told = resolve(response, "https://127.0.0.1:18080/h5/down");
  runPending();
  EXPECT_EQ(told->successes, 0);
  EXPECT_EQ(told->failures, 1);
  clock().advance(21);
  EXPECT_EQ(told->successes, 0) << "no time-out after a failure";
}

}  // namespace
}  // namespace vorn::test
