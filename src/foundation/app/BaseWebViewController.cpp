/*
 * Shows a web page over a tappable image and adds a login ticket to the address where one is due.
 * checkTempCode is the hub: the first display, a tap on the image, a login and the way back to the
 * first page all go through it. It loads at once or has loadUserTempIdentity fetch a ticket, store
 * it and call it again. shouldStartLoadWithRequest diverts the app's links and otherwise keeps
 * `url` and `isCanClose` in step with the page. Failures hide the web view, which uncovers the
 * image. `url` must be set before viewDidLoad, which derives firstUrl from it.
 */
#include "foundation/app/BaseWebViewController.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "foundation/app/AppLinks.h"
#include "foundation/app/GlobalCoordinator.h"
#include "foundation/app/LeftBarbutttonItem.h"
#include "foundation/app/NetUserTempIdentity.h"
#include "net/ScreenRequests.h"
#include "net/records/LoginUser.h"
#include "session/NetCenter.h"
#include "platform/core/Date.h"
#include "platform/core/PropertyList.h"
#include "platform/core/URL.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Gesture.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBarController.h"

namespace vorn {

namespace {

constexpr double kStatusBarHeight = 20;
constexpr double kNavigationBarHeight = 44;
constexpr double kProgressBarHeight = 2;

// Without a "?" find gives npos and substr returns the whole address; "page?x=1" gives "page".
std::string beforeQuery(const std::string& address) { return address.substr(0, address.find('?')); }

std::shared_ptr<LoginUser> loggedInUser() {
  auto user = NetCenter::defaultCenter()->loginUser();
  return user && user->isLogin ? user : nullptr;
}

// The address of the page a request comes from: the one loading, else the one shown.
std::string sourcePage(ui::WebView& webView) {
  return webView.isLoading() ? webView.request().url : webView.pageURL();
}

}  // namespace

BaseWebViewController::~BaseWebViewController() {
  // Cuts both links by which callbacks reach this object: web view to proxy, and proxy to screen.
  if (auto web = webView.lock()) web->setDelegate(nullptr);
  if (progressProxy) {
    progressProxy->setWebViewProxyDelegate(nullptr);
    progressProxy->setProgressDelegate(nullptr);
  }
}

void BaseWebViewController::awakeFromNib() {
  BaseViewController::awakeFromNib();
  setUserLoginStatusDelegate(shared(this));
}

void BaseWebViewController::loadView() {
  BaseViewController::loadView();
  auto root = view();
  const ui::Rect bounds = root->bounds();

  auto image = std::make_shared<ui::ImageView>(bounds);
  image->setName("backImageView");
  image->setAutoresizingMask(ui::Autoresizing::FlexibleSize);
  image->setUserInteractionEnabled(true);
  auto tap = std::make_shared<ui::TapGestureRecognizer>();
  tap->addTarget(this, &BaseWebViewController::ClickScreen);
  image->addGestureRecognizer(tap);
  // The image goes in first, so the web view covers it and taps reach it only while the web view
  // is hidden. The root view owns both; the members are weak.
  root->addSubview(image);
  backImageView = image;

  auto web = std::make_shared<ui::WebView>(bounds);
  web->setName("webView");
  web->setAutoresizingMask(ui::Autoresizing::FlexibleSize);
  web->setScalesPageToFit(true);
  root->addSubview(web);
  webView = web;
}

void BaseWebViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  // Must precede UIConfig, which starts the first load: shouldStartLoadWithRequest compares that
  // load with firstUrl.
  firstUrl = beforeQuery(url);
  UIConfig();
}

void BaseWebViewController::UIConfig() {
  auto self = shared(this);
  progressProxy = std::make_shared<ui::WebViewProgress>();
  // The web view reports to the proxy, which passes its calls and the progress on to this screen.
  // This is in place before checkTempCode so that the first load goes through it.
  if (auto web = webView.lock()) web->setDelegate(progressProxy);
  progressProxy->setWebViewProxyDelegate(self);
  progressProxy->setProgressDelegate(self);

  double barHeight = kNavigationBarHeight;
  if (auto navigation = navigationController()) barHeight = navigation->navigationBar()->frame().size.height;
  progressView = std::make_shared<ui::WebViewProgressView>(
      ui::Rect(0, barHeight + kStatusBarHeight, ui::screenWidth(), kProgressBarHeight));
  progressView->setName("progressView");
  // It keeps to the top of the view; each layout puts it just below the navigation bar.
  progressView->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleBottomMargin);

  // Calls back before it returns: with no network the web view is already hidden when
  // checkTempCode runs.
  setNetListenerWithDelegate(self);
  checkTempCode();
  view()->addSubview(progressView);

  if (!code.empty() || backItem) {
    isCanClose = true;
    navigationItem()->setHidesBackButton(true);
    leftButtonItem = std::make_shared<LeftBarbutttonItem>();
    leftButtonItem->initWithTittle("", this, &BaseWebViewController::backItemClick);
    leftButtonItem->setName("leftButtonItem");
    // Made here but shown only on deeper pages, as the right item. A screen with neither `code`
    // nor `backItem` leaves it null and so gets no right item.
    closeButtonItem = ui::BarButtonItem::withTitle("关闭", ui::BarButtonItemStyle::Plain);
    closeButtonItem->setTarget(this, &BaseWebViewController::closeItemClick);
    closeButtonItem->setName("closeButtonItem");
    navigationItem()->setLeftBarButtonItem(leftButtonItem);
  }
}

void BaseWebViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  placeProgressView();
}

void BaseWebViewController::viewDidLayoutSubviews() {
  BaseViewController::viewDidLayoutSubviews();
  placeProgressView();
}

void BaseWebViewController::placeProgressView() {
  // A layout may come before UIConfig has made the bar.
  if (!progressView) return;
  // Just below the navigation bar, whether the view starts below an opaque bar or reaches under a
  // see-through one, and whatever the tab bar takes of its foot.
  double top = 0;
  auto navigation = navigationController();
  if (navigation && !navigation->isNavigationBarHidden() && view()->window()) {
    auto bar = navigation->navigationBar();
    if (bar->window() == view()->window()) {
      // A bar that ends 64 points down the window gives 0 for a view starting at 64, and 64 for a
      // view starting at 0. A negative result counts as 0.
      top = std::max(0.0, bar->convertRect(bar->bounds(), view().get()).maxY());
    }
  }
  ui::Rect frame = progressView->frame();
  frame.origin.y = top;
  progressView->setFrame(frame);
}

void BaseWebViewController::checkTempCode() {
  auto user = loggedInUser();
  // The login ticket goes only to the marketplace's own pages, whatever address a layout names.
  if (code.empty() || !user || !AppLinks::isMarketplacePage(url)) {
    loadWebViewWithUrl(url);
    return;
  }
  const platform::Value cache = platform::UserDefaults::standard()->dictionaryForKey(kTicketCacheKey);
  // The key must be built as the reply handler builds it: code "shop" and user "42" give "shop42".
  const platform::Value ticket = cache[code + user->UserID];
  const auto fetched = platform::PropertyList::dateOf(cache[kTicketDateKey]);
  // A ticket fetched 590 seconds ago is used, one of 601 seconds is not. The absolute value also
  // rejects a date more than 600 seconds ahead, as after the device's clock is set back.
  const bool usable = cache.isObject() && !ticket.isNilOrNull() && !ticket.stringValue().empty() && fetched &&
                      std::fabs(platform::Date::now().timeIntervalSinceDate(*fetched)) <= kTicketLifetime;
  if (!usable) {
    loadUserTempIdentity();
    return;
  }
  token = ticket.stringValue();
  // The ticket replaces the whole query: "page?x=1" loads as "page?token=…". The part before "?"
  // stays, so the first page is still recognised as firstUrl.
  loadWebViewWithUrl(beforeQuery(url) + "?token=" + platform::URL::percentEncoded(token));
}

void BaseWebViewController::loadWebViewWithUrl(const std::string& address) {
  if (auto web = webView.lock()) web->loadRequest(ui::URLRequest::requestWithURL(address));
}

void BaseWebViewController::loadUserTempIdentity() {
  auto user = loggedInUser();
  // Tested again because getUserLoginInfo comes here without passing through checkTempCode.
  if (!user || !AppLinks::isMarketplacePage(url)) return;
  auto request = NetRestDoBaseModel::create<NetUserTempIdentity>();
  request->view = view();
  request->ReTryCount = 3;
  request->pamaToken = user->Token;
  // Copied now, since both may change while the request is under way: the ticket is stored under
  // the code and user it was asked for.
  const std::string pageCode = code;
  const std::string userId = user->UserID;
  startScreenRequest(
      *this, request, NetUserTempIdentity::getParamentInfoWithCode(code),
      [pageCode, userId](BaseWebViewController& self, const auto& reply) {
        // A reply that says "issued" but carries no ticket would be asked for again at once,
        // and again after each such reply: it counts as a refusal.
        const bool issued = !reply->ResultNo.isNilOrNull() && reply->ResultNo.intValue() == 0 &&
                            !reply->Identity.isNilOrNull() && !reply->Identity.stringValue().empty();
        if (!issued) {
          self.ticketRefused();
          return;
        }
        // Starts from an empty object, so the stored dictionary is replaced and its single date
        // belongs to its single ticket.
        nlohmann::json cache = nlohmann::json::object();
        cache[kTicketDateKey] = platform::PropertyList::dateJson(platform::Date::now());
        cache[pageCode + userId] = reply->Identity.json();
        platform::UserDefaults::standard()->setObject(platform::Value(cache), kTicketCacheKey);
        // Finds the ticket just stored and loads the page with it.
        self.checkTempCode();
      },
      [](BaseWebViewController& self, const auto& reply) {
        // A lost login: the coordinator logs out and asks for a login; the page loads again after it.
        if (reply->Status.intValue() == 50) return;
        self.ticketRefused();
      });
}

void BaseWebViewController::ticketRefused() {
  // Left false, the flag would make the back item run checkTempCode again instead of closing.
  isCanClose = true;
  if (auto web = webView.lock()) web->setHidden(true);
}

void BaseWebViewController::getUserLoginInfo() {
  // Goes straight to the server, past the cache: the ticket a page has just turned down may still
  // be under 600 seconds old.
  if (loggedInUser()) {
    loadUserTempIdentity();
  } else {
    GlobalCoordinator::presentLoginController(shared(this));
  }
}

void BaseWebViewController::EventRespondWithUserLoginStatus(unsigned status) {
  // The observer is registered in awakeFromNib, so a login can arrive before there is a view to
  // load into. Afterwards `url` is the last page let through, and that one is loaded again.
  if (status == 0 && isViewLoaded()) checkTempCode();
}

void BaseWebViewController::NetStatusChangeWithStatus(int status) {
  // Only the loss of the network acts. When it returns the web view stays hidden until the user
  // taps the image.
  if (status != 0) return;
  if (auto web = webView.lock()) web->setHidden(true);
  if (auto image = backImageView.lock()) image->setImage(ui::Image::imageNamed("ConnectFail"));
}

void BaseWebViewController::ClickScreen() {
  // The one place in this class that shows the web view again after a failure has hidden it.
  if (auto web = webView.lock()) web->setHidden(false);
  checkTempCode();
}

void BaseWebViewController::backItemClick() {
  if (isCanClose) {
    closeItemClick();
    return;
  }
  // isCanClose turns true once the first page's load is let through, so the next press closes the
  // screen.
  url = firstUrl;
  checkTempCode();
}

void BaseWebViewController::closeItemClick() {
  auto navigation = navigationController();
  // A flow outside the tab bar is taken as shown modally and dismissed; inside it the screen is
  // popped.
  if (!navigation || !navigation->tabBarController()) {
    dismissViewControllerAnimated(true);
  } else {
    navigation->popViewControllerAnimated(true);
  }
}

void BaseWebViewController::updateProgress(ui::WebViewProgress&, double progress) {
  if (progressView) progressView->setProgress(progress, true);
  if (auto web = webView.lock()) navigationItem()->setTitle(web->stringByEvaluatingJavaScriptFromString("document.title"));
}

// An app link returns false whether or not it was acted on, so the web view does not try to load
// it. Other requests first update the bar items and `url`, then load.
bool BaseWebViewController::shouldStartLoadWithRequest(ui::WebView& web, const ui::URLRequest& request,
                                                       ui::WebViewNavigationType) {
  if (AppLinks::isInPageLink(request.url)) {
    // Only the marketplace's own pages may act on the app; a page elsewhere (reached by a link
    // from the first, say) is not followed either.
    if (!AppLinks::isMarketplacePage(sourcePage(web))) return false;
    auto link = platform::URL::URLWithString(request.url);
    if (link && link->host() == "TokenInvalid") {
      getUserLoginInfo();
    } else {
      GlobalCoordinator::sharedInstance()->receiveActionWithOpenUrl(request.url);
    }
    return false;
  }
  // Compared without the query, so the first page counts as such with or without its token.
  if (beforeQuery(request.url) == firstUrl || url.empty()) {
    isCanClose = true;
    // A screen without items of its own keeps the bar's (the close item of a modal flow).
    if (leftButtonItem) navigationItem()->setLeftBarButtonItem(leftButtonItem);
    navigationItem()->setRightBarButtonItem(nullptr);
  } else {
    isCanClose = false;
    navigationItem()->setRightBarButtonItem(closeButtonItem);
  }
  url = request.url;
  return true;
}

void BaseWebViewController::webViewDidStartLoad(ui::WebView&) {}

void BaseWebViewController::webViewDidFinishLoad(ui::WebView& web) {
  if (navigationItem()->title().empty()) {
    navigationItem()->setTitle(web.stringByEvaluatingJavaScriptFromString("document.title"));
  }
}

void BaseWebViewController::didFailLoadWithError(ui::WebView& web, const ui::WebError& error) {
  // A load cut short because another one started is no failure of the page.
  if (error.domain == ui::WebError::kURLErrorDomain && error.code == ui::WebError::kCancelled) return;
  // Here isCanClose tells the first page from deeper ones: a deeper page that fails stays visible,
  // with its way back.
  if (isCanClose) web.setHidden(true);
}

}  // namespace vorn
