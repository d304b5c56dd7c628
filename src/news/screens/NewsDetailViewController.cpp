/*
 * Loads the request handed over in `req` into a web view and lets the article be shared once it
 * has loaded. A relay made in configUi sits between the web view and this screen: load results
 * come back as webViewDidFinishLoad or didFailLoadWithError, progress as updateProgress. Failure
 * hides the web view and so uncovers the retry view behind it, whose tap loads `req` again.
 * WeChat's answer to a share arrives separately, through the coordinator's delegate.
 */
#include "news/screens/NewsDetailViewController.h"

#include "foundation/app/GlobalCoordinator.h"
#include "foundation/kit/UIKitHelper.h"
#include "news/screens/NewsPageProgress.h"
#include "news/screens/UMShareView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Gesture.h"
#include "platform/ui/Image.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"

namespace vorn {

namespace {
// Used for placing the progress bar when the screen has no navigation controller to measure.
constexpr double kNavigationBarHeight = 44;
}  // namespace

// The progress bar sits in the navigation bar, which belongs to the navigation controller and can
// outlive this screen, so it has to be taken out here.
NewsDetailViewController::~NewsDetailViewController() {
  NewsPageProgress::detach(webView.lock(), webViewProgressProxy);
  if (webViewProgressView) webViewProgressView->removeFromSuperview();
}

void NewsDetailViewController::loadView() {
  BaseViewController::loadView();
  auto root = view();
  // Behind the page: a tap loads the article again after a failure.
  auto retry = std::make_shared<ui::View>(root->bounds());
  retry->setName("retryView");
  retry->setAutoresizingMask(ui::Autoresizing::FlexibleSize);
  auto tap = std::make_shared<ui::TapGestureRecognizer>();
  tap->addTarget(this, &NewsDetailViewController::RetryClick);
  retry->addGestureRecognizer(tap);
  root->addSubview(retry);
  auto web = std::make_shared<ui::WebView>(root->bounds());
  web->setName("webView");
  web->setAutoresizingMask(ui::Autoresizing::FlexibleSize);
  // Added after the retry view, so it covers that view and takes the taps until it is hidden.
  root->addSubview(web);
  webView = web;
}

void NewsDetailViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  // Comes first: it makes the bar added next and puts the relay in place before the load starts.
  configUi();
  if (auto navigation = navigationController()) navigation->navigationBar()->addSubview(webViewProgressView);
  if (auto web = webView.lock()) web->loadRequest(req);
  GlobalCoordinator::sharedInstance()->setWxDelegate(shared(this));
}

void NewsDetailViewController::configUi() {
  double barHeight = kNavigationBarHeight;
  if (auto navigation = navigationController()) barHeight = navigation->navigationBar()->frame().size.height;
  // Along the bottom edge of the navigation bar.
  const auto page = NewsPageProgress::attach(webView.lock(), shared(this), barHeight);
  webViewProgressProxy = page.relay;
  webViewProgressView = page.bar;

  shareButton_ = std::make_shared<ui::Button>(ui::Rect{0, 0, 26, 26});
  shareButton_->setName("shareButton");
  shareButton_->setImage(ui::Image::imageNamed("NewsItemShare"));
  shareButton_->addTarget(this, &NewsDetailViewController::shareNewsClick, ui::ControlEvent::TouchUpInside);
  shareItem = ui::BarButtonItem::withCustomView(shareButton_);
  shareItem->setName("shareItem");
  // Stays disabled until a page has finished loading, as the share text is the page's title.
  shareItem->setEnabled(false);
  navigationItem()->setRightBarButtonItem(shareItem);
}

void NewsDetailViewController::shareNewsClick() {
  auto web = webView.lock();
  const std::string title = web ? web->stringByEvaluatingJavaScriptFromString("document.title") : std::string();
  // The article as opened, not a page followed from it.
  UMShareView::showShareWithShareText(title, kShareImageName, req.url);
}

void NewsDetailViewController::RetryClick() {
  auto web = webView.lock();
  // A tap during a load is dropped, so repeated taps don't restart it.
  if (!web || web->isLoading()) return;
  web->setHidden(false);
  web->loadRequest(req);
}

// Error code 0 is WeChat's success; a cancelled or failed share shows no message.
void NewsDetailViewController::managerDidRecvMessageResponse(const platform::outside::WeChatMessageResponse& response) {
  if (response.errCode == 0) UIKitHelper::showWarningTopAlertNavViewOfMessage("分享成功", 2.0);
}

void NewsDetailViewController::updateProgress(ui::WebViewProgress&, double progress) {
  if (webViewProgressView) webViewProgressView->setProgress(progress, true);
}

// Also runs for pages followed from the article, so the title follows the page on show while the
// shared address stays that of `req`.
void NewsDetailViewController::webViewDidFinishLoad(ui::WebView& web) {
  if (shareItem) shareItem->setEnabled(true);
  web.setHidden(false);
  navigationItem()->setTitle(web.stringByEvaluatingJavaScriptFromString("document.title"));
}

void NewsDetailViewController::didFailLoadWithError(ui::WebView& web, const ui::WebError&) { web.setHidden(true); }

}  // namespace vorn
