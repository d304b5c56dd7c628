#pragma once

#include <memory>
#include <string>

#include "foundation/app/BaseViewController.h"
#include "platform/ui/Forward.h"
#include "platform/ui/WebView.h"

namespace vorn {

class LeftBarbutttonItem;

// The web page screen (scene "BaseWebViewController" of "Main"): shows a page of the marketplace
// with a thin progress bar under the navigation bar and the page's title. A page with a `code`
// is shown to a logged-in user with a short-lived login ticket ("?token=…"), fetched from the
// server and cached for 600 seconds under "UserTempIdentity"; it is loaded again after a login.
// Pages talk to the app through links of the app's scheme (`bVorn`): only pages of the
// marketplace's own hosts may use them. While the user browses deeper than the first page, a
// "关闭" item closes the screen and the back item returns to the first page. Main run loop only.
class BaseWebViewController : public BaseViewController,
                              public UIViewControllerNetChangeDelegate,
                              public UIViewControllerLoginStatusDelegate,
                              public ui::WebViewDelegate,
                              public ui::WebViewProgressDelegate {
 public:
  static constexpr const char* kTicketCacheKey = "UserTempIdentity";
  static constexpr const char* kTicketDateKey = "UserTempIdentityDate";
  static constexpr double kTicketLifetime = 600;

  ~BaseWebViewController() override;

  std::string url;       // the page to show; then the page being shown
  std::string code;      // the page's code at the server; set and not empty: shown with a ticket
  std::string token;     // the ticket last taken from the cache
  std::string firstUrl;  // `url` as first given, cut at the first "?"
  bool backItem = false;    // back and close items even without `code`
  bool isCanClose = false;  // the back item closes the screen (else it returns to the first page)

  std::weak_ptr<ui::WebView> webView;
  std::weak_ptr<ui::ImageView> backImageView;
  std::shared_ptr<ui::WebViewProgressView> progressView;
  std::shared_ptr<ui::WebViewProgress> progressProxy;
  std::shared_ptr<LeftBarbutttonItem> leftButtonItem;
  std::shared_ptr<ui::BarButtonItem> closeButtonItem;

  void awakeFromNib() override;
  // The scene: the image behind the page, the page filling the view, a tap on the image
  // (ClickScreen) to load again.
  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidLayoutSubviews() override;
  void UIConfig();

  void checkTempCode();
  void loadWebViewWithUrl(const std::string& address);
  void loadUserTempIdentity();
  void getUserLoginInfo();

  void EventRespondWithUserLoginStatus(unsigned status) override;
  void NetStatusChangeWithStatus(int status) override;
  void ClickScreen();
  void backItemClick();
  void closeItemClick();

  // webViewProgress:updateProgress:
  void updateProgress(ui::WebViewProgress& webViewProgress, double progress) override;
  bool shouldStartLoadWithRequest(ui::WebView& webView, const ui::URLRequest& request,
                                  ui::WebViewNavigationType navigationType) override;
  void webViewDidStartLoad(ui::WebView& webView) override;
  void webViewDidFinishLoad(ui::WebView& webView) override;
  void didFailLoadWithError(ui::WebView& webView, const ui::WebError& error) override;

 private:
  // Success without a ticket, a refusal, or a failure other than a lost login: the page is hidden
  // and the back item closes the screen.
  void ticketRefused();
  // Puts the progress bar just below the navigation bar, in the view's place of the moment.
  void placeProgressView();
};

}  // namespace vorn
